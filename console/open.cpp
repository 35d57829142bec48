/*
 * Forwards to the console's own routines; the proposal asks for its temperature source afresh on
 * each call.
 */
#include "console/open.h"

#include "console/temperature_proposal.h"
#include "console/text_slip.h"

namespace st {

void printTextSlip(Station &s, const QString &which)
{
    print_data(s, which);
}

double proposeTemperature(double min, double max)
{
    return temperatureProposal(min, max, temperatureSource());
}

} // namespace st
