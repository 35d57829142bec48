#pragma once
// groupInto: the grouped temporary results of the reports (SELECT ... GROUP
// BY ... INTO CURSOR) made from a Cursor without any SQL parser, beside
// selectInto. It reads every row of the source that is not hidden as
// deleted, ignoring the source's filter and order, keeps the rows the
// predicate passes and makes one result row per distinct combination of
// the key columns. Texts compare without their trailing blanks, as the
// engine compared fixed-width fields.
//
// Aggregates: Sum adds the values, Count counts the rows, Min and Max take
// the smallest and largest value (texts in CP949 byte order, numbers by
// value, dates by date), One takes the value of the group's first row in
// record order. Groups come in the order of their first row unless an order
// is given.
#include "engine/cursor.h"

#include <QList>
#include <memory>
#include <vector>

namespace eng {

struct GroupColumn {
    enum class Kind { Key, Sum, Count, Min, Max, One };
    Kind kind = Kind::Key;
    FieldDef field{};      // the result's field
    Cursor::KeyFn value{}; // the value of a source row (Count does without)
};

// One term of a result's order: a field of the result, ascending unless
// descending. Texts in CP949 byte order without trailing blanks.
struct OrderTerm {
    QString field{};
    bool descending = false;
};

// Columns over source fields by name (the result field keeps the source's
// type and width unless given). Throw ErrFieldNotFound for an unknown name.
GroupColumn groupKey(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupOne(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupMin(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupMax(const Cursor &source, const QString &field, const QString &as = {});
// Sums into a result field of its own width (a month of loads needs more
// digits than one load).
GroupColumn groupSum(const Cursor &source, const QString &field, const FieldDef &result);
GroupColumn groupCount(const FieldDef &result);

std::unique_ptr<MemCursor> groupInto(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                     const Cursor::Predicate &where = {}, const QList<OrderTerm> &order = {});

// Orders the rows of a result by its own fields, stable (rows with equal
// keys keep their order); the pointer goes to the first row. Throws
// ErrFieldNotFound for a field the result does not have.
void orderRows(MemCursor &result, const QList<OrderTerm> &order);

// APPEND FROM of temporary results: adds every row of from that is not
// hidden as deleted to the end of to, field by field by name (without regard
// to case); a field from does not have is blank (0 for numbers). Returns the
// number of rows added.
int appendByName(MemCursor &to, const Cursor &from);

} // namespace eng
