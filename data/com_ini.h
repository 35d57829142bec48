#pragma once
namespace st {
class Station;
// Reads the station configuration file and the first row of MADBF\etc.dbf
// into the globals, once at start-up.
void Com_Ini(Station &s);
} // namespace st
