#pragma once
// The layout as a table: one record per report object, in the columns that
// layout.h documents. These functions work on any Cursor, so the same code
// reads and writes the layout table print\NAME.frx and in-memory copies.
#include "engine/cursor.h"
#include "report/layout.h"

namespace rpt {

// The columns of a layout table, in stored order.
eng::FieldList layoutTableFields();

// Appends one record per object, in the layout's order, to table (which has
// the layout columns; extra columns stay blank).
void writeLayoutRecords(const Layout &layout, eng::Cursor &table);

// Reads every record that is not marked deleted, in record order. OBJTYPE
// and EXPR are required; other missing columns give their defaults. Throws
// EngineError(ErrReport) naming the layout and record for an unknown object
// type or band, ErrFieldNotFound for a missing required column.
Layout readLayoutRecords(const eng::Cursor &table, const QString &name);

} // namespace rpt
