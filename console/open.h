#pragma once
// What the console subsystem offers the other subsystem folders: the one
// header of console/ they include.
#include <QString>

namespace st {

class Station;

// print_data(which): the text slip of record 1 of a slip print buffer
// ("" SONG_PRT, "2" SONG2_PRT, "3" SONG3_PRT) to REPORT.txt and LPT1.
void printTextSlip(Station &s, const QString &which);

// A delivery temperature inside the band min to max, drawn as the console
// draws it (console/temperature_proposal.h), from the station's source.
double proposeTemperature(double min, double max);

} // namespace st
