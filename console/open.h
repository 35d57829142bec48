#pragma once
// What the console subsystem offers the other subsystem folders: the one
// header of console/ they include.
#include <QString>

namespace ui {
class Form;
}

namespace st {

class Station;

// print_data(which): the text slip of record 1 of a slip print buffer
// ("" SONG_PRT, "2" SONG2_PRT, "3" SONG3_PRT) to REPORT.txt and LPT1.
void printTextSlip(Station &s, const QString &which);

// A delivery temperature inside the band min to max, drawn as the console
// draws it (console/temperature_proposal.h), from the station's source.
double proposeTemperature(double min, double max);

// The truck of a slip correction (the older slip managers): the trucks of
// im_car whose trimmed number ends in the trimmed typed text. One is
// taken; none and four characters: the text itself with no driver;
// otherwise (empty text, none and not four characters, several) the truck
// picker opens as a bare pick (HEAD 10, FORM_chk = owner, not editing,
// LOOK_CODE the text, on the first match) that writes nowhere, and its
// result gives the truck (characters 1-4) and the driver (from the 13th).
struct SlipTruck {
    bool chosen = false; // false: the picker was left without a pick
    QString cno;
    QString name;
};
SlipTruck slipTruck(Station &s, const QString &typed, ui::Form *owner);

} // namespace st
