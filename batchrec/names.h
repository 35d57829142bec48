#pragma once
// Where a plant's batch-record files lie: the plant folder SUPER1 or SUPER2
// below the program folder, and the day's names from START_DATE (yyyy.mm.dd):
// "DA" + yymmdd + ".DBF" (the day file), "RE" + yymmdd + ".TXT" (the
// printout) and its PDF, "DS" + yymmdd + ".DBF" (plant 2's production day).
// All paths are Windows paths below the program folder, as the station
// resolves them.
#include <QDate>
#include <QString>

namespace st::batchrec {

// "1" or "2" (HOGI) as 1 or 2; 0 for anything else.
int plantNumber(const QString &hogi);

struct PlantPaths {
    int plant = 1;
    QDate day;       // the batch day
    QString stamp;   // yymmdd
    QString folder;  // SUPER1
    QString table(const QString &name) const; // SUPER1\SDBF\<name>
    QString dayFile() const;                  // SUPER1\DATA\DA<yymmdd>.DBF
    QString dayTemplate() const;              // SUPER1\DATA\SUP_SONG.DBF
    QString printoutName() const;             // RE<yymmdd>.TXT (REDAY)
    QString printout() const;                 // SUPER1\DATA\RE<yymmdd>.TXT
    QString pdf() const;                      // SUPER1\DATA\RE<yymmdd>.PDF
    QString productionDay() const;            // SUPER2\PDATA\DS<yymmdd>.DBF
    QString productionTemplate() const;       // SUPER2\PDATA\DS000000.dbf
};

// The paths of plant (1 or 2) for the day START_DATE. An empty or invalid
// day (the names would carry blanks or another day) is refused with
// EngineError(ErrDataType) naming it; so is a plant other than 1 and 2.
PlantPaths plantPaths(int plant, const QString &startDate);

} // namespace st::batchrec
