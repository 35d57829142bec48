#include "engine/cursor.h"

#include "engine/cp949.h"
#include "engine/error.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace eng {

namespace {
std::atomic<bool> g_deletedHidden{true};
}

// ---------------------------------------------------------------- Record

Value Record::value(int field) const
{
    return m_c->rowValues(m_row).at(field);
}

Value Record::value(QStringView name) const
{
    return value(m_c->requireField(name));
}

bool Record::deleted() const
{
    return m_c->rowDeleted(m_row);
}

// ---------------------------------------------------------------- keys

QByteArray indexKeyBytes(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Text:
        return cp949::encode(v.toText());
    case Value::Type::Number: {
        double d = v.toNumber();
        if (d == 0.0)
            d = 0.0; // one zero
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        // Flip so that unsigned byte order is numeric order.
        bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
        QByteArray out(8, Qt::Uninitialized);
        qToBigEndian(bits, out.data());
        return out;
    }
    case Value::Type::Date:
    case Value::Type::DateTime: {
        const QDateTime t = v.toDateTime();
        // The empty date sorts first.
        const qint64 ms = t.isValid() ? t.toMSecsSinceEpoch() + (qint64(1) << 62) : 0;
        QByteArray out(8, Qt::Uninitialized);
        qToBigEndian(quint64(ms), out.data());
        return out;
    }
    case Value::Type::Logical:
        return QByteArray(1, v.toBool() ? '1' : '0');
    }
    return {};
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor(const QString &name, FieldList fields)
    : m_name(name)
    , m_fields(std::move(fields))
{
}

Cursor::~Cursor() = default;

void Cursor::setDeletedHidden(bool on)
{
    g_deletedHidden = on;
}

bool Cursor::deletedHidden()
{
    return g_deletedHidden;
}

int Cursor::requireField(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EngineError(ErrFieldNotFound,
                          QStringLiteral("필드 %1 이(가) %2 에 없습니다").arg(name.toString(), m_name),
                          m_name);
    return i;
}

bool Cursor::visible(int row) const
{
    const Row &r = m_rows[size_t(row)];
    if (r.deleted && g_deletedHidden && !m_showsDeleted)
        return false;
    return !m_filter || m_filter(Record(*this, row));
}

bool Cursor::rowVisible(int row) const
{
    return visible(row);
}

int Cursor::count() const
{
    int n = 0;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (visible(i))
            ++n;
    return n;
}

int Cursor::currentRow() const
{
    if (m_pos < 0 || m_pos >= int(m_order.size()))
        return -1;
    return m_order[size_t(m_pos)];
}

int Cursor::recno() const
{
    if (m_rows.empty())
        return 1;
    const int r = currentRow();
    return r < 0 ? recordCount() + 1 : r + 1;
}

int Cursor::firstVisibleFrom(int pos, int step) const
{
    const int n = int(m_order.size());
    for (int p = pos; p >= 0 && p < n; p += step)
        if (visible(m_order[size_t(p)]))
            return p;
    return -1;
}

void Cursor::moveTo(int pos)
{
    const int cur = currentRow();
    const int target = (pos >= 0 && pos < int(m_order.size())) ? m_order[size_t(pos)] : -1;
    if (cur >= 0 && cur != target)
        leavingRow(cur);
    m_pos = pos < 0 ? int(m_order.size()) : pos;
    m_bof = false;
}

void Cursor::goTop()
{
    moveTo(firstVisibleFrom(0, 1));
}

void Cursor::goBottom()
{
    moveTo(firstVisibleFrom(int(m_order.size()) - 1, -1));
}

void Cursor::go(int recno)
{
    if (recno < 1 || recno > recordCount())
        throw EngineError(ErrEndOfFile,
                          QStringLiteral("레코드 번호 %1 이(가) 범위를 벗어났습니다 (%2 건)").arg(recno).arg(recordCount()),
                          QStringLiteral("GO %1 IN %2").arg(recno).arg(m_name));
    const int row = recno - 1;
    const auto it = std::find(m_order.begin(), m_order.end(), row);
    moveTo(int(it - m_order.begin()));
}

void Cursor::placeOn(int row)
{
    const auto it = std::find(m_order.begin(), m_order.end(), row);
    m_pos = it == m_order.end() ? int(m_order.size()) : int(it - m_order.begin());
    m_bof = false;
}

void Cursor::skip(int n)
{
    if (n == 0 || m_rows.empty())
        return;
    const int size = int(m_order.size());
    int pos = m_pos;
    if (n > 0) {
        if (pos >= size)
            return; // already at EOF
        for (int i = 0; i < n && pos < size; ++i) {
            const int next = firstVisibleFrom(pos + 1, 1);
            pos = next < 0 ? size : next;
        }
        moveTo(pos >= size ? -1 : pos);
        return;
    }
    // Backwards; from EOF the first step lands on the last visible row.
    for (int i = 0; i < -n; ++i) {
        const int prev = firstVisibleFrom(std::min(pos, size) - 1, -1);
        if (prev < 0) {
            // Before the first row: BOF, standing on the first visible row.
            moveTo(firstVisibleFrom(0, 1));
            m_bof = true;
            return;
        }
        pos = prev;
    }
    moveTo(pos);
}

Value Cursor::value(int field) const
{
    beforeRead();
    if (field < 0 || field >= fieldCount())
        throw EngineError(ErrFieldNotFound, QStringLiteral("필드 번호 %1 이(가) %2 에 없습니다").arg(field + 1).arg(m_name), m_name);
    const int row = currentRow();
    if (row < 0)
        return m_fields[field].blank();
    return m_rows[size_t(row)].values[field];
}

Value Cursor::value(QStringView name) const
{
    return value(requireField(name));
}

void Cursor::replace(int field, const Value &v)
{
    const int row = currentRow();
    if (row < 0)
        throw EngineError(ErrEndOfFile, QStringLiteral("파일 끝에서는 값을 바꿀 수 없습니다 (%1)").arg(m_name),
                          QStringLiteral("REPLACE %1 IN %2").arg(field >= 0 && field < fieldCount() ? m_fields[field].name : QString::number(field + 1), m_name));
    if (field < 0 || field >= fieldCount())
        throw EngineError(ErrFieldNotFound, QStringLiteral("필드 번호 %1 이(가) %2 에 없습니다").arg(field + 1).arg(m_name), m_name);
    Value stored = m_fields[field].coerce(v);
    Value old = m_rows[size_t(row)].values[field];
    m_rows[size_t(row)].values[field] = stored;
    resortRow(row);
    try {
        rowChanged(row, field);
    } catch (...) {
        m_rows[size_t(row)].values[field] = old;
        resortRow(row);
        throw;
    }
}

void Cursor::replace(QStringView name, const Value &v)
{
    replace(requireField(name), v);
}

void Cursor::appendBlank()
{
    const int cur = currentRow();
    if (cur >= 0)
        leavingRow(cur);
    beforeAppend();
    struct After {
        Cursor *c;
        ~After() { c->afterAppend(); }
    } after{this};
    Row r;
    r.values.reserve(fieldCount());
    for (const FieldDef &f : m_fields)
        r.values.push_back(f.blank());
    m_rows.push_back(std::move(r));
    const int row = int(m_rows.size()) - 1;
    if (m_key) {
        m_keys.push_back(sortKey(row));
        m_order.push_back(row);
        resortRow(row);
    } else {
        m_order.push_back(row);
    }
    placeOn(row);
    try {
        rowAppended(row);
    } catch (...) {
        m_rows.pop_back();
        if (m_key)
            m_keys.pop_back();
        m_order.erase(std::find(m_order.begin(), m_order.end(), row));
        m_pos = int(m_order.size());
        throw;
    }
}

void Cursor::deleteRecord()
{
    const int row = currentRow();
    if (row < 0)
        throw EngineError(ErrEndOfFile, QStringLiteral("파일 끝에서는 지울 수 없습니다 (%1)").arg(m_name),
                          QStringLiteral("DELETE IN %1").arg(m_name));
    if (m_rows[size_t(row)].deleted)
        return;
    m_rows[size_t(row)].deleted = true;
    try {
        rowDeleteMarkChanged(row);
    } catch (...) {
        m_rows[size_t(row)].deleted = false;
        throw;
    }
}

void Cursor::recall()
{
    const int row = currentRow();
    if (row < 0 || !m_rows[size_t(row)].deleted)
        return;
    m_rows[size_t(row)].deleted = false;
    try {
        rowDeleteMarkChanged(row);
    } catch (...) {
        m_rows[size_t(row)].deleted = true;
        throw;
    }
}

bool Cursor::isDeleted() const
{
    const int row = currentRow();
    return row >= 0 && m_rows[size_t(row)].deleted;
}

void Cursor::zap()
{
    rowsZapped();
    m_rows.clear();
    m_order.clear();
    m_keys.clear();
    m_pos = 0;
    m_bof = false;
}

void Cursor::pack()
{
    if (std::none_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.deleted; }))
        return;
    // The pointer leaves its row (pack ends on the top row): a view sends
    // that row's change now, while the row numbers still hold (a refused
    // change re-reads the row, so the rows are taken afterwards).
    if (const int cur = currentRow(); cur >= 0)
        leavingRow(cur);
    std::vector<int> removed;
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[size_t(i)].deleted)
            removed.push_back(i);
        else
            kept.push_back(m_rows[size_t(i)]);
    }
    rowsPacked(removed);
    m_rows = std::move(kept);
    rebuildOrder();
    m_pos = 0;
    goTop();
}

void Cursor::setFilter(Predicate p, const QString &text)
{
    m_filter = std::move(p);
    m_filterText = m_filter ? text : QString();
}

QByteArray Cursor::sortKey(int row) const
{
    return indexKeyBytes(m_key(Record(*this, row)));
}

void Cursor::rebuildOrder()
{
    const int n = int(m_rows.size());
    m_order.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_order[size_t(i)] = i;
    m_keys.clear();
    if (!m_key)
        return;
    m_keys.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        m_keys.push_back(sortKey(i));
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](int a, int b) { return m_keys[size_t(a)] < m_keys[size_t(b)]; });
}

void Cursor::resortRow(int row)
{
    if (!m_key)
        return;
    QByteArray k = sortKey(row);
    if (k == m_keys[size_t(row)])
        return;
    const int cur = currentRow();
    m_keys[size_t(row)] = std::move(k);
    m_order.erase(std::find(m_order.begin(), m_order.end(), row));
    // Equal keys keep record order.
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), row, [this](int a, int b) {
        const int c = m_keys[size_t(a)].compare(m_keys[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    });
    m_order.insert(at, row);
    if (cur >= 0)
        placeOn(cur);
}

void Cursor::setOrder(KeyFn key, const QString &text)
{
    const int cur = currentRow();
    const bool atEof = cur < 0;
    m_key = std::move(key);
    m_orderText = m_key ? text : QString();
    rebuildOrder();
    if (atEof)
        m_pos = int(m_order.size());
    else
        placeOn(cur);
}

bool Cursor::seek(const Value &v)
{
    if (!m_key)
        throw EngineError(ErrSyntax, QStringLiteral("%1 에 정렬 순서가 없어 찾을 수 없습니다").arg(m_name),
                          QStringLiteral("SEEK IN %1").arg(m_name));
    const QByteArray want = indexKeyBytes(v);
    const bool prefix = v.isText();
    const auto it = std::lower_bound(m_order.begin(), m_order.end(), want,
                                     [this](int row, const QByteArray &w) { return m_keys[size_t(row)] < w; });
    for (auto p = it; p != m_order.end(); ++p) {
        const QByteArray &k = m_keys[size_t(*p)];
        const bool match = prefix ? k.startsWith(want) : k == want;
        if (!match)
            break;
        if (visible(*p)) {
            moveTo(int(p - m_order.begin()));
            return true;
        }
    }
    moveTo(-1);
    return false;
}

bool Cursor::locateFrom(int start)
{
    for (int pos = start; pos < int(m_order.size()); ++pos) {
        const int row = m_order[size_t(pos)];
        if (visible(row) && m_locate(Record(*this, row))) {
            moveTo(pos);
            return true;
        }
    }
    moveTo(-1);
    return false;
}

bool Cursor::locate(Predicate p)
{
    m_locate = std::move(p);
    return locateFrom(0);
}

bool Cursor::continueLocate()
{
    return m_locate ? locateFrom(m_pos + 1) : false;
}

void Cursor::scan(const std::function<void(Cursor &)> &body, Predicate p)
{
    for (goTop(); !eof(); skip(1)) {
        if (!p || p(record()))
            body(*this);
    }
}

void Cursor::requery()
{
    goTop();
}

std::vector<int> Cursor::visibleRows() const
{
    std::vector<int> out;
    out.reserve(m_order.size());
    for (int row : m_order)
        if (visible(row))
            out.push_back(row);
    return out;
}

void Cursor::setRows(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    rebuildOrder();
    m_pos = firstVisibleFrom(0, 1);
    if (m_pos < 0)
        m_pos = int(m_order.size());
    m_bof = false;
}

void Cursor::appendRows(std::vector<Row> rows)
{
    if (rows.empty())
        return;
    const int cur = currentRow();
    const bool atEof = cur < 0;
    for (Row &r : rows)
        m_rows.push_back(std::move(r));
    rebuildOrder();
    if (atEof)
        m_pos = int(m_order.size());
    else
        placeOn(cur);
}

void Cursor::storeRow(int row, QVector<Value> values, bool deleted)
{
    m_rows[size_t(row)].values = std::move(values);
    m_rows[size_t(row)].deleted = deleted;
    resortRow(row);
}

// ---------------------------------------------------------------- MemCursor

void MemCursor::appendRow(const QVector<Value> &values)
{
    appendBlank();
    for (int i = 0; i < values.size() && i < fieldCount(); ++i)
        replace(i, values[i]);
}

void MemCursor::loadRows(const std::vector<QVector<Value>> &rows)
{
    std::vector<Row> out;
    out.reserve(rows.size());
    const FieldList &f = fields();
    for (const QVector<Value> &vals : rows) {
        Row r;
        r.values.reserve(f.size());
        for (int i = 0; i < f.size(); ++i)
            r.values.push_back(i < vals.size() ? f[i].coerce(vals[i]) : f[i].blank());
        out.push_back(std::move(r));
    }
    setRows(std::move(out));
}

} // namespace eng
