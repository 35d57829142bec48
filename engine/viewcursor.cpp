#include "engine/viewcursor.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/schema.h"

#include <QDebug>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// The field form of a text the server holds: cut and padded to the CP949
// width. Characters CP949 cannot hold (another program wrote them) read as
// '?' instead of refusing the whole view; the server's own text is kept for
// the optimistic check and is not written back unless the column changes.
Value serverText(const QString &s, const FieldDef &f)
{
    return Value(cp949::decode(cp949::padRight(cp949::encode(s), f.width)));
}

// Texts that hold only ASCII and Hangul syllables have a CP949 width we can
// count without encoding (1 and 2 bytes); the rest goes the exact way.
Value fitText(const QString &s, const FieldDef &f)
{
    if (f.type != 'C')
        return Value(s);
    if (s.size() == f.width && QtPrivate::isAscii(QStringView(s)))
        return Value(s);
    int w = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            ++w;
        else if (u >= 0xAC00 && u <= 0xD7A3)
            w += 2;
        else
            return serverText(s, f);
    }
    if (w == f.width)
        return Value(s);
    if (w < f.width) {
        const qsizetype pad = f.width - w;
        QString out(s.size() + pad, Qt::Uninitialized);
        QChar *d = out.data();
        std::copy(s.constBegin(), s.constEnd(), d);
        std::fill(d + s.size(), d + s.size() + pad, QLatin1Char(' '));
        return Value(out);
    }
    return serverText(s, f);
}

// Rounds as roundHalfAway() does. Numbers read from a NUMERIC(w,d) column
// hold at most d decimals already; only values near a half need the exact
// decimal routine (a sum computed in binary on an SQLite server may).
double roundRead(double v, int d)
{
    static const double pow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (d < 0 || d > 8)
        return roundHalfAway(v, d);
    const double s = v * pow10[d];
    if (std::fabs(s) < 1e13) {
        const double frac = std::fabs(s - std::trunc(s));
        if (std::fabs(frac - 0.5) > 1e-6)
            return std::round(s) / pow10[d];
    }
    return roundHalfAway(v, d);
}

QDate fastDate(const QString &s)
{
    if (s.size() == 10 && s[4] == QLatin1Char('.') && s[7] == QLatin1Char('.')) {
        auto dig = [&](int i) { return s[i].unicode() - u'0'; };
        bool ok = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (dig(i) < 0 || dig(i) > 9)
                ok = false;
        if (ok)
            return QDate(dig(0) * 1000 + dig(1) * 100 + dig(2) * 10 + dig(3), dig(5) * 10 + dig(6), dig(8) * 10 + dig(9));
    }
    return parseDateText(s);
}

// Reads the JSON array text of json_build_array: strings, numbers, null,
// true and false. Straight from UTF-16, without a document in between; false
// for anything else (the caller then reads the row plainly).
bool readJsonArray(QStringView s, QVector<QVariant> &out)
{
    out.resize(0);
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipBlanks = [&] {
        while (i < n && (s[i] == u' ' || s[i] == u'\n' || s[i] == u'\t' || s[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i >= n || s[i] != u'[')
        return false;
    ++i;
    skipBlanks();
    if (i < n && s[i] == u']')
        return true;
    while (i < n) {
        skipBlanks();
        if (i >= n)
            return false;
        const QChar c = s[i];
        if (c == u'"') {
            ++i;
            const qsizetype start = i;
            while (i < n && s[i] != u'"' && s[i] != u'\\')
                ++i;
            if (i < n && s[i] == u'"') {
                out.append(QVariant(s.mid(start, i - start).toString()));
                ++i;
            } else {
                QString t = s.mid(start, i - start).toString();
                while (i < n && s[i] != u'"') {
                    if (s[i] != u'\\') {
                        t += s[i++];
                        continue;
                    }
                    if (++i >= n)
                        return false;
                    const QChar e = s[i++];
                    switch (e.unicode()) {
                    case u'"': t += u'"'; break;
                    case u'\\': t += u'\\'; break;
                    case u'/': t += u'/'; break;
                    case u'b': t += u'\b'; break;
                    case u'f': t += u'\f'; break;
                    case u'n': t += u'\n'; break;
                    case u'r': t += u'\r'; break;
                    case u't': t += u'\t'; break;
                    case u'u': {
                        if (i + 4 > n)
                            return false;
                        bool ok = false;
                        const ushort code = s.mid(i, 4).toUShort(&ok, 16);
                        if (!ok)
                            return false;
                        t += QChar(code);
                        i += 4;
                        break;
                    }
                    default: return false;
                    }
                }
                if (i >= n)
                    return false;
                ++i;
                out.append(QVariant(t));
            }
        } else if (c == u'n' && s.mid(i, 4) == u"null") {
            out.append(QVariant());
            i += 4;
        } else if (c == u't' && s.mid(i, 4) == u"true") {
            out.append(QVariant(1));
            i += 4;
        } else if (c == u'f' && s.mid(i, 5) == u"false") {
            out.append(QVariant(0));
            i += 5;
        } else {
            const qsizetype start = i;
            while (i < n && s[i] != u',' && s[i] != u']' && s[i] != u' ')
                ++i;
            bool ok = false;
            const double d = s.mid(start, i - start).toDouble(&ok);
            if (!ok)
                return false;
            out.append(QVariant(d));
        }
        skipBlanks();
        if (i < n && s[i] == u',') {
            ++i;
            continue;
        }
        if (i < n && s[i] == u']')
            return i + 1 == n || s.mid(i + 1).trimmed().isEmpty();
        return false;
    }
    return false;
}

QString joinNames(const QList<ViewColumn> &cols, const QVector<int> &which, const QString &suffix, const QString &sep)
{
    QStringList out;
    for (int i : which)
        out << sqlName(cols[i].field.name) + suffix;
    return out.join(sep);
}

} // namespace

ViewCursor::ViewCursor(ViewDef def, Connection &connection, ParamResolver params)
    : Cursor(def.name, def.fields())
    , m_def(std::move(def))
    , m_conn(&connection)
    , m_params(std::move(params))
{
    m_where = parseNamedSql(m_def.where);
    for (const ViewColumn &c : m_def.columns)
        m_numberColumn.push_back(c.field.valueType() == Value::Type::Number);
    QStringList cols;
    cols << sqlName(m_def.key);
    for (const ViewColumn &c : m_def.columns)
        cols << sqlName(c.field.name);
    const QString from = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), sqlName(m_def.table));
    // On PostgreSQL a row travels as one text: the values' text forms
    // joined by a unit separator (0x1F); a row holding NULLs (which
    // concat_ws skips) as a JSON array instead, which holds no raw 0x1F.
    // Functions take at most 100 arguments: wider views, and views of one
    // column (whose text has no separator either), are read plainly.
    m_packed = connection.kind() == Connection::Kind::Odbc && m_def.columns.size() < 100 && m_def.columns.size() > 1;
    const QString values = cols.mid(1).join(QStringLiteral(", "));
    const QString head = m_packed
        ? QStringLiteral("SELECT %1, CASE WHEN num_nulls(%2) = 0 THEN concat_ws(chr(31), %2) ELSE json_build_array(%2)::text END FROM %3")
              .arg(cols.first(), values, sqlName(m_def.table))
        : from;
    QString tail;
    if (!m_where.sql.trimmed().isEmpty())
        tail += QStringLiteral(" WHERE ") + m_where.sql;
    tail += QStringLiteral(" ORDER BY ") + (m_def.order.trimmed().isEmpty() ? QString() : m_def.order + QStringLiteral(", "))
        + sqlName(m_def.key);
    m_select = head + tail;
    m_plainSelect = from + tail;
    m_selectById = head + QStringLiteral(" WHERE %1 = ?").arg(sqlName(m_def.key));
    m_plainById = from + QStringLiteral(" WHERE %1 = ?").arg(sqlName(m_def.key));
}

ViewCursor::~ViewCursor()
{
    if (!m_open)
        return;
    auto log = [this](const QString &what) {
        qWarning().noquote() << QStringLiteral("뷰 %1 을(를) 닫으며 보내지 못했습니다: %2").arg(m_def.name, what);
    };
    try {
        flush(pendingRows());
    } catch (const EngineError &e) {
        // Without a reporter the failure must still be seen somewhere: the
        // change it names is not on the server. A reporter that throws (a
        // message box while the station ends) must not leave a destructor.
        bool reported = false;
        if (m_reporter) {
            try {
                m_reporter(e);
                reported = true;
            } catch (...) {
            }
        }
        if (!reported)
            log(QStringLiteral("%1 [%2]").arg(e.message(), e.statement()));
    } catch (const std::exception &e) {
        log(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log(QStringLiteral("?"));
    }
}

QString ViewCursor::selectSql() const
{
    return m_select;
}

QString ViewCursor::plainSelectSql() const
{
    return m_plainSelect;
}

qint64 ViewCursor::currentId() const
{
    const int r = currentRow();
    return r < 0 ? 0 : m_info[size_t(r)].id;
}

// ---------------------------------------------------------------- reading

Value ViewCursor::fromServer(const PackedRows::Cell &c, const FieldDef &f) const
{
    if (c.kind == PackedRows::Kind::Null)
        return f.blank();
    const bool number = c.kind == PackedRows::Kind::Number;
    auto text = [&] { return number ? QString::number(c.number, 'g', QLocale::FloatingPointShortest) : c.text; };
    switch (f.type) {
    case 'C':
        return fitText(text(), f);
    case 'N': case 'F': case 'I': case 'Y': case 'B':
        return Value(roundRead(number ? c.number : c.text.toDouble(), f.type == 'N' || f.type == 'F' ? f.decimals : 4));
    case 'D':
        return Value(number ? QDate() : fastDate(c.text));
    case 'L': {
        if (number)
            return Value(c.number != 0);
        const QString t = c.text.trimmed().toLower();
        return Value(t == u"t" || t == u"true" || t == u"y" || t == u"yes" || t.toInt() != 0);
    }
    default:
        return Value(text());
    }
}

Value ViewCursor::storedValue(int row, int field) const
{
    const RowInfo &m = m_info[size_t(row)];
    if (m.edit)
        return m.edit->values[field];
    if (m.slot < 0)
        return fields()[field].blank();
    return fromServer(m_rows.cell(m.slot, field), fields()[field]);
}

QVariant ViewCursor::originalSql(const RowInfo &m, int column) const
{
    return m.slot < 0 ? QVariant() : m_rows.variant(m.slot, column);
}

ViewCursor::Edit &ViewCursor::editOf(int row)
{
    RowInfo &m = m_info[size_t(row)];
    if (!m.edit) {
        auto e = std::make_unique<Edit>();
        e->values = rowValues(row);
        m.edit = std::move(e);
    }
    return *m.edit;
}

void ViewCursor::addServerValue(PackedRows &rows, const FetchedValue &v, int column) const
{
    switch (v.kind) {
    case FetchedValue::Null:
        rows.addNull();
        return;
    case FetchedValue::Integer:
        rows.addNumber(double(v.integer));
        return;
    case FetchedValue::Real:
        rows.addNumber(v.real);
        return;
    case FetchedValue::Text:
        break;
    }
    // Packed rows bring every value as text: a number column's text is
    // its number (a text that is not one stays text, as the server has it).
    if (m_numberColumn[size_t(column)]) {
        double d = 0;
        const auto r = std::from_chars(v.text, v.text + v.size, d);
        if (r.ec == std::errc() && r.ptr == v.text + v.size) {
            rows.addNumber(d);
            return;
        }
    }
    // SQLite keeps whatever bytes it was given; an ODBC driver that does not
    // give UTF-8 would garble every text.
    if (!rows.addUtf8(v.text, v.size) && m_conn->kind() == Connection::Kind::Odbc)
        throw EngineError(ErrConnectivity,
                          QStringLiteral("뷰 %1: ODBC 드라이버가 보낸 글자가 UTF-8 이 아닙니다 (열 %2)").arg(m_def.name, m_def.columns[column].field.name),
                          m_select);
}

void ViewCursor::fetch(const QString &sql, const SqlParams &params, PackedRows &rows, std::vector<qint64> &ids, bool many) const
{
    const int n = int(m_def.columns.size());
    QVector<QVariant> scratch;
    std::vector<std::pair<size_t, qint64>> unpacked; // rows whose packed text did not split
    m_conn->fetch(sql, params, [&](const FetchedValue *v, int count) {
        if (count != (m_packed ? 2 : n + 1))
            throw EngineError(ErrConnectivity, QStringLiteral("뷰 %1: 서버가 보낸 행을 읽을 수 없습니다").arg(m_def.name), m_select);
        ids.push_back(v[0].kind == FetchedValue::Integer ? v[0].integer : QByteArray(v[0].text, v[0].size).toLongLong());
        if (!m_packed) {
            for (int i = 0; i < n; ++i)
                addServerValue(rows, v[i + 1], i);
            rows.endRow();
            return;
        }
        // A row that does not read as it should (a text holding the
        // separator itself) is read again plainly.
        auto unpackable = [&] {
            rows.discardRow();
            for (int i = 0; i < n; ++i)
                rows.addNull();
            rows.endRow();
            unpacked.emplace_back(ids.size() - 1, ids.back());
        };
        const char *p = v[1].text;
        const char *end = p + v[1].size;
        if (v[1].kind != FetchedValue::Text || !std::memchr(p, 0x1F, size_t(end - p))) {
            // The JSON array of a row with NULLs.
            if (v[1].kind != FetchedValue::Text || !readJsonArray(QString::fromUtf8(p, end - p), scratch) || scratch.size() != n)
                return unpackable();
            for (const QVariant &x : scratch)
                rows.addVariant(x);
            rows.endRow();
            return;
        }
        // The values' texts joined by the separator.
        for (int column = 0;; ++column) {
            const char *sep = static_cast<const char *>(std::memchr(p, 0x1F, size_t(end - p)));
            if (column >= n || (!sep) != (column == n - 1))
                return unpackable();
            FetchedValue piece;
            piece.kind = FetchedValue::Text;
            piece.text = p;
            piece.size = (sep ? sep : end) - p;
            addServerValue(rows, piece, column);
            if (!sep)
                break;
            p = sep + 1;
        }
        rows.endRow();
    }, many);
    for (const auto &[row, id] : unpacked) {
        PackedRows one;
        std::vector<qint64> found;
        m_conn->fetch(m_plainById, {QVariant(id)}, [&](const FetchedValue *v, int count) {
            if (count != n + 1)
                throw EngineError(ErrConnectivity, QStringLiteral("뷰 %1: 서버가 보낸 행을 읽을 수 없습니다").arg(m_def.name), m_plainById);
            found.push_back(id);
            for (int i = 0; i < n; ++i)
                addServerValue(one, v[i + 1], i);
            one.endRow();
        });
        if (found.empty())
            ids[row] = 0; // deleted meanwhile
        else
            rows.setRow(int(row), one, 0);
    }
}

void ViewCursor::load()
{
    SqlParams params;
    for (const QString &name : m_where.names) {
        if (name.isEmpty())
            throw EngineError(ErrSyntax, QStringLiteral("뷰 %1 의 조건에 이름 없는 매개변수(?)가 있습니다").arg(m_def.name), m_select);
        if (!m_params)
            throw EngineError(ErrVariableNotFound, QStringLiteral("뷰 %1 의 매개변수 %2 을(를) 읽을 수 없습니다").arg(m_def.name, name), m_select);
        params << toSqlValue(m_params(name));
    }
    m_lastParams = params;
    PackedRows rows;
    std::vector<qint64> ids;
    ids.reserve(m_info.size() + 16);
    fetch(m_select, params, rows, ids, true);
    std::vector<RowInfo> info;
    info.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0)
            continue; // deleted while it was read
        RowInfo &m = info.emplace_back();
        m.id = ids[i];
        m.slot = int(i);
    }
    m_rows = std::move(rows);
    m_info = std::move(info);
    m_open = true;
    rowsReset();
}

void ViewCursor::open()
{
    requery();
}

void ViewCursor::requery()
{
    std::optional<EngineError> deferred;
    if (m_open)
        flush(pendingRows(), &deferred);
    try {
        load();
    } catch (const EngineError &e) {
        if (!deferred)
            throw;
        // The refused change is gone from this cursor: the operator must
        // hear of it even though the query failed as well.
        throw EngineError(e.number(), e.message() + QLatin1Char('\n') + deferred->message(), e.statement());
    }
    if (deferred)
        throw *deferred;
}

void ViewCursor::send(bool dropHeld)
{
    if (m_open)
        flush(pendingRows(), nullptr, dropHeld);
}

void ViewCursor::close()
{
    if (!m_open)
        return;
    flush(pendingRows());
    m_info.clear();
    m_rows.clear();
    m_open = false;
    rowsReset();
}

void ViewCursor::refreshRow(int row)
{
    RowInfo &m = m_info[size_t(row)];
    if (m.id <= 0) {
        // Never reached the server: it has nothing to give back.
        m.deleted = true;
        m.state = State::Gone;
        return;
    }
    PackedRows fresh;
    std::vector<qint64> ids;
    fetch(m_selectById, {QVariant(m.id)}, fresh, ids);
    if (!ids.empty() && ids.front() != 0) {
        m.slot = m_rows.copyRow(fresh, 0);
        m.edit.reset();
        m.deleted = false;
        m.inserted = false;
        m.state = State::Clean;
    } else {
        // Deleted on the server meanwhile: show it as deleted here too.
        m.deleted = true;
        m.state = State::Gone;
        if (m.edit)
            m.edit->dirty.clear();
    }
    rowReread(row);
}

bool ViewCursor::deleteNow(int row, const QString &guard)
{
    if (!m_def.updatable)
        throw EngineError(ErrFileAccess, QStringLiteral("뷰 %1 은(는) 읽기 전용입니다").arg(m_def.name),
                          QStringLiteral("DELETE IN %1").arg(m_def.name));
    flush({row});
    if (m_info[size_t(row)].state == State::Gone)
        return true; // its delete mark was pending and went just now
    if (m_info[size_t(row)].id <= 0)
        return false;
    Op op;
    planDelete(row, op, guard);
    if (execute(op).refused) {
        refreshRow(row);
        return false;
    }
    RowInfo &m = m_info[size_t(row)];
    m.deleted = true;
    m.state = State::Gone;
    if (m.edit)
        m.edit->dirty.clear();
    return true;
}

void ViewCursor::refreshCurrent()
{
    const int r = currentRow();
    if (r >= 0)
        refreshRow(r);
}

void ViewCursor::revert()
{
    std::vector<RowInfo> keep;
    keep.reserve(m_info.size());
    for (RowInfo &m : m_info) {
        if (m.state == State::Added)
            continue;
        if (m.state == State::Changed) {
            m.edit.reset();
            m.state = State::Clean;
        } else if (m.edit) {
            m.edit->dirty.clear();
        }
        m.deleted = m.state == State::Gone;
        keep.push_back(std::move(m));
    }
    m_info = std::move(keep);
    rowsReset();
}

// ---------------------------------------------------------------- hooks

void ViewCursor::storeValue(int row, int field, const Value &v)
{
    // Refused here, where the field is known: sent later, the change would
    // fail at every move of the pointer.
    if (v.isText() && v.toText().contains(QChar(0)))
        throw EngineError(ErrDataType,
                          QStringLiteral("필드 %1 의 글자 안에 NUL(0) 이 있어 서버에 보낼 수 없습니다 (뷰 %2)").arg(fields()[field].name, m_def.name),
                          QStringLiteral("REPLACE %1 IN %2").arg(fields()[field].name, m_def.name));
    RowInfo &m = m_info[size_t(row)];
    Edit &e = editOf(row);
    e.values[field] = v;
    if (m.state == State::Gone)
        return;
    if (m.state == State::Clean)
        m.state = State::Changed;
    if (e.dirty.empty())
        e.dirty.assign(size_t(fieldCount()), false);
    e.dirty[size_t(field)] = true;
}

void ViewCursor::storeBlankRow()
{
    if (!m_def.updatable)
        throw EngineError(ErrFileAccess, QStringLiteral("뷰 %1 은(는) 읽기 전용입니다").arg(m_def.name),
                          QStringLiteral("APPEND BLANK IN %1").arg(m_def.name));
    RowInfo m;
    m.state = State::Added;
    m.edit = std::make_unique<Edit>();
    for (const FieldDef &f : fields())
        m.edit->values.push_back(f.blank());
    m.edit->dirty.assign(size_t(fieldCount()), true);
    m_info.push_back(std::move(m));
}

void ViewCursor::storeDeleted(int row, bool deleted)
{
    if (!m_def.updatable)
        throw EngineError(ErrFileAccess, QStringLiteral("뷰 %1 은(는) 읽기 전용입니다").arg(m_def.name),
                          QStringLiteral("DELETE IN %1").arg(m_def.name));
    RowInfo &m = m_info[size_t(row)];
    m.deleted = deleted;
    if (m.state == State::Gone && !deleted) {
        // Recalled after its deletion reached the server: insert it again.
        editOf(row).dirty.assign(size_t(fieldCount()), true);
        m.state = State::Added;
        m.id = 0;
    }
}

void ViewCursor::storeZap()
{
    throw EngineError(ErrFileAccess, QStringLiteral("뷰 %1 은(는) 한꺼번에 비울 수 없습니다").arg(m_def.name),
                      QStringLiteral("ZAP IN %1").arg(m_def.name));
}

void ViewCursor::storePack(const std::vector<int> &removedRows)
{
    flush(removedRows);
    for (auto r = removedRows.rbegin(); r != removedRows.rend(); ++r)
        m_info.erase(m_info.begin() + *r);
}

void ViewCursor::leavingRow(int row)
{
    if (!m_open || m_flushing)
        return;
    flush({row}, nullptr, true);
}

void ViewCursor::setValueAt(int row, QStringView field, const Value &v)
{
    const int f = requireField(field);
    storeValue(row, f, fields()[f].coerce(v));
}

// ---------------------------------------------------------------- sending

bool ViewCursor::pending(int row) const
{
    const RowInfo &m = m_info[size_t(row)];
    if (m.state == State::Gone)
        return false;
    if (m.deleted)
        return m.state != State::Added;
    return m.state == State::Added || m.state == State::Changed;
}

std::vector<int> ViewCursor::pendingRows() const
{
    std::vector<int> out;
    for (int i = 0; i < int(m_info.size()); ++i)
        if (pending(i))
            out.push_back(i);
    return out;
}

bool ViewCursor::hasPendingChanges() const
{
    for (int i = 0; i < int(m_info.size()); ++i)
        if (pending(i))
            return true;
    return false;
}

void ViewCursor::addChecks(const RowInfo &m, const QVector<int> &columns, QStringList &checks, SqlParams &params) const
{
    for (int c : columns) {
        const QVariant orig = originalSql(m, c);
        const QString name = sqlName(m_def.columns[c].field.name);
        if (orig.isNull()) {
            checks << name + QStringLiteral(" IS NULL");
            continue;
        }
        checks << name + QStringLiteral(" = ?");
        if (m_def.columns[c].field.valueType() == Value::Type::Number)
            params << QVariant(orig.toDouble());
        else
            params << QVariant(orig.toString());
    }
}

void ViewCursor::planDelete(int row, Op &op, const QString &guard) const
{
    const RowInfo &m = m_info[size_t(row)];
    op.kind = Op::Delete;
    op.row = row;
    op.columns.clear();
    op.sent.clear();
    op.params = {QVariant(m.id)};
    // The row as read: a change another station made since is not lost
    // without a word. Of a row this cursor inserted only what it sent is
    // known (the server filled the rest with its defaults).
    QVector<int> checked;
    for (int c = 0; c < int(m_def.columns.size()); ++c)
        if (!m.inserted || m_def.columns[c].updatable)
            checked << c;
    QStringList checks;
    addChecks(m, checked, checks, op.params);
    if (!guard.isEmpty())
        checks << QStringLiteral("(%1)").arg(guard);
    op.sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(sqlName(m_def.table), sqlName(m_def.key));
    if (!checks.isEmpty())
        op.sql += QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
}

bool ViewCursor::planRow(int row, Op &op) const
{
    if (!pending(row))
        return false;
    if (rowDeleted(row)) {
        planDelete(row, op);
        return true;
    }
    const RowInfo &m = m_info[size_t(row)];
    const QString table = sqlName(m_def.table);
    const QString key = sqlName(m_def.key);
    op.row = row;
    op.columns.clear();
    op.sent.clear();
    op.params.clear();
    // A row to insert or update has its values here.
    const QVector<Value> &values = m.edit->values;
    for (int c = 0; c < int(m_def.columns.size()); ++c) {
        if (!m_def.columns[c].updatable)
            continue;
        if (m.state == State::Changed && (m.edit->dirty.empty() || !m.edit->dirty[size_t(c)]))
            continue;
        op.columns << c;
        op.sent << toSqlValue(values[c]);
    }
    if (op.columns.isEmpty())
        return false;
    op.params = op.sent;
    if (m.state == State::Added) {
        op.kind = Op::Insert;
        QStringList marks;
        for (int i = 0; i < op.columns.size(); ++i)
            marks << QStringLiteral("?");
        op.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                     .arg(table, joinNames(m_def.columns, op.columns, {}, QStringLiteral(", ")),
                          marks.join(QStringLiteral(", ")), key);
        return true;
    }
    op.kind = Op::Update;
    QStringList checks;
    op.params << QVariant(m.id);
    addChecks(m, op.columns, checks, op.params);
    op.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4")
                 .arg(table, joinNames(m_def.columns, op.columns, QStringLiteral(" = ?"), QStringLiteral(", ")), key,
                      checks.join(QStringLiteral(" AND ")));
    return true;
}

ViewCursor::Outcome ViewCursor::execute(const Op &op)
{
    Outcome o;
    if (op.kind == Op::Insert) {
        // Outside a unit of work the insert has a transaction of its own: in
        // autocommit the row would be on the server before its id reached
        // us, and a reply lost on the way would make the retry insert it
        // again.
        const bool own = !m_conn->inTransaction();
        if (own)
            m_conn->begin();
        try {
            {
                QSqlQuery q = m_conn->run(op.sql, op.params);
                if (!q.next())
                    throw EngineError(ErrConnectivity, QStringLiteral("뷰 %1: 추가한 행의 id 를 읽을 수 없습니다").arg(m_def.name),
                                      m_conn->scrub(op.sql));
                o.id = q.value(0).toLongLong();
            }
            if (own)
                m_conn->commit();
        } catch (...) {
            if (own) {
                try {
                    m_conn->rollback();
                } catch (const EngineError &) {
                }
            }
            throw;
        }
        o.affected = 1;
        return o;
    }
    o.affected = m_conn->exec(op.sql, op.params);
    if (o.affected == 0) {
        // An update that found nothing is refused: the row changed or went.
        // A delete that found nothing is refused only while the row is still
        // there (changed); deleted by another station first, it is gone
        // as wanted.
        o.refused = op.kind == Op::Update
            || m_conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(sqlName(m_def.table), sqlName(m_def.key)),
                              {QVariant(m_info[size_t(op.row)].id)})
                       .toInt()
                > 0;
    }
    return o;
}

void ViewCursor::complete(const Op &op, const Outcome &o)
{
    RowInfo &m = m_info[size_t(op.row)];
    if (op.kind == Op::Delete) {
        m.state = State::Gone;
        return;
    }
    // What the server holds now is what was sent; the rest is as read (an
    // inserted row: as it stands here).
    const int n = fieldCount();
    QVector<QVariant> raw(n);
    QVector<bool> sent(n, false);
    for (int i = 0; i < op.columns.size(); ++i) {
        raw[op.columns[i]] = op.sent[i];
        sent[op.columns[i]] = true;
    }
    bool unsent = false;
    for (int c = 0; c < n; ++c) {
        if (sent[c])
            continue;
        if (op.kind == Op::Update) {
            raw[c] = originalSql(m, c);
            unsent = unsent || (!m.edit->dirty.empty() && m.edit->dirty[size_t(c)]);
        } else {
            raw[c] = toSqlValue(m.edit->values[c]);
        }
    }
    if (op.kind == Op::Insert) {
        m.id = o.id;
        m.inserted = true;
    }
    for (const QVariant &v : raw)
        m_rows.addVariant(v);
    m.slot = m_rows.endRow();
    // A change of a column the view does not send stays shown here.
    if (unsent)
        m.edit->dirty.clear();
    else
        m.edit.reset();
    m.state = State::Clean;
}

EngineError ViewCursor::conflictError(const Op &op)
{
    const qint64 id = m_info[size_t(op.row)].id;
    QStringList cols;
    for (int c : op.columns)
        cols << m_def.columns[c].field.name;
    refreshRow(op.row);
    const QString message = op.kind == Op::Delete
        ? QStringLiteral("다른 곳에서 먼저 바꾼 자료라 지우지 않았습니다 (뷰 %1, 레코드 %2). 서버의 자료를 다시 읽었습니다.")
              .arg(m_def.name)
              .arg(op.row + 1)
        : QStringLiteral("다른 곳에서 먼저 바꾼 자료입니다 (뷰 %1, 레코드 %2, 열 %3). 서버의 자료를 다시 읽었습니다; 바꾼 내용은 저장되지 않았습니다.")
              .arg(m_def.name)
              .arg(op.row + 1)
              .arg(cols.join(QStringLiteral(", ")));
    return EngineError(ErrUpdateConflict, message, m_conn->scrub(op.sql) + QStringLiteral(" [id %1]").arg(id));
}

void ViewCursor::flush(const std::vector<int> &rows, std::optional<EngineError> *deferred, bool leaving)
{
    if (m_flushing)
        return;
    m_flushing = true;
    std::optional<EngineError> first;
    try {
        for (int row : rows) {
            RowInfo &m = m_info[size_t(row)];
            if (m_newRowCheck && m.state == State::Added && !m.deleted && !m_newRowCheck(*this, row)) {
                if (leaving) {
                    m.deleted = true;
                    m.state = State::Gone;
                    m.edit->dirty.clear();
                }
                continue;
            }
            Op op;
            if (!planRow(row, op))
                continue;
            const Outcome o = execute(op);
            if (o.refused) {
                EngineError e = conflictError(op);
                if (!first)
                    first = e;
                continue;
            }
            complete(op, o);
        }
    } catch (...) {
        m_flushing = false;
        throw;
    }
    m_flushing = false;
    if (first) {
        if (deferred)
            *deferred = first;
        else
            throw *first;
    }
}

} // namespace eng
