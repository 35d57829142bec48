#pragma once
// The table-structure editor of the maintenance tools: the table's field
// list in an editable grid (name, type, width, decimals), and the change of
// a table to a new field list. The new table is built beside the old one
// and filled by field name (every record, deleted ones with their marks,
// memo texts along), and only then put in its place: a structure that
// cannot hold the data (a number too wide for a narrowed field) leaves the
// table as it was.
#include "engine/field.h"

#include <optional>

class QWidget;

namespace st {

// Shows the field list of a table (title: the table's name) and returns the
// list as the maintainer left it, or nothing when cancelled. A list the
// engine cannot make a table of (a name too long or twice, a type or width
// it does not take) is refused with the reason and the dialog stays open.
std::optional<eng::FieldList> editFieldList(const eng::FieldList &fields, const QString &title,
                                            QWidget *parent = nullptr);

// Whether two field lists make the same table (names without regard to
// case, types, widths, decimals).
bool sameStructure(const eng::FieldList &a, const eng::FieldList &b);

// Changes the table at path to fields. The table must be closed by every
// handle (it is opened exclusively here). Throws EngineError: ErrFileInUse
// when another handle holds it, ErrDataType or ErrSyntax when the fields
// or the data do not fit (the table unchanged then), ErrFileAccess when the
// files cannot be put in place.
void changeTableStructure(const QString &path, const eng::FieldList &fields);

// The structure editor as a screen opens it: the field list of the table at
// path in the dialog, the table held exclusively meanwhile (so nothing
// writes it while its structure is being changed), then, when the list was
// changed, the table changed to it. Returns whether the table changed.
// Throws EngineError as changeTableStructure does (the table unchanged), and
// ErrFileInUse when another handle holds the table.
bool editTableStructure(const QString &path, QWidget *parent = nullptr);

} // namespace st
