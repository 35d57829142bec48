#pragma once
// selectInto: the named temporary result sets (검색, Ger_Search, Last_song)
// made from a Cursor without any SQL parser. It reads every row of the source
// that is not hidden as deleted, ignoring the source's filter and order and
// leaving its pointer alone, keeps the rows the predicate passes, sorts them
// by the order key (stable; equal keys keep record order) and copies the
// columns into a new MemCursor.
#include "engine/cursor.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace eng {

class WorkAreas;

// A computed column: its field (name, type, width) and how to get its value.
struct SelectColumn {
    FieldDef field;
    Cursor::KeyFn value;
};

// Columns by source field name; "name AS other" renames; "*" or an empty
// list takes every field. Throws ErrFieldNotFound for an unknown name.
std::vector<SelectColumn> selectColumns(const Cursor &source, const QStringList &columns);

std::unique_ptr<MemCursor> selectInto(const QString &name, const Cursor &source, const std::vector<SelectColumn> &columns,
                                      const Cursor::Predicate &where = {}, const Cursor::KeyFn &order = {},
                                      bool descending = false);
std::unique_ptr<MemCursor> selectInto(const QString &name, const Cursor &source, const QStringList &columns,
                                      const Cursor::Predicate &where = {}, const Cursor::KeyFn &order = {},
                                      bool descending = false);

// The same, opened in the station's work areas under the name as alias: a
// result of the same name is replaced in its own area, otherwise the next
// free area is used. The result's area becomes the selected one (as the
// engine's SELECT ... INTO CURSOR left it). Returns the result.
MemCursor &selectInto(WorkAreas &areas, const QString &name, const Cursor &source, const QStringList &columns,
                      const Cursor::Predicate &where = {}, const Cursor::KeyFn &order = {}, bool descending = false);

} // namespace eng
