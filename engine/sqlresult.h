#pragma once
// Temporary results from a bound SQL statement on a connection, as named
// cursors (local, not sent back anywhere). Without a field list the fields
// follow the result: texts C as wide as the widest value (M beyond 254
// bytes), numbers N 20 with the decimals the values carry (at most 6).
// NULL is the field's empty value.
#include "engine/connection.h"
#include "engine/cursor.h"

#include <memory>

namespace eng {

// sql uses positional '?' markers bound to params (parseNamedSql() turns
// named markers into them).
std::unique_ptr<MemCursor> selectToCursor(Connection &c, const QString &name, const QString &sql,
                                          const SqlParams &params = {}, const FieldList &fields = {});

} // namespace eng
