/*
 * Gives a new order the next free number of its day and inserts it under that number.
 * insertNewOrder() drives the rest: inside a transaction make_docu() reads the day's highest
 * sequence over both tables and adds one, then the row is inserted and committed. When the insert
 * fails and the number turns out to exist already, the whole round is repeated with a fresh
 * number. The number is computed inside the transaction so that the lock covers both reading and
 * inserting.
 */
#include "masters/order_numbering.h"

#include "common/server_insert.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/error.h"

#include <algorithm>

namespace st {

namespace {

QString yymmdd(QDate date)
{
    return date.toString(QStringLiteral("yyMMdd"));
}

// The day's sequence of one number: its last three characters, when they
// are digits.
int sequenceOf(const QString &number)
{
    // "1240307012" gives 12. Endings that are too short or not plain digits count as 0, so they
    // never raise the day's maximum.
    const QString t = number.trimmed().right(3);
    if (t.size() < 3 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return t.toInt();
}

bool numberTaken(eng::Connection &c, const QString &number)
{
    // Both tables are searched because they share one sequence. Trailing blanks are removed on
    // both sides, so a padded column still matches.
    const QVariant n = c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM \"k17a\" WHERE RTRIM(\"d17_order\") = ?)"
                                               " + (SELECT COUNT(*) FROM \"k18a\" WHERE RTRIM(\"d18_order\") = ?)"),
                                {QVariant(number.trimmed()), QVariant(number.trimmed())});
    return n.toInt() > 0;
}

} // namespace

QString orderPrefix(int kind, const QString &customerCode)
{
    // The customer code is ignored for kind 2; for other kinds its first character decides, not
    // the kind itself.
    if (kind == 2)
        return QStringLiteral("2");
    const QString code = customerCode.trimmed().isEmpty() ? QStringLiteral("100000") : customerCode.trimmed();
    return code.left(1);
}

QString orderNumber(const QString &prefix, QDate date, int sequence)
{
    // Pads the sequence to three digits, 7 becoming "007". A sequence above 999 would lengthen the
    // number; make_docu() stops before that.
    return prefix + yymmdd(date) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
}

int highestOrderSequence(eng::Connection &sales, QDate date)
{
    const QString day = eng::dateText(date);
    const QString stamp = yymmdd(date);
    // SUBSTR counts from 1, so position 2 skips the one-character prefix and takes the six date
    // digits. A row can meet both conditions, and UNION ALL keeps duplicates, but neither affects
    // a maximum.
    const eng::SqlRows r = sales.query(
        QStringLiteral("SELECT \"d17_order\" FROM \"k17a\" WHERE \"date\" = ? OR SUBSTR(\"d17_order\", 2, 6) = ?"
                       " UNION ALL SELECT \"d18_order\" FROM \"k18a\" WHERE \"d18_fstday\" = ? OR SUBSTR(\"d18_order\", 2, 6) = ?"),
        {QVariant(day), QVariant(stamp), QVariant(day), QVariant(stamp)});
    int highest = 0;
    for (const QVector<QVariant> &row : r.rows)
        highest = std::max(highest, sequenceOf(row.value(0).toString()));
    return highest;
}

NewOrder make_docu(eng::Connection &sales, int kind, QDate date, const QString &customerCode)
{
    const int highest = highestOrderSequence(sales, date);
    // A highest sequence of 998 still gives 999; at 999 the order is refused. Gaps left by deleted
    // orders below the maximum are not filled.
    if (highest >= kMaxOrderSequence)
        return {{}, kOrderNumbersFull};
    return {orderNumber(orderPrefix(kind, customerCode), date, highest + 1), {}};
}

NewOrder insertNewOrder(eng::Connection &sales, const InsertProgram &program, eng::Cursor &row,
                        const QString &numberField, int kind, QDate date, const QString &customerCode,
                        const QString &workDay)
{
    const int field = row.requireField(numberField);
    // One attempt per number of the day at most: each failed one found its
    // number taken by another station.
    for (int attempt = 0; attempt <= kMaxOrderSequence; ++attempt) {
        // Declared outside the try block so that the handler can see which number the failed
        // attempt used.
        NewOrder n;
        sales.begin();
        try {
            // Other stations' numberings wait until this one is committed
            // (SQLite lets one writer in at a time by itself).
            if (sales.kind() == eng::Connection::Kind::Odbc)
                sales.exec(QStringLiteral("LOCK TABLE \"k17a\", \"k18a\" IN SHARE ROW EXCLUSIVE MODE"));
            n = make_docu(sales, kind, date, customerCode);
            // A refusal is returned, not retried: another attempt would find the same full day.
            if (!n) {
                sales.rollback();
                return n;
            }
            row.replace(field, eng::Value(n.number));
            const eng::ServerStatement insert = insertStatement(program, row, workDay);
            const int changed = sales.exec(insert.sql, insert.params);
            // One changed row or -1 is accepted. Zero or several rows throw into the handler
            // below, which rolls the insert back.
            if (changed != 1 && changed != -1)
                throw eng::EngineError(eng::ErrConnectivity,
                                       QStringLiteral("주문서 %1 이(가) 입력되지 않았습니다 (%2 행)").arg(n.number).arg(changed),
                                       insert.sql);
            sales.commit();
            return n;
        } catch (const eng::EngineError &) {
            // The rollback comes before the check because PostgreSQL refuses further queries in a
            // transaction that has failed.
            if (sales.inTransaction())
                sales.rollback();
            // An empty number means the failure came before numbering, and a number found in
            // neither table means the cause lies elsewhere; both are rethrown. Only a number
            // already present leads to the next attempt.
            if (n.number.isEmpty() || !numberTaken(sales, n.number))
                throw;
        }
    }
    throw eng::EngineError(eng::ErrConnectivity, QStringLiteral("주문번호를 정할 수 없습니다 (다른 곳에서 계속 먼저 등록합니다)"),
                           QStringLiteral("주문번호 %1").arg(eng::dateText(date)));
}

} // namespace st
