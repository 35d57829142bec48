#pragma once
// Corporate-entity and product filters: which firm's schedules, slips and
// orders a station sees (company_jong 1 곰달, 2 푸실, 3 both) and which
// product kinds (jepum_jong) ride along in the condition text.
#include "data/globals.h"

namespace eng {
class Cursor;
class Record;
}

namespace st {

// True when a row's entity code belongs to the chosen company: company 1
// takes "001" and an empty code, company 2 "002", anything else every row.
bool entityMatches(double companyJong, const QString &entityCode);

// The product condition of jepum_jong: 1, 2, 3 select kinds 0, 1, 2; any
// other value kinds 0 to 2.
bool productMatches(double jepumJong, double hon);

// 법인_filter: sets the filter of the record set by company_jong (1 and 2
// filter, 3 removes any filter, any other value leaves the filter alone).
// The filter stays through re-queries.
void 법인_filter(eng::Cursor &c, const Globals &g);

// 법인구분_swhere(gub): builds swherecustcode, the condition text that
// queries splice in after " .and. ". gub 1 and 3 append the entity part to
// the text already there, 2 and 4 replace it; 1 and 2 add the product part.
void 법인구분_swhere(Globals &g, int gub);

// The row predicate equal to the part that 법인구분_swhere(gub) builds (for
// gub 1 and 3 the appended part alone), evaluated in code.
bool swhereMatches(const Globals &g, int gub, const eng::Record &r);
// The same rule for the selectors' values and a row's entity code and
// product kind (code that reads many rows finds the fields once).
bool swhereMatches(double companyJong, double jepumJong, int gub, const QString &entityCode, double hon);

// 법인_replace: stamps the chosen entity on the current row (1 "001",
// 2 "002", otherwise unchanged).
void 법인_replace(eng::Cursor &c, const Globals &g);

// begin(v_name): the pickers' and schedule entry's save hook. Changed rows
// reach the server through the views' own row buffering, so it does nothing.
inline void begin(const QString &v_name) { Q_UNUSED(v_name) }

} // namespace st
