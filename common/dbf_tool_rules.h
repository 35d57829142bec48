#pragma once
// What the table tool DBF_확인 decides without a window: its grid's column
// widths, the width notice, the sort keys and the position list myResult1,
// the insert at a position, the copy checks. The form (common/dbf_tool.h)
// calls these on the table in work area 62.
#include "engine/cursor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace st {

// The grid's width of a field's column in pixels: w = 10 for a date field,
// else the field's width; 7 * (w + 1) + 3 when w is at least the name's
// length (CP949 bytes), else 7 * length + 3.
int toolColumnWidth(const eng::FieldDef &f);

// The grid's right-click notice: one line per column, the field name padded
// with "_" to ten characters, ":", the width right-aligned in three.
QString columnWidthNotice(const QList<QPair<QString, int>> &columns);

// The sort of up to three fields (names in list order; "(NONE)" and empty
// names are left out by the caller).
//
// The grid's order key (the index idx\A_IDX): each field's key joined in
// list order, a number as its ten-character whole-number text (STR(n, 10)),
// a date as yyyymmdd, a logical as T or F, a memo as nothing, a text as
// stored. A single field that is no number keys by its own value.
eng::Cursor::KeyFn toolSortKey(const eng::Cursor &table, const QStringList &fields);
// The key's text of one record, as the index stores it.
QString toolSortKeyText(const eng::Record &r, const QStringList &fields);

// Writes the index table of the sort (idx\A_IDX): one row per visible
// record of ordered in its current order, its record number RECNO and its
// key text KEY.
void writeSortIndex(const QString &path, const eng::Cursor &ordered, const QStringList &fields);

// myResult1: the record numbers of the visible records, ordered by the
// fields' own values in list order (numbers by value), ties in record
// order; no fields: stored order.
std::vector<int> positionList(const eng::Cursor &table, const QStringList &fields);
// The row (1-based) of a record number in the position list; 0 when absent.
int positionOf(const std::vector<int> &list, int recno);

// "사이추가": appends a blank record, moves the records from p on one place
// down (every field, memo fields included, and the deletion mark) and
// leaves record p blank. p is clamped into 1 .. the records before the
// append (a position outside would copy from record 0); on an empty table
// it is a plain append. Returns the record number that is blank now (the
// pointer stands on it).
int insertBlankAt(eng::Cursor &table, int p);

// Whether two paths name the same table file (resolved, links followed,
// compared without regard to case, as the stations name their files): a
// copy onto itself is refused.
bool sameTableFile(const QString &a, const QString &b);

} // namespace st
