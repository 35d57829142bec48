#pragma once
// The grouped and ordered temporary results of the reports (SELECT ...
// [GROUP BY ...] ORDER BY ... INTO CURSOR) made from a Cursor without any
// SQL parser, beside selectInto. They read every row of the source that is
// not hidden as deleted, ignoring the source's filter and order, and keep
// the rows the predicate passes.
//
// groupInto makes one result row per distinct combination of the key
// columns (texts compare without their trailing blanks, as the engine
// compared fixed-width fields). Aggregates: Sum adds the values, Count counts
// the rows, Min and Max take the smallest and largest value (texts in CP949
// byte order, numbers by value, dates by date), One takes the value of the
// group's first row in record order. selectRows makes one result row per
// source row. Both give their rows in source order (groups in the order of
// their first row) unless an order is given; equal keys keep that order.
//
// A column that copies a source field keeps the source's values as they are
// (they are in the field's form already); computed values, sums and counts
// are brought into their result field's form.
#include "engine/cursor.h"

#include <QList>
#include <memory>
#include <vector>

namespace eng {

struct GroupColumn {
    enum class Kind { Key, Sum, Count, Min, Max, One };
    Kind kind = Kind::One;
    FieldDef field{};      // the result's field
    Cursor::KeyFn value{}; // the value of a source row (Count does without)
    bool asStored = false; // a source field's values, copied as they are
};

// One term of an order: a field of the result (else of the source, for
// selectRows), ascending unless descending. Texts in CP949 byte order
// without trailing blanks.
struct OrderTerm {
    QString field{};
    bool descending = false;
};

// Columns over source fields by name; the result field keeps the source's
// type and width (as renames). Throw ErrFieldNotFound for an unknown name.
GroupColumn groupKey(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupOne(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupMin(const Cursor &source, const QString &field, const QString &as = {});
GroupColumn groupMax(const Cursor &source, const QString &field, const QString &as = {});
// Sums into a result field of its own width (a month of loads needs more
// digits than one load).
GroupColumn groupSum(const Cursor &source, const QString &field, const FieldDef &result);
GroupColumn groupCount(const FieldDef &result);
// A computed column (a constant, a part of a field).
GroupColumn computedColumn(const FieldDef &result, Cursor::KeyFn value);

std::unique_ptr<MemCursor> groupInto(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                     const Cursor::Predicate &where = {}, const QList<OrderTerm> &order = {});
// The column kinds do not matter here: every column takes its value of the row.
std::unique_ptr<MemCursor> selectRows(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                      const Cursor::Predicate &where = {}, const QList<OrderTerm> &order = {});

// APPEND FROM of temporary results: adds every row of from that is not
// hidden as deleted (and passes where, when given) to the end of to, field by
// field by name (without regard to case); a field from does not have is
// blank (0 for numbers). Returns the number of rows added.
int appendByName(MemCursor &to, const Cursor &from, const Cursor::Predicate &where = {});

} // namespace eng
