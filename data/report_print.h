#pragma once
// How the station prints a report layout, in one place for every screen that
// prints (the report screen, the slip issue): where the output goes and what
// names the layout reads (the station's globals, then its work areas for
// alias.field).
#include "engine/expression.h"
#include "report/report.h"

#include <QString>

namespace st {

class Station;

struct PrintTarget {
    rpt::Destination destination = rpt::Destination::Printer;
    QString printer; // Printer: the installation's printer
    QString pdfPath; // Pdf: the file written
};

// Where a layout goes. preview: the preview window. Otherwise the
// installation's printer (the setting "printer" of stations.ini) or, with
// none set (the demo), a PDF in the folder of "pdf_folder" named
// "<layout>-<yyyymmdd>-<hhmmss>.pdf" by the station clock; the folder is
// made when missing, and a name already taken gets "-2", "-3", ... so no
// printout is written over. layout may carry a folder ("print\ger_SONG"):
// the file takes the name alone.
PrintTarget printTarget(const Station &s, const QString &layout, bool preview);

// The station's globals and open work areas as the names of expressions.
eng::BasicContext stationContext(Station &s);

// Prints layout (below the program folder's print folder) over rows, with
// the station's globals, to printTarget(). The whole document is made
// before anything goes out, so a missing layout or a failing expression
// prints nothing; every failure is an EngineError naming the layout.
// Returns where it went.
PrintTarget printLayout(Station &s, const QString &layout, const eng::Cursor &rows, bool preview,
                        rpt::RowSource source = rpt::RowSource::AllRows);

// The same to a target the caller chose (the slip issue names its PDF).
PrintTarget printLayoutTo(Station &s, const QString &layout, const eng::Cursor &rows, const PrintTarget &target,
                          rpt::RowSource source = rpt::RowSource::AllRows);

} // namespace st
