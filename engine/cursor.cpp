/*
 * Moves a record pointer over rows that a storage class holds, and keeps them filtered and sorted.
 * m_order lists row numbers in the current order, m_keys holds key bytes by row number (not by
 * position), and m_pos is a position in m_order, where its size means end of file. Moves to
 * another row pass through moveTo(), which calls leavingRow() first. Whatever changes the stored
 * rows must bring m_order and m_keys back in step through resortRow(), rowsAdded() or rowsReset().
 * MemCursor at the end is the storage that keeps its rows in memory.
 */
#include "engine/cursor.h"

#include "engine/cp949.h"
#include "engine/error.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

namespace eng {

namespace {
// One switch for all cursors and threads; changing it moves no pointer, it only counts from the
// next visibility test on.
std::atomic<bool> g_deletedHidden{true};
}

// ---------------------------------------------------------------- Record

Value Record::value(int field) const
{
    // Reads by row number, so filters and keys can look at a row without moving the cursor's
    // pointer.
    return m_c->valueAt(m_row, field);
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
    // Gives bytes whose unsigned order is the order of the values, so sorting and seek() only
    // compare byte arrays. The bytes carry no type mark: keys compare sensibly only with keys of
    // the same type.
    switch (v.type()) {
    case Value::Type::Text:
        return cp949::encode(v.toText());
    case Value::Type::Number: {
        double d = v.toNumber();
        // -0.0 equals 0.0 but has its sign bit set; without this line the two would get different
        // keys and a seek for one would miss the other.
        if (d == 0.0)
            d = 0.0; // one zero
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        // Flip so that unsigned byte order is numeric order.
        bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
        // Big-endian puts the highest byte first, as a byte comparison needs. 1.0
        // (0x3FF0000000000000) becomes 0xBFF0000000000000 and -1.0 (0xBFF0000000000000) becomes
        // 0x400FFFFFFFFFFFFF, so -1 sorts before 1.
        QByteArray out(8, Qt::Uninitialized);
        qToBigEndian(bits, out.data());
        return out;
    }
    case Value::Type::Date:
    case Value::Type::DateTime: {
        // The offset of 2^62 keeps times before 1970 positive: one second before is -1000 ms,
        // which as an unsigned number would otherwise sort after all later times.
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

// The deleted mark is tested first, so the filter does not run on rows that are hidden anyway.
bool Cursor::visible(int row) const
{
    if (g_deletedHidden && !m_showsDeleted && storedDeleted(row))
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
    for (int i = 0; i < recordCount(); ++i)
        if (visible(i))
            ++n;
    return n;
}

// Turns the position into a row number; -1 stands for end of file, which includes an empty cursor.
int Cursor::currentRow() const
{
    if (m_pos < 0 || m_pos >= int(m_order.size()))
        return -1;
    return m_order[size_t(m_pos)];
}

// Record numbers count from 1 in storage order, whatever the sort order. With 5 rows, row 4 gives
// 5 and end of file gives 6; an empty cursor gives 1.
int Cursor::recno() const
{
    if (m_order.empty())
        return 1;
    const int r = currentRow();
    return r < 0 ? recordCount() + 1 : r + 1;
}

// Takes and returns positions in m_order, not row numbers. A start outside the range gives -1, so
// goBottom() on an empty cursor needs no test of its own.
int Cursor::firstVisibleFrom(int pos, int step) const
{
    const int n = int(m_order.size());
    for (int p = pos; p >= 0 && p < n; p += step)
        if (visible(m_order[size_t(p)]))
            return p;
    return -1;
}

// A negative pos means end of file. leavingRow() runs while m_pos still names the old row, and is
// left out when the target is the same row; if it throws, the assignments below are not reached.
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

// Goes to the row even if it is deleted or filtered out; only the number's range is checked.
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

// Finds a row again after m_order has changed. It does not call leavingRow(), so it is meant for
// staying on a row, not for going to another.
void Cursor::placeOn(int row)
{
    const auto it = std::find(m_order.begin(), m_order.end(), row);
    m_pos = it == m_order.end() ? int(m_order.size()) : int(it - m_order.begin());
    m_bof = false;
}

void Cursor::skip(int n)
{
    if (n == 0 || m_order.empty())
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
        // Running out of visible rows ends at end of file: from position 2 of 5 with 3 and 4
        // hidden, skip(1) sets pos to 5 and calls moveTo(-1).
        moveTo(pos >= size ? -1 : pos);
        return;
    }
    // Backwards; from EOF the first step lands on the last visible row.
    for (int i = 0; i < -n; ++i) {
        const int prev = firstVisibleFrom(std::min(pos, size) - 1, -1);
        if (prev < 0) {
            // Before the first row: BOF, standing on the first visible row.
            moveTo(firstVisibleFrom(0, 1));
            // Must follow moveTo(), which clears the flag. With no visible row at all, the pointer
            // is at end of file and m_bof is set too.
            m_bof = true;
            return;
        }
        pos = prev;
    }
    moveTo(pos);
}

Value Cursor::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw EngineError(ErrFieldNotFound, QStringLiteral("필드 번호 %1 이(가) %2 에 없습니다").arg(field + 1).arg(m_name), m_name);
    const int row = currentRow();
    // Reading at end of file gives the field's blank value, whereas replace() throws there.
    if (row < 0)
        return m_fields[field].blank();
    return storedValue(row, field);
}

QVector<Value> Cursor::rowValues(int row) const
{
    QVector<Value> out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        out.push_back(storedValue(row, i));
    return out;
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
    // The value is stored before the row is sorted again, since the key may use this field. If the
    // key then fails, the caller gets the error but the new value is already in place.
    storeValue(row, field, m_fields[field].coerce(v));
    resortRow(row);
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
    // The destructor pairs afterAppend() with beforeAppend() even when storing or sorting throws;
    // if beforeAppend() itself throws, it does not run.
    struct After {
        Cursor *c;
        ~After() { c->afterAppend(); }
    } after{this};
    storeBlankRow();
    const int row = recordCount() - 1;
    m_order.push_back(row);
    if (m_key)
        m_keys.emplace_back();
    // The pointer goes on the new row first, so that resortRow() sees it as current and follows it
    // to its sorted place. The false argument forces the insertion even if the computed key is
    // empty like the placeholder just added.
    placeOn(row);
    resortRow(row, false);
}

void Cursor::deleteRecord()
{
    const int row = currentRow();
    if (row < 0)
        throw EngineError(ErrEndOfFile, QStringLiteral("파일 끝에서는 지울 수 없습니다 (%1)").arg(m_name),
                          QStringLiteral("DELETE IN %1").arg(m_name));
    // The pointer stays on the row, even if the mark now hides it.
    if (!storedDeleted(row))
        storeDeleted(row, true);
}

void Cursor::recall()
{
    // At end of file this does nothing, unlike deleteRecord(), which throws.
    const int row = currentRow();
    if (row >= 0 && storedDeleted(row))
        storeDeleted(row, false);
}

bool Cursor::isDeleted() const
{
    const int row = currentRow();
    return row >= 0 && storedDeleted(row);
}

void Cursor::zap()
{
    storeZap();
    // Order and keys must empty together with the storage. The key function and the filter stay,
    // so they apply to rows added later. Position 0 of an empty order is end of file.
    m_order.clear();
    m_keys.clear();
    m_pos = 0;
    m_bof = false;
}

void Cursor::pack()
{
    // Row numbers come out ascending, which MemCursor::storePack() relies on. With none deleted,
    // pack() returns without moving the pointer.
    auto deletedRows = [this] {
        std::vector<int> out;
        for (int i = 0; i < recordCount(); ++i)
            if (storedDeleted(i))
                out.push_back(i);
        return out;
    };
    if (deletedRows().empty())
        return;
    // The pointer leaves its row (pack ends on the top row): a view sends
    // that row's change now, while the row numbers still hold (a refused
    // change re-reads the row, so the rows are taken afterwards).
    if (const int cur = currentRow(); cur >= 0)
        leavingRow(cur);
    storePack(deletedRows());
    rowsReset(); // on the top row
}

// Does not move the pointer: it may stand on a row the new filter hides until the next move.
void Cursor::setFilter(Predicate p, const QString &text)
{
    m_filter = std::move(p);
    m_filterText = m_filter ? text : QString();
}

// Fills the caller's vectors, not the members. With tolerant set, a row whose key fails keeps an
// empty key and sorts first, and the first error is thrown only once the order is complete;
// otherwise the first failure stops the work at once.
void Cursor::buildOrder(const KeyFn &key, std::vector<int> &order, std::vector<QByteArray> &keys, bool tolerant) const
{
    const int n = recordCount();
    order.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    keys.clear();
    if (!key)
        return;
    keys.resize(size_t(n));
    std::exception_ptr failed;
    for (int i = 0; i < n; ++i) {
        try {
            keys[size_t(i)] = indexKeyBytes(key(Record(*this, i)));
        } catch (...) {
            if (!tolerant)
                throw;
            if (!failed)
                failed = std::current_exception();
        }
    }
    // The order starts as 0, 1, 2 and so on, so a stable sort keeps equal keys in record order,
    // the same rule resortRow() follows.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    if (failed)
        std::rethrow_exception(failed);
}

void Cursor::rebuildOrder()
{
    buildOrder(m_key, m_order, m_keys, true);
}

void Cursor::resortRow(int row, bool placed)
{
    if (!m_key)
        return;
    // A key that cannot be computed (a field that does not read) sorts the
    // row first, as a rebuilt order would; the error goes to the caller.
    QByteArray k;
    std::exception_ptr failed;
    try {
        k = indexKeyBytes(m_key(Record(*this, row)));
    } catch (...) {
        failed = std::current_exception();
    }
    if (!placed || k != m_keys[size_t(row)]) {
        // The current row is noted before the erase shifts positions. Say the order is 1, 0, 2
        // with keys A, B, C and row 2 gets key A: after the erase, it goes behind row 1, as 1 < 2,
        // giving 1, 2, 0. At end of file m_pos needs no change, because the size ends up the same.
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
    if (failed)
        std::rethrow_exception(failed);
}

void Cursor::setOrder(KeyFn key, const QString &text)
{
    const int cur = currentRow();
    const bool atEof = cur < 0;
    // A key that fails on a row refuses the order; the old one stays.
    std::vector<int> order;
    std::vector<QByteArray> keys;
    buildOrder(key, order, keys, false);
    m_order = std::move(order);
    m_keys = std::move(keys);
    // The keys were computed with this function, so all of it is replaced together. The cursor
    // stays on its row or at end of file; an empty function returns to record order.
    m_key = std::move(key);
    m_orderText = m_key ? text : QString();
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
    // Text matches by its beginning: "AB" finds "ABC", and an empty text finds the first visible
    // row. Other types must match exactly.
    const bool prefix = v.isText();
    const auto it = std::lower_bound(m_order.begin(), m_order.end(), want,
                                     [this](int row, const QByteArray &w) { return m_keys[size_t(row)] < w; });
    // Matching keys stand side by side from the lower bound on, so the first mismatch ends the
    // search, while hidden rows among the matches are passed over.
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

// Tests visible rows one by one in the current order; a miss leaves the pointer at end of file.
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
    // Without an earlier locate() the pointer does not move. At end of file the start lies beyond
    // the order, so the search fails right away.
    return m_locate ? locateFrom(m_pos + 1) : false;
}

void Cursor::scan(const std::function<void(Cursor &)> &body, Predicate p)
{
    // The next row is found from where the pointer stands after body. If body changes the sort
    // key, the row moves and others may be visited twice or passed over.
    for (goTop(); !eof(); skip(1)) {
        if (!p || p(record()))
            body(*this);
    }
}

void Cursor::eachRow(const std::function<void(const Record &)> &f) const
{
    // Walks in storage order without the filter, the sort order or the pointer; the deleted
    // setting is read once for the whole walk.
    const bool hideDeleted = g_deletedHidden && !m_showsDeleted;
    for (int row = 0; row < recordCount(); ++row)
        if (!(hideDeleted && storedDeleted(row)))
            f(Record(*this, row));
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

void Cursor::rowsReset()
{
    // leavingRow() is not called here, because the old row numbers may no longer hold; pack()
    // calls it before changing the storage.
    m_bof = false;
    m_pos = 0;
    struct Place {
        Cursor *c;
        ~Place()
        {
            // Also after a key failed: the order is whole.
            c->m_pos = c->firstVisibleFrom(0, 1);
            if (c->m_pos < 0)
                c->m_pos = int(c->m_order.size());
        }
    } place{this};
    m_order.clear();
    rebuildOrder();
}

void Cursor::rowsAdded()
{
    // Rows must have been added behind the existing ones, since the current row is found again by
    // its number. End of file moves to the new end.
    const int cur = currentRow();
    struct Place {
        Cursor *c;
        int cur;
        ~Place()
        {
            if (cur < 0)
                c->m_pos = int(c->m_order.size());
            else
                c->placeOn(cur);
        }
    } place{this, cur};
    rebuildOrder();
}

void Cursor::rowReread(int row)
{
    resortRow(row);
}

// ---------------------------------------------------------------- MemCursor

void MemCursor::appendRow(const QVector<Value> &values)
{
    // Missing values stay blank and surplus ones are ignored. Each replace() may sort the row
    // again, so loadRows(), which orders once, suits many rows better.
    appendBlank();
    for (int i = 0; i < values.size() && i < fieldCount(); ++i)
        replace(i, values[i]);
}

void MemCursor::loadRows(const std::vector<QVector<Value>> &rows)
{
    // The new rows are built aside first, so a value that fails to convert leaves the old rows in
    // place.
    std::vector<QVector<Value>> out;
    out.reserve(rows.size());
    const FieldList &f = fields();
    for (const QVector<Value> &vals : rows) {
        QVector<Value> r;
        r.reserve(f.size());
        for (int i = 0; i < f.size(); ++i)
            r.push_back(i < vals.size() ? f[i].coerce(vals[i]) : f[i].blank());
        out.push_back(std::move(r));
    }
    setRows(std::move(out));
}

// Takes the values as they are, without the conversion and filling of loadRows(), and marks no row
// as deleted.
void MemCursor::setRows(std::vector<QVector<Value>> rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QVector<Value> &r : rows)
        m_rows.push_back(Row{std::move(r), false});
    rowsReset();
}

void MemCursor::storeBlankRow()
{
    Row r;
    r.values.reserve(fieldCount());
    for (const FieldDef &f : fields())
        r.values.push_back(f.blank());
    m_rows.push_back(std::move(r));
}

void MemCursor::storePack(const std::vector<int> &removedRows)
{
    std::vector<Row> kept;
    kept.reserve(m_rows.size() - removedRows.size());
    // Walks the rows and the ascending removal list in step: removing 1 and 3 from rows 0 to 4
    // keeps 0, 2 and 4, which become 0, 1 and 2. As numbers shift, the order must be rebuilt
    // afterwards.
    size_t ri = 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (ri < removedRows.size() && removedRows[ri] == i) {
            ++ri;
            continue;
        }
        kept.push_back(std::move(m_rows[size_t(i)]));
    }
    m_rows = std::move(kept);
}

} // namespace eng
