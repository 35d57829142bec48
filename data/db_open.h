#pragma once
namespace st {
class Station;
// Connects both data sources and opens the container (the program ends at
// once when the shipping database cannot be reached; a missing sales
// database is only reported).
void sql_연결(Station &s);
// Opens every shared table and view in its fixed work area, each row under
// its own guard, then copies the slip-list table and empties ondo.
void db_open(Station &s);
} // namespace st
