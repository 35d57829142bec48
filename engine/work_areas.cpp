/*
 * Keeps the open cursors in a map keyed by area number, with the selected number held beside it.
 * Entries are made only in open() and removed only in close(int); useTable(), closeAll() and
 * closing by alias go through these two. Lookups by alias first turn it into a number, 0 meaning
 * none. The selected number may point at an empty area, and current() then throws.
 */
#include "engine/work_areas.h"

#include "engine/error.h"
#include "engine/local_table.h"

namespace eng {

WorkAreas::WorkAreas() = default;

WorkAreas::~WorkAreas()
{
    try {
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        closeAll();
    } catch (...) {
        // Closing at the end of the run: nobody left to tell.
    }
}

int WorkAreas::open(int area, std::unique_ptr<Cursor> cursor, const QString &alias)
{
    if (!cursor)
        throw EngineError(ErrAliasNotFound, QStringLiteral("열 레코드 집합이 없습니다"), QStringLiteral("USE"));
    if (area == 0)
        area = nextFree();
    if (area < 1 || area > kMaxArea)
        throw EngineError(ErrAliasNotFound, QStringLiteral("작업 영역 %1 은(는) 범위 밖입니다").arg(area), QStringLiteral("SELECT %1").arg(area));
    const QString a = (alias.isEmpty() ? cursor->name() : alias).trimmed();
    // Tested before close(), so a refused open leaves the area's present cursor in place.
    // Reopening area 3 under the alias it already has passes, since other == area.
    const int other = number(a);
    if (other != 0 && other != area)
        throw EngineError(ErrFileInUse, QStringLiteral("별칭 %1 은(는) 작업 영역 %2 에서 이미 사용 중입니다").arg(a).arg(other),
                          QStringLiteral("USE %1 IN %2 ALIAS %3").arg(cursor->name()).arg(area).arg(a));
    close(area);
    m_areas[area] = Entry{std::move(cursor), a};
    return area;
}

LocalTable &WorkAreas::useTable(int area, const QString &path, const QString &alias, bool exclusive)
{
    auto t = std::make_unique<LocalTable>(path, exclusive ? LocalTable::Mode::Exclusive : LocalTable::Mode::Shared);
    // Taken before the move empties t. The table stays at the same address, owned by the area, so
    // the reference holds until that area is closed.
    LocalTable &ref = *t;
    open(area, std::move(t), alias);
    return ref;
}

void WorkAreas::close(int area)
{
    auto it = m_areas.find(area);
    if (it == m_areas.end())
        return;
    // Take it out first: a close that throws still leaves the area free.
    std::unique_ptr<Cursor> c = std::move(it->second.cursor);
    m_areas.erase(it);
    c.reset();
}

void WorkAreas::close(const QString &alias)
{
    const int n = number(alias);
    if (n)
        close(n);
}

void WorkAreas::closeAll()
{
    // begin() is read afresh each round: close() erases the entry, and a kept iterator would
    // dangle.
    while (!m_areas.empty())
        close(m_areas.begin()->first);
}

Cursor *WorkAreas::find(int n) const
{
    auto it = m_areas.find(n);
    return it == m_areas.end() ? nullptr : it->second.cursor.get();
}

Cursor *WorkAreas::find(const QString &alias) const
{
    const int n = number(alias);
    return n ? find(n) : nullptr;
}

Cursor &WorkAreas::area(int n) const
{
    if (Cursor *c = find(n))
        return *c;
    throw EngineError(ErrAliasNotFound, QStringLiteral("작업 영역 %1 에 열린 테이블이 없습니다").arg(n), QStringLiteral("SELECT %1").arg(n));
}

Cursor &WorkAreas::area(const QString &alias) const
{
    if (Cursor *c = find(alias))
        return *c;
    throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다").arg(alias), QStringLiteral("SELECT %1").arg(alias));
}

int WorkAreas::number(const QString &alias) const
{
    const QString a = alias.trimmed();
    if (a.isEmpty())
        return 0;
    // open() refuses an alias held by another area, so at most one entry matches.
    for (const auto &[n, e] : m_areas)
        if (e.alias.compare(a, Qt::CaseInsensitive) == 0)
            return n;
    return 0;
}

QString WorkAreas::alias(int n) const
{
    auto it = m_areas.find(n);
    return it == m_areas.end() ? QString() : it->second.alias;
}

void WorkAreas::select(int n)
{
    if (n == 0) {
        // Nothing is reserved: SELECT 0 twice with no open or close between gives the same area.
        m_selected = nextFree();
        return;
    }
    if (n < 1 || n > kMaxArea)
        throw EngineError(ErrAliasNotFound, QStringLiteral("작업 영역 %1 은(는) 범위 밖입니다").arg(n), QStringLiteral("SELECT %1").arg(n));
    m_selected = n;
}

void WorkAreas::select(const QString &alias)
{
    const int n = number(alias);
    if (!n)
        throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다").arg(alias), QStringLiteral("SELECT %1").arg(alias));
    m_selected = n;
}

Cursor &WorkAreas::current() const
{
    return area(m_selected);
}

int WorkAreas::nextFree() const
{
    // Map keys ascend, so the first key that differs from n marks the gap: areas 1, 2, 4 give 3.
    // An empty map gives 1.
    int n = 1;
    for (const auto &[k, e] : m_areas) {
        if (k != n)
            break;
        ++n;
    }
    return n;
}

QList<int> WorkAreas::openAreas() const
{
    QList<int> out;
    for (const auto &[n, e] : m_areas)
        if (e.cursor)
            out << n;
    return out;
}

} // namespace eng
