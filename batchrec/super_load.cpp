/*
 * Opens the tables of one plant's folder in their fixed work areas and copies the names and the
 * flag kept in ETC into the globals. The work is split into guarded steps, so a failure in one
 * does not take the later ones with it, and what the caller has to know comes back in ScreenLoad.
 * It must run before a grid is bound to these areas.
 */
#include "batchrec/super_load.h"

#include "batchrec/batch_tables.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "ui/guard.h"

namespace st::batchrec {

namespace {

// Plant 2 with PP gives SUPER2\SDBF\PP, a path relative to the station's folder.
QString sdbf(int plant, const QString &table)
{
    return QStringLiteral("SUPER%1\\SDBF\\%2").arg(plant).arg(table);
}

} // namespace

ScreenLoad loadBatchRecordScreen(Station &st, int plant, const std::function<void()> &configMissing)
{
    Globals &g = st.g();
    eng::WorkAreas &a = st.areas();
    const QString program = QStringLiteral("SUPER%1").arg(plant);
    ScreenLoad out;

    out.share = readShareConfig(st.folder(), plant);
    // The callback may be empty. Either way the load goes on with the drive and folder that the
    // result holds.
    if (!out.share.found && configMissing)
        configMissing();
    g.PSHA_D = out.share.drive;
    g.PDef_dir = out.share.folder;

    ui::guarded(program, [&] {
        openInArea(st, area::ETC, QStringLiteral("ETC"), sdbf(plant, QStringLiteral("ETC")), false);
        eng::Cursor &etc = a.area(area::ETC);
        etc.goTop();
        const QString com = etc.value(u"com_name").toText().trimmed();
        const QString sha = etc.value(u"sha_name").toText().trimmed();
        // A blank name in ETC is replaced here, so these two globals do not end up empty from a
        // blank field.
        g.PCOM_NAME = com.isEmpty() ? kDefaultComputerName : com;
        g.PSHA_NAME = sha.isEmpty() ? QStringLiteral("C") : sha;
        g.mmdes_chk = etc.value(u"mdes_chk").toNumber();
    });
    ui::guarded(program, [&] {
        openInArea(st, area::DAYHAB, QStringLiteral("DAYHAB"), sdbf(plant, QStringLiteral("DAYHAB")), false);
        openInArea(st, area::MONHAB, QStringLiteral("MONHAB"), sdbf(plant, QStringLiteral("MONHAB")), false);
        openInArea(st, area::RAND1, QStringLiteral("RAND1"), sdbf(plant, QStringLiteral("RAND")), false);
        openInArea(st, area::PP, QStringLiteral("PP"), sdbf(plant, QStringLiteral("PP")), false);
    });

    // HAB: emptied under sole use at every opening.
    const QString hab = st.path(sdbf(plant, QStringLiteral("HAB")));
    // Sole use needs the table closed first, as it may still be open from an earlier visit to the
    // screen.
    a.close(area::HAB);
    out.habEmptied = ui::guarded(program, [&] {
        eng::LocalTable &t = a.useTable(area::HAB, hab, QStringLiteral("HAB"), true);
        t.zap();
        a.close(area::HAB);
    });
    ui::guarded(program, [&] {
        // Normally HAB was closed above and is now opened for shared use. The test avoids a second
        // opening if the step above ended before its close.
        if (!a.isOpen(area::HAB))
            a.useTable(area::HAB, hab, QStringLiteral("HAB"), false);
    });

    ui::guarded(program, [&] {
        openInArea(st, area::REV, QStringLiteral("REV"), sdbf(plant, QStringLiteral("REV")), false);
        openInArea(st, area::BATCH, QStringLiteral("BATCH"), sdbf(plant, QStringLiteral("BATCH")), false);
        eng::Cursor &batch = a.area(area::BATCH);
        const int bm3 = batch.requireField(u"BM3");
        // The field's index is looked up once and captured by value, because the ordering function
        // outlives this block.
        batch.setOrder([bm3](const eng::Record &r) { return r.value(bm3); }, QStringLiteral("BM3"));
        batch.goTop();
    });
    ui::guarded(program, [&] { out.noMixes = openMixDesigns(st); });
    return out;
}

} // namespace st::batchrec
