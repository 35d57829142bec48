/*
 * Binds each slot of the set to the console's own routine, fetching the temperature source anew on
 * every proposal.
 */
#include "console/plant1_slips.h"

#include "console/print1_form.h"
#include "console/temperature_proposal.h"

namespace st {

Plant1Slips plant1Slips()
{
    Plant1Slips p;
    p.song_prt = [](Station &s) { return song_prt(s); };
    p.print1 = [](Station &s, int row) { openPrint1(s, row); };
    p.temperature = [](double min, double max) { return temperatureProposal(min, max, temperatureSource()); };
    return p;
}

} // namespace st
