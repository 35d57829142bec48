#pragma once
// The station's globals, as one table: for each its element type and its
// start in the shipping and in the status station.
//   NO      the station does not create it
//   F       created, false until set
//   V(x)    created with the start value x
//   TODAY_T today as yyyy.mm.dd text     TODAY_D today as a date
//   ARR(n)  an array of n elements, all false
//   DIGITS  the ten texts "0" to "9"
// Globals that start-up computes later (configuration, connections,
// db_open) are created false here and filled by their step.
#include "data/global.h"

#include <functional>

namespace st {

// clang-format off
#define TAVO_GLOBALS(X) \
    X(Txt, yydate,        TODAY_T, TODAY_T) \
    X(Txt, lcymd,         NO,      F) \
    X(Txt, lcyjfname,     F,       F) \
    X(Txt, lcsjfname,     F,       F) \
    X(Txt, lcsefname,     NO,      NO) \
    X(Day, s_date,        TODAY_D, TODAY_D) \
    X(Day, e_date,        TODAY_D, TODAY_D) \
    X(Day, start_date1,   TODAY_D, TODAY_D) \
    X(Day, end_date1,     TODAY_D, TODAY_D) \
    X(Txt, start_date,    F, F) \
    X(Txt, end_date,      F, F) \
    X(Num, yy1, F, F) X(Num, mm1, F, F) X(Num, dd1, F, F) \
    X(Num, yy2, F, F) X(Num, mm2, F, F) X(Num, dd2, F, F) \
    X(Day, o_date,        NO, TODAY_D) \
    X(Any, lcyy, F, F) X(Any, o_sel, F, NO) X(Num, po_total, F, F) \
    X(Any, tot_ye, F, NO) X(Any, tot_ch, F, NO) X(Any, tot_jan, F, NO) \
    X(Any, last_date,     NO, F) \
    /* configuration (Com_Ini) */ \
    X(Num, lpt, F, F) X(Txt, drv, F, F) X(Txt, bpan, F, F) X(Txt, ram_d, F, F) \
    X(Num, company, F, F) X(Txt, ch_vomu, F, F) X(Txt, as_re, F, F) X(Txt, sha_d, F, F) \
    X(Num, t_majin, F, F) X(Txt, def_dir, F, F) X(Txt, nname_tel, F, F) X(Txt, eedit1, F, F) \
    X(Txt, yyejung, F, F) X(Txt, ddong, F, F) X(Txt, ffdrv_name, F, F) X(Txt, ssdrv_name, F, F) \
    X(Txt, ff_dir, F, F) X(Txt, ss_dir, F, F) X(Txt, ccom_name, F, F) X(Txt, ssha_name, F, F) \
    X(Txt, prt_use, F, F) \
    X(Txt, com1_use, F, NO) X(Txt, com2_use, F, NO) X(Txt, com3_use, F, NO) X(Txt, com4_use, F, NO) \
    X(Txt, com1_port, F, F) X(Txt, com1_speed, F, F) X(Txt, com1_chk, F, F) X(Txt, com1_data, F, F) X(Txt, com1_stop, F, F) \
    X(Txt, com2_port, F, F) X(Txt, com2_speed, F, F) X(Txt, com2_chk, F, F) X(Txt, com2_data, F, F) X(Txt, com2_stop, F, F) \
    X(Txt, com3_port, F, NO) X(Txt, com3_speed, F, NO) X(Txt, com3_chk, F, NO) X(Txt, com3_data, F, NO) X(Txt, com3_stop, F, NO) \
    X(Txt, com4_port, F, NO) X(Txt, com4_speed, F, NO) X(Txt, com4_chk, F, NO) X(Txt, com4_data, F, NO) X(Txt, com4_stop, F, NO) \
    X(Num, minondo, F, NO) X(Num, maxondo, F, NO) X(Num, iniweight, F, NO) \
    X(Txt, id_chk,        NO, F) \
    X(Txt, p_dir,         NO, F) \
    X(Any, def_drv, F, F) X(Any, sec_drv, F, F) \
    /* connections */ \
    X(Num, nhnd, F, F) X(Num, nhnd1, F, F) X(Num, nhndtruck, F, F) \
    /* filters */ \
    X(Num, company_jong,  V(1.0), V(1.0)) \
    X(Num, jepum_jong,    V(1.0), V(4.0)) \
    X(Txt, swherecustcode, F, F) \
    /* form references */ \
    X(Ref, mirox, F, F) X(Ref, picture, F, F) X(Ref, vomu, NO, F) \
    X(Ref, form_chk, F, F) X(Ref, form_name, F, F) X(Ref, ed_name, F, F) \
    X(Ref, OVOMU_name, F, F) X(Ref, lsong_name, F, F) X(Ref, rview_name, F, F) \
    X(Ref, super_name, F, F) X(Ref, ssong_name, F, F) X(Ref, ger_name, F, NO) \
    X(Ref, sujung_name, F, NO) X(Ref, cdis_name, F, NO) X(Ref, ochul1_name, F, NO) X(Ref, yyes, F, NO) \
    /* picker hand-over and list marks */ \
    X(Num, head, V(0.0), V(0.0)) X(Txt, look_code, V(QString()), V(QString())) X(Log, isediting, V(false), V(false)) \
    X(Num, input_chk, V(0.0), V(0.0)) X(Any, dbf_chk0, F, F) X(Num, now_recno, F, F) X(Any, no_recno, F, F) \
    X(Txt, old_colm, F, F) X(Any, combo1, F, F) X(Any, kks, F, F) X(Num, chk_count, F, V(0.0)) \
    X(Num, head1, F, NO) X(Num, now_recno1, F, NO) \
    /* pickers: pick scratch, the site list's customer (the remembered rows
       car_RECNO, ger_recno, hyu_recno, b_recno come with the main forms' Load) */ \
    X(Txt, GGERAE, F, F) X(Txt, HHONHWA, F, F) X(Txt, hhno, F, F) X(Txt, rRemk, F, F) \
    X(Txt, jiwon_chk, F, F) X(Txt, sFor_GerCode, V(QString()), V(QString())) \
    /* current schedule and slip */ \
    X(Num, ccode, F, F) X(Num, recpos, F, F) X(Num, grid3_rec, F, F) \
    X(Num, so_pos, F, F) X(Num, ccono, F, F) \
    X(Num, yyecode, F, NO) X(Any, ccno, F, NO) X(Any, now_cono, F, NO) X(Any, cono_now, F, NO) \
    /* plant queue */ \
    X(Num, ip_pos, F, F) X(Txt, panno, F, V(QStringLiteral("1"))) X(Num, bp1_on, F, V(0.0)) \
    X(Any, pbsangsan, V(false), V(0.0)) X(Num, binsong, V(0.0), F) X(Log, binsong1, F, F) X(Log, binsong2, F, F) \
    X(Arr, bpdata1, ARR(24), ARR(24)) X(Arr, bpdata2, ARR(24), ARR(24)) \
    X(Arr, sj1_prt, ARR(13), ARR(6)) X(Arr, sj2_prt, ARR(13), ARR(6)) \
    X(Num, ip_pos2, F, NO) X(Num, bp2_on, F, NO) X(Num, bp1_sele, F, NO) X(Num, bp2_sele, F, NO) \
    X(Num, batch_count1, F, NO) X(Num, batch_count2, F, NO) X(Log, pbsangsan2, V(false), NO) \
    X(Num, prt_flag, F, NO) X(Num, prt_flag2, F, NO) X(Num, 다음차1, F, NO) X(Num, 다음차2, F, NO) \
    X(Any, ttime1, F, NO) X(Any, ttime2, F, NO) X(Num, 입력수정, V(0.0), NO) X(Arr, 송장1, ARR(20), NO) \
    X(Any, 지정, F, NO) X(Any, flag, F, NO) X(Txt, com_data, V(QString()), NO) X(Num, cancel_flag, V(0.0), NO) \
    X(Log, _carchk, V(false), NO) \
    X(Any, moltal1, F, V(0.0)) X(Any, moltal_ip, F, V(0.0)) X(Any, moltal, NO, V(0.0)) \
    /* slip-dialog modes and print switches */ \
    X(Num, 회차발행, F, V(0.0)) X(Num, 재발행, F, V(0.0)) X(Num, 삭제복구, F, V(0.0)) \
    X(Num, 임의발행, F, V(0.0)) X(Num, 수정발행, F, V(0.0)) X(Num, 송장입력수정, F, V(0.0)) \
    X(Num, 송장인쇄, F, V(1.0)) X(Num, prt_chk, F, V(1.0)) \
    X(Num, work, V(1.0), V(0.0)) \
    /* schedule-entry scratch */ \
    X(Any, ffly, F, F) X(Any, sslag, F, F) X(Any, ssc, F, F) X(Any, ssilc, F, F) \
    X(Any, ssno, F, F) X(Any, ggno, F, F) X(Any, ccel, F, F) \
    X(Arr, amsx, F, DIGITS) \
    /* schedule-entry panel yej_input: the order-pick values it declares */ \
    X(Txt, ii_scode, F, F) X(Day, ii_date, F, F) X(Num, ii_seq, F, F) \
    X(Txt, ttasul_cd, F, F) X(Txt, ttasul_nm, F, F) \
    /* report titles, approval boxes, report totals */ \
    X(Txt, tform7, F, F) X(Txt, tform8, V(QStringLiteral("A4 (210 X 297)")), V(QStringLiteral("A4 (210 X 297)"))) \
    X(Any, 결재11, F, F) X(Any, 결재21, F, F) X(Any, 결재22, F, F) \
    X(Any, 결재31, F, F) X(Any, 결재32, F, F) X(Any, 결재33, F, F) \
    X(Any, 결재41, F, F) X(Any, 결재42, F, F) X(Any, 결재43, F, F) X(Any, 결재44, F, F) \
    X(Any, 결재51, F, F) X(Any, 결재52, F, F) X(Any, 결재53, F, F) X(Any, 결재54, F, F) X(Any, 결재55, F, F) \
    X(Any, 결재61, F, F) X(Any, 결재62, F, F) X(Any, 결재63, F, F) X(Any, 결재64, F, F) X(Any, 결재65, F, F) X(Any, 결재66, F, F) \
    X(Any, 결재71, F, F) X(Any, 결재72, F, F) X(Any, 결재73, F, F) X(Any, 결재74, F, F) X(Any, 결재75, F, F) X(Any, 결재76, F, F) X(Any, 결재77, F, F) \
    X(Num, 결재칸수, F, F) X(Txt, finame, F, F) \
    X(Num, cnt1_total, F, F) X(Num, lube_total, F, F) X(Num, ga_total, F, F) \
    X(Ref, read_day, NO, F) \
    /* report screen rview: range figures and weekdays of the load, truck trips (LCYY, PO_TOTAL above) */ \
    X(Num, TMG1, F, F) X(Num, TMG2, F, F) X(Txt, D_요일, F, F) X(Txt, D_요일1, F, F) \
    X(Any, SDATE, F, F) X(Num, 총회전수, F, F) \
    /* recycled-asphalt marks of HOCHING, set by db_open */ \
    X(Txt, sMixOld, F, F) X(Txt, sMixNew, F, F) X(Txt, sMixRecycle, F, F) X(Txt, sRecycleQty, F, F) \
    X(Txt, path_sodbf, F, V(QStringLiteral("SODBF\\"))) \
    /* declared by the main forms' Load: the console's (shipping, console/console_start.h) and vomu's (status) */ \
    X(Log, _lastkey_chk, NO, V(false)) \
    X(Num, car_RECNO, NO, F) X(Num, ger_recno, NO, F) X(Num, hyu_recno, NO, F) X(Num, b_recno, NO, F) \
    X(Txt, HOGI, NO, V(QStringLiteral("1"))) X(Txt, MMSX_org, NO, V(QStringLiteral("1"))) X(Num, HHON, NO, V(0.0)) \
    X(Ref, super2_name, NO, F) X(Any, da, NO, F) \
    /* ---- the console's Load and start (console/console_start.h creates them; lcymd, lcsefname above) ---- */ \
    X(Any, TEMP, NO, NO) X(Any, RETVAL, NO, NO) \
    X(Num, iSelectedPlanCode, NO, NO) X(Num, EXE_CNT, NO, NO) \
    /* ---- end of the console's block ---- */ \
    /* batch-record printouts (subsystem 7): the printout name, the \
       shipping PC's share, the import's switches and its view parameter */ \
    X(Txt, REDAY, NO, F) X(Txt, PSHA_D, NO, F) X(Txt, PDef_dir, NO, F) \
    X(Txt, PCOM_NAME, NO, F) X(Txt, PSHA_NAME, NO, F) X(Num, mmdes_chk, NO, F) \
    X(Num, SIL, NO, F) X(Day, ddate, NO, F) \
    /* water-truck runs: the run lists' current row and the list o_chul \
       opened from the slip list */ \
    X(Num, WA_RECNO, F, F) X(Ref, O_chul, F, F) \
    /* maintenance tools (edit0, DBF_확인, FRX_확인): the report tool's \
       first-activation flag and the table tool's positioning scratch */ \
    X(Log, message_chk, F, NO) X(Num, _imsi_value, F, NO) \
    /* past-day review o_chul1: created by its Load (current rows of the slip \
       list and the truck summary, the summary's drag origin, its member name) */ \
    X(Num, GRID1_REC, NO, NO) X(Num, GRID2_REC, NO, NO) X(Num, _oldXpoint, NO, NO) \
    X(Num, _oldYpoint, NO, NO) X(Txt, _name, NO, NO) \
    /* truck standby panels: the standby list's current row, declared by their host for the run */ \
    X(Num, NO1_RECNO, F, F)
// clang-format on

struct Globals {
#define TAVO_DECLARE_GLOBAL(type, name, ship, stat) Global<type> name{#name};
    TAVO_GLOBALS(TAVO_DECLARE_GLOBAL)
#undef TAVO_DECLARE_GLOBAL

    // Creates this station's globals with their start values; today is the
    // station's start-up day.
    Globals(StationKind station, QDate today);
    Globals(const Globals &) = delete;
    Globals &operator=(const Globals &) = delete;

    StationKind station() const { return m_station; }

    // A global by name, without regard to case; nullptr when the station
    // does not create it.
    GlobalBase *find(QStringView name) const;
    // Its value for expressions and view parameters. Throws
    // ErrVariableNotFound for a name this station does not create.
    eng::Value lookup(QStringView name) const;
    // Every global that exists now, in table order (a main form's Load may
    // create more later).
    QList<GlobalBase *> all() const;

private:
    StationKind m_station;
    QList<GlobalBase *> m_all;
};

} // namespace st
