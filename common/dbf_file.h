#pragma once
// dbf_file: the status station's start values of the day-file names and the
// slip folder, as one step (the status station's start runs it; no other
// module does). A name the running station does not create is assigned as
// a value of the caller's own: in the shipping station o_date and lcymd
// stay invisible by name. The old engine's menu bar had to be hidden here;
// this platform has none.
namespace st {

class Station;

// prt_chk 1, path_sodbf "SODBF\", o_date today, panno "1", lcymd today as
// yymmdd, lcyjfname "YE" + lcymd + ".DBF", lcsjfname "SO" + lcymd + ".DBF";
// today of the station clock.
void dbf_file(Station &s);

} // namespace st
