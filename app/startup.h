#pragma once
// The start-up and shutdown sequences of both stations, in the order of the
// old entry programs, on a Station (data/station.h).
namespace st {

class Station;

// Start-up of the station's kind up to and including db_open: engine
// settings, error handler, main window, Com_Ini, (shipping) the marker file,
// the start globals, the splash, sql_연결 and db_open. False when start-up
// ended on the way (refused, or Err_chk answered No).
bool startUp(Station &s);
// Opens the station's main form (the console mirox or the status form vomu)
// under the global reference mirox.
void openMainForm(Station &s);
// Releases the splash "picture" if it is still open. The main form's own
// start closes it; a start that failed on the way closes it here.
void closeSplash(Station &s);

// The whole entry program: start-up, the main form, the event loop,
// shutdown. Returns the exit code (0 normal, ui::kAbortExitCode after
// Err_chk was answered No, Station::kRefusedExitCode when start-up was
// refused). The splash is closed on every path.
int runStation(Station &s);

// Shutdown after the event loop: closes all tables, erases the marker file,
// disconnects nhnd and nhnd1, makes the main window closable again.
void shutdown(Station &s);

} // namespace st
