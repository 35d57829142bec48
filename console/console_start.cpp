/*
 * Two runs of assignments on the station's shared Globals, with no other state and no result.
 * consoleLoad must come first: it creates _lastkey_chk, which consoleStartGlobals then only
 * assigns. Both set prt_chk and form_name to the same values, so the second run leaves those two
 * as they were.
 */
#include "console/console_start.h"

#include "engine/dates.h"

namespace st {

void consoleLoad(Globals &g, ui::Form *console, QDate today)
{
    g.bp1_sele = 1.0;
    g.bp2_sele = 0.0;
    g.bp1_on = 0.0;
    g.bp2_on = 0.0;
    g.batch_count1 = 0.0;
    g.batch_count2 = 0.0;
    g.binsong1 = false;
    g.binsong2 = false;
    g.pbsangsan = eng::Value(false);
    g.pbsangsan2 = false;
    g.송장인쇄 = 1.0;
    g.prt_flag = 0.0;
    g.prt_flag2 = 0.0;
    g.다음차1 = 0.0;
    g.다음차2 = 0.0;
    for (Global<Num> *mode : {&g.임의발행, &g.수정발행, &g.회차발행, &g.재발행, &g.삭제복구, &g.송장입력수정})
        *mode = 0.0;
    g.head = 0.0;
    g.head1 = 0.0;
    g.isediting = false;
    for (Global<Num> *row : {&g.car_RECNO, &g.ger_recno, &g.hyu_recno, &g.b_recno})
        row->create(1.0);
    g._lastkey_chk.create(false);
    g.TEMP.create();
    g.RETVAL.create();
    g.prt_chk = 1.0;
    g.form_name = console;
    // One text feeds both globals, so the log name and lcymd agree on the day: 240305 gives
    // SEDBF\SE240305.TXT.
    const QString ymd = eng::yymmdd(today);
    g.lcymd.create(ymd);
    g.lcsefname.create(QStringLiteral("SEDBF\\SE") + ymd + QStringLiteral(".TXT"));
}

void consoleStartGlobals(Globals &g, ui::Form *console)
{
    g.iSelectedPlanCode.create(0.0);
    g.prt_chk = 1.0;
    g.EXE_CNT.create(1.0);
    g.HOGI.create(QStringLiteral("1"));
    g.MMSX_org.create(QStringLiteral("1"));
    g.HHON.create(1.0);
    g.form_name = console;
    g._lastkey_chk = false;
    g.super2_name.create();
    g.da.create();
}

} // namespace st
