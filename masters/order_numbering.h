#pragma once
// Numbering of purchase orders (make_docu) and the insert of a new order.
//
// An order number has ten characters: the prefix (the customer class digit
// of a private order, "2" for a public one), the order date as yymmdd and
// the day's sequence 001 to 999. The sequence is one per day over both order
// tables: the highest last three digits of every number of that date, in
// K17A and in K18A, plus one. A number is of that date when its order's
// date field says so (DATE, D18_FSTDAY) or when its own yymmdd does, so a
// date edited away afterwards still counts. Both tables live in the sales
// database, where the inserts write, and both have a unique index on the
// number: a new order is numbered and inserted in one transaction (on
// PostgreSQL with both tables locked against other numberings), and a
// number another station took meanwhile is followed by the next one.
#include <QDate>
#include <QString>

namespace eng {
class Connection;
class Cursor;
} // namespace eng

namespace st {

struct InsertProgram;

constexpr int kMaxOrderSequence = 999;
inline const QString kOrderNumbersFull =
    QStringLiteral("오늘 주문번호가 999번까지 모두 사용되었습니다.\n더 이상 주문서를 등록할 수 없습니다.");

// The prefix of kind: 2 the public rule ("2"); any other kind the private
// rule, the first character of the customer code ("100000" when it is
// empty).
QString orderPrefix(int kind, const QString &customerCode);
// prefix + yymmdd + the sequence in three digits.
QString orderNumber(const QString &prefix, QDate date, int sequence);

// The highest sequence of the date's order numbers in both tables (0 when
// none). Throws EngineError when the query fails.
int highestOrderSequence(eng::Connection &sales, QDate date);

struct NewOrder {
    QString number;  // the number the order got; empty when refused
    QString refusal; // why not (the day's 999 numbers are used)
    explicit operator bool() const { return !number.isEmpty(); }
};

// make_docu(kind, date): the number the next order of the date gets. Refused
// when the day's sequence is used up; throws EngineError when the numbering
// query fails (nothing may be numbered then).
NewOrder make_docu(eng::Connection &sales, int kind, QDate date, const QString &customerCode);

// Numbers the new order in the current row of row (its field numberField)
// and inserts the row with program, in one transaction on the sales
// connection; a number taken meanwhile by another station is followed by
// the next. Refused as make_docu() is; any other failure (the numbering
// query, a value the program cannot send, a row the server refuses) is
// rolled back and thrown.
NewOrder insertNewOrder(eng::Connection &sales, const InsertProgram &program, eng::Cursor &row,
                        const QString &numberField, int kind, QDate date, const QString &customerCode,
                        const QString &workDay);

} // namespace st
