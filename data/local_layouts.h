#pragma once
// The layouts of the station's own dBase tables in its program folder, in
// one place: the installation, the demo folder and the tests create them from
// here. Text widths count CP949 bytes.
//
//   table                  rows as installed   layout
//   MADBF\etc.dbf          1                  etcFields()       settings read by Com_Ini
//   MADBF\ch_ip1, ch_ip2   12 blank           queueFields()     production queues (console/production_queue.h)
//   MADBF\HOCHING          1                  hochingFields()   shipper, remark, recycled marks, text-slip materials
//   MADBF\ondo             0                  ondoFields()      temperature readings, emptied at every start
//   SODBF\SONG_PRT         1 blank            songPrtFields()   plant-1 slip print buffer
//   SODBF\SONG2_PRT        1 blank            song2PrtFields()  plant-2 slip print buffer
//   SODBF\SONG3_PRT        1 blank            song3PrtFields()  hand-made / corrected / reissued slips
//   SEDBF\IM_SONG.DBF      0                  imSongFields()    template of SODBF\IM_SONG.DBF (copied at start)
//   DAT\FNAME              0                  dayListFields()   day list of the start-date box (common/day_list.h)
//   TDBF\SEO               0                  seoFields()       approval boxes per report layout
//   TEST\MAKE_SQL          0                  makeSqlFields()   generated insert programs (make_sql1)
//   TDBF\DRIVE             0                  driveFields()     network shares of drive_연결
//   GRDBF\GRAPH1, GRAPH2    1                  graphFields()     the report screen's truck and mix charts
//
//   SUPER<p>\SDBF\...     see below         batch-record tables of plant p (subsystem 7)
//
// The slip record (server table SONGJANG, view 송장) is slipFields(); the
// print buffers and IM_SONG take its names and widths, so a slip row copies
// into them field by field by name.
#include "engine/field.h"

#include <QList>
#include <QPair>
#include <QString>

namespace st {

// Columns of the slip record in the view's column order (SONGJANG). The
// last, ISSUE_KEY, is the key of the console's issue that wrote the row
// (console/issue_journal.h); the local copies of slips (SONG3_PRT,
// IM_SONG) and the plant-2 insert do not carry it: slipTextFields().
constexpr int kIssueKeyWidth = 36;
eng::FieldList slipFields();
eng::FieldList slipTextFields();

// MADBF\etc.dbf: name_tel, edit1, yejung, dong, prt_ini, mminon, mmaxon,
// miniwei (numbers as text), fdrv_name, sdrv_name, f_dir, s_dir, com_name,
// sha_name.
eng::FieldList etcFields();

// MADBF\HOCHING: 출하자 (copied to the slips' CHULMAN, same width), 비고1,
// the recycled-asphalt marks MixOld, MixNew, RecycleQty, MixRecycle (the
// widths of the slip's MIXOLD ... columns), the batch counts bcount1 and
// bcount2 (carried, read by no module), and the text-slip material texts
// 시멘c, 골재c, 잔골c, 혼화c, 기타.
eng::FieldList hochingFields();

// MADBF\ch_ip1 and ch_ip2, the production queues: twelve rows, rows 1 to
// 10 usable order slots (record number = slot; code 0 = free).
constexpr int kQueueRows = 12;
constexpr int kQueueSlots = 10;
eng::FieldList queueFields();

// MADBF\ondo: no (reading number), ondo (reading in °C; two sensor bytes
// give at most 4335), aver (running average).
eng::FieldList ondoFields();

// SODBF\SONG_PRT: the slip fields the plant-1 issue fills, plus f_carno
// (previous truck), carnum (truck's REM), chulman and the four recycled marks.
eng::FieldList songPrtFields();

// SODBF\SONG2_PRT: the plant-2 buffer (adds chkman; no tare, temperature,
// shipper or marks).
eng::FieldList song2PrtFields();

// SODBF\SONG3_PRT: every slip field plus the print-only F_CARNO and CARNUM.
eng::FieldList song3PrtFields();

// SEDBF\IM_SONG.DBF (and SODBF\IM_SONG.DBF): the columns of the slip record.
eng::FieldList imSongFields();

// ---- day list of the date-range boxes (common/day_list.h)
// DAT\FNAME: one text field FNAME, a slip day file's name while the list
// is built, then its day as 20yy/mm/dd. Wide enough for the names a folder
// listing gives (longer names are cut; only characters 3 to 8 are read).
constexpr int kDayListNameWidth = 64;
eng::FieldList dayListFields();
// ---- end day list

// ---- batch-record printouts (subsystem 7). Each plant p (1, 2) has its folder
// SUPER<p> below the program folder:
//
//   table                     rows as installed   layout
//   SUPER<p>\SDBF\ETC         1                  superEtcFields()    print conditions, share names, dtot_time
//   SUPER<p>\SDBF\DAYHAB      1                  dayTotalFields()    running day totals and tt5
//   SUPER<p>\SDBF\MONHAB      1                  monthTotalFields()  running totals until a reset
//   SUPER<p>\SDBF\RAND        1                  randFields()        tolerances, rounding units, kan, bno
//   SUPER<p>\SDBF\PP          1                  ppFields()          mapping row and time bands
//   SUPER<p>\SDBF\HAB         0                  mixTotalFields()    totals per mix and type
//   SUPER<p>\SDBF\REV         0                  revFields()         batches of the delivery computed last
//   SUPER<p>\SDBF\BATCH       0                  batchSplitFields()  batch split per load volume
//   SUPER<p>\SDBF\SUPPAN      0                  suppanFields()      the imported day
//   SUPER<p>\DATA\SUP_SONG.DBF 0                 dayFileFields(p)    template of the day files DA<yymmdd>.DBF
//   SUPER2\PDATA\DS000000.dbf 0                  productionDayFields() template of plant 2's DS<yymmdd>.DBF
//
// Totals are wide enough for a year of a plant's deliveries. The mix-design
// table (setting batchrec.mdesign, QCDBF\MDESIGN.DBF by default) belongs to
// the quality-control side and is read by field position; mixDesignFields()
// is the layout the demo makes it with.

// The seventeen materials in their fixed order, with the field of each in
// the tables above.
struct BatchMaterial {
    QString header;    // "G1" ... "A4"
    QString randField; // tolerance % in RAND, sum in HAB: g1 ... w2, ad1 ... ad4
    QString unitField; // rounding unit in RAND: eg1 ... ead4
    QString dayField;  // sum in DAYHAB: hg1 ... ha4
    QString monthField; // sum in MONHAB: mhg1 ... mha4
    int decimals = 0;  // of a batch weight: C3 one, the admixtures two
    QString ppField;   // PP's position of its amount in a mix design: g1 ... g5, sand ... adm3
};
const QList<BatchMaterial> &batchMaterials();
constexpr int kBatchMaterials = 17;

eng::FieldList superEtcFields();
eng::FieldList dayTotalFields();
eng::FieldList monthTotalFields();
eng::FieldList randFields();
eng::FieldList ppFields();
eng::FieldList mixTotalFields();
eng::FieldList revFields();
eng::FieldList batchSplitFields();
eng::FieldList suppanFields();
// Plant 1: shares of sand bins S1-S3 and coarse bins G1-G4 (12 + 12);
// plant 2: S1-S2 and G1-G4 (8 + 8).
eng::FieldList dayFileFields(int plant);
eng::FieldList productionDayFields();
eng::FieldList mixDesignFields();
// ---- end batch-record printouts

// ---- approval boxes of the report screen (status/approval_boxes.h)
// TDBF\SEO, the approval boxes of the reports: one row per layout name
// seo, its box count no1 (0 to 7) and the captions man1 to man7; seono is
// carried, read by no module.
constexpr int kApprovalCaptions = 7;
eng::FieldList seoFields();
// ---- end approval boxes

// ---- maintenance tools (common/make_sql.h, common/drive_connect.h)
// TEST\MAKE_SQL: one row per server table, written only by make_sql1:
// file_name (the table name), SQL문 (the generated program text, memo),
// time (hh:mm:ss of the last generation) and date.
constexpr int kMakeSqlNameWidth = 30;
eng::FieldList makeSqlFields();
// TDBF\DRIVE: the network shares drive_연결 connects, kept by hand (no
// module writes it): 종류 (only kinds beginning "시험" are connected), 이름
// (the host), drive (the letter), drive1 (the share), id, pw, 조회 (not used).
eng::FieldList driveFields();
// ---- end maintenance tools

// ---- charts of the report screen (status/report_charts.h)
// GRDBF\GRAPH1 (the truck chart) and GRDBF\GRAPH2 (the mix chart): one
// record each whose gen1 holds the chart's kind, "COLUMN" or "BAR" (the
// engine keeps no chart objects in tables). Installed as COLUMN for the
// trucks (short numbers under the columns) and BAR for the mixes (long
// names beside the bars).
eng::FieldList graphFields();
// ---- end charts

// ---- past-day review o_chul1 and dispatch screen 배차현황 (day-file copies)
// The schedule record (YEJUNG) in the server's column order, as the day
// files "YEDBF\YE<yymmdd>.DBF" hold it.
eng::FieldList scheduleRecordFields();
// YEDBF\O_YEJUNG (area 70, o_yejung): every schedule field, with the
// schedule grid's fixed positions 1 CODE, 3 SAHO, 5 HYUN, 6 BCODE, 7 BHAP,
// 9 YE, 10 CH, 11 JAN, 12 NUGE, 18 GOL, 20 SIMEN, 23 F_TIME, 26 PRT,
// 28 SPC_TIME and 30 JAGUP (the text under "차량현황"); the open positions
// take 2 SCODE, 4 HCODE, 8 HON, 13 DANGA, 14 MG, 15 HONHWA, 16 SLMP,
// 17 GNO, 19 SNO, 21 SC, 22 SILC, 24 F_CH, 25 F_NUGE, 27 STA_TIME,
// 29 F_CARNO, and the rest follow in record order.
eng::FieldList oYejungFields();
// SODBF\IM_SONG1 (area 30): the slip fields at the slip list's 30
// positions (CODE, SCODE, SAHO, HCODE, HYUN, BCODE, BHAP, HON, TIME, DATE,
// CNO, NAME, CONO, LUBE, YE, NUGE2, CHEK, NUGE1, DANGA, MG, MOLTAL,
// MOLLUBE, BNO, HONHWA, GOL, SIMEN, PRT, M_BCODE, M_BHAP, CHEK_CONT), then
// the other slip fields in record order.
eng::FieldList imSong1Fields();
// WADBF\IM_WATOR (area 31): the water-truck run record (WATOR).
eng::FieldList waterRunFields();
// 배차현황's copies: YEDBF\IM_YEJUNG (scheduleRecordFields()) and its own
// slip copy SODBF\BC_SONG (slipTextFields()), never SODBF\IM_SONG, which
// start-up restores and the slip list works on.
inline const QString kDispatchScheduleCopy = QStringLiteral("YEDBF\\IM_YEJUNG");
inline const QString kDispatchSlipCopy = QStringLiteral("SODBF\\BC_SONG");
// SEDBF\예정: YE, CH, NUGE, JAN of every schedule of the day.
eng::FieldList dispatchTotalsFields();
// SEDBF\배차: one row per truck: SAHO, HYUN, YE and CH (texts of 8 with two
// decimals, blank for 0), CNO, NAME, 시간 (HH:MM), SCODE, HCODE.
eng::FieldList dispatchRowFields();
// ---- end day-file copies

// One local table of the program folder: its Windows path below the folder,
// its layout and the number of rows it holds as installed (blank rows, except
// etc.dbf and HOCHING whose one row the installer fills).
struct LocalTableSpec {
    QString path;
    eng::FieldList fields;
    int rows = 0;
    // Values the installation writes into the first row (field, text).
    QList<QPair<QString, QString>> firstRow{};
};

// Every local table above, in the order the work areas open them.
QList<LocalTableSpec> programFolderTables();

} // namespace st
