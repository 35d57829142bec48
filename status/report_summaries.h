#pragma once
// The summaries of the report screen, without a window: from the rows of the
// three range views, the selectors and the range to the rows of myResult4.
//
// Terms: a counted slip has a status other than 1 and 5; in range means
// dated from start to end, both included; the entity-and-product condition
// is 법인구분_swhere 2 of company_jong and jepum_jong (water-truck runs never
// pass through it). The water-truck rows (tmp_Wator) are the runs in range
// whose status is neither 1 nor 5: they add a support run (물차수 1) to
// their schedule's customer, site and mix and nothing to loads or trips.
#include "engine/cursor.h"
#include "status/summary_terms.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace st {

// What the screen knows of a summary: its button, its number (prt_chk), the
// finame its button sets (also the row of its approval boxes), the layout
// printed, finame after printing, the grid's title and columns.
struct SummaryColumn {
    QString header;
    QString field;
    // The cell's input mask and, for a number, its picture ("99,999.99").
    QString mask{};
    // The header's background (invalid: the grid's own).
    QColor headerColor{};
    // A date shown as mm.dd (the last five characters of yyyy.mm.dd).
    bool monthDay = false;
};

struct SummaryDef {
    int number = 0;
    QString button;     // "Command1"
    QString caption;    // "거래처별(A4)"
    QString finame;     // "ger_SONG"
    QString layout;     // "ger_SONG" (below PRINT\)
    QString afterPrint; // finame once printed
    QString title;      // Label1
    QList<SummaryColumn> columns;
    // The chart the summary draws (status/report_charts.h).
    enum class Chart { None, Mixes, Trucks };
    Chart chart = Chart::None;
};

// The ten summaries in the order of their buttons.
const QList<SummaryDef> &summaryDefs();
// nullptr for another number.
const SummaryDef *summaryDef(int number);

// Temp\tmp_Wator: one row per run of runs in range (status neither 1 nor
// 5): date, Time, mgGubun, cono 9999, Code, sCode, saho, hCode, hyun, bCode,
// bhap, cno, name, 출하량 0, 물차수 1.
std::unique_ptr<eng::MemCursor> waterTruckRows(const eng::Cursor &runs, QDate start, QDate end);

// Any of the ten summaries into the rows of myResult4 (the truck summaries
// 5, 8 and 9 come from status/truck_summaries.h). Throws
// EngineError(ErrInternal) for another number.
std::unique_ptr<eng::MemCursor> buildSummary(int number, const SummaryInput &in);

// CNT1_TOTAL of summary 3: the counted slips in range, of every entity and
// product kind.
double countedSlipsInRange(const SummaryInput &in);

// Summary 7's LUBE_TOTAL and GA_TOTAL: the planned tons of every schedule
// row, and of those whose customer code begins with "2".
struct PlannedTotals {
    double lube = 0;
    double ga = 0;
};
PlannedTotals plannedTotals(const eng::Cursor &schedules);

} // namespace st
