#pragma once
// What the console subsystem offers the other subsystem folders: the one
// header of console/ they include.
#include "engine/value.h"

#include <QList>
#include <QPair>
#include <QString>

namespace eng {
class Connection;
struct ServerStatement;
} // namespace eng

namespace ui {
class Form;
}

namespace st {

class Station;

// print_data(which): the text slip of record 1 of a slip print buffer
// ("" SONG_PRT, "2" SONG2_PRT, "3" SONG3_PRT) to REPORT.txt and LPT1.
void printTextSlip(Station &s, const QString &which);

// A new slip of the work day (values: slip field -> value, without CONO)
// whose number is drawn on the server as the console's issue draws it:
// 1 + the highest CONO of the day's slips of that kind and entity, void
// ones included. One unit of work: on PostgreSQL the slip table locked
// first, the INSERT, then the statements after (recounts); a number
// another station took meanwhile is drawn again once. Returns the number
// stored; a failure is thrown after the rollback.
int storeNumberedSlip(eng::Connection &c, const QList<QPair<QString, eng::Value>> &values, const QString &workDay,
                      double hon, const QString &entity, const QList<eng::ServerStatement> &after);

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
