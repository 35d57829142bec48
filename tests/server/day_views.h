#pragma once
// The work day's slip and schedule views (송장, 예정) on the tests' server,
// their parameters a station's globals, opened and filtered by its company
// as the main forms hold them.
#include "server/serverfixture.h"

#include "common/entity_filter.h"
#include "data/globals.h"
#include "engine/viewcursor.h"

namespace tst {

struct DayViews {
    DayViews(eng::Connection &c, st::Globals &g)
        : song(container().requireView(QStringLiteral("송장")), c, resolver(g))
        , yejung(container().requireView(QStringLiteral("예정")), c, resolver(g))
    {
        song.open();
        yejung.open();
        st::법인_filter(song, g);
        st::법인_filter(yejung, g);
    }
    static eng::ParamResolver resolver(st::Globals &g)
    {
        return [&g](const QString &name) { return g.lookup(name); };
    }
    eng::ViewCursor song, yejung;
};

} // namespace tst
