/*
 * Builds the layouts, field lists and records the report tests render, print and save. Small
 * helpers each make one report object from a band, a rectangle in mm and an expression, and
 * groupLayout chains them into a whole layout that goes with the rows of groupFields and
 * fillGroups. Delivery slips come in a short form, slipFields with fillSlip, and a long one,
 * songPrtFields with songPrtRow. Rows are plain value lists matched to their field list by
 * position, so order and count must agree. The functions keep no state, so a test may alter what
 * it gets without touching another test's data.
 */
#pragma once
// Layouts and record sets shared by the report tests.
#include "engine/cursor.h"
#include "report/layout.h"

namespace fixtures {

// The designated initialisers must stay in the order in which ReportObject declares its members;
// members left out keep their defaults.
inline rpt::ReportObject obj(rpt::ObjType t, rpt::BandKind b, QRectF r, const QString &expr = {}, const QString &name = {})
{
    return {.type = t, .name = name, .band = b, .rect = r, .expr = expr};
}

// Only the height is set, so left, top and width stay 0. For a group header expr is the group key,
// as GRP in groupLayout, and group its level; 0 means the band belongs to no group.
inline rpt::ReportObject band(rpt::BandKind b, double height, int group = 0, const QString &expr = {})
{
    return {.type = rpt::ObjType::Band, .band = b, .group = group, .rect = QRectF(0, 0, 0, height), .expr = expr};
}

inline rpt::ReportObject field(rpt::BandKind b, QRectF r, const QString &expr, const QString &name,
                               const QString &picture = {}, rpt::Align align = rpt::Align::Left)
{
    return {.type = rpt::ObjType::Field, .name = name, .band = b, .rect = r, .expr = expr, .align = align, .picture = picture};
}

// A total is a field object that also says what it accumulates and when it starts again. reset
// takes a group level, such as 1 for SUBSUM, or kResetPage or kResetReport. A Count needs no
// expression, so SUBCNT passes an empty one.
inline rpt::ReportObject total(rpt::BandKind b, QRectF r, const QString &expr, const QString &name, rpt::TotalType t,
                               int reset, int group = 0)
{
    rpt::ReportObject o = field(b, r, expr, name, QStringLiteral("999,999.99"), rpt::Align::Right);
    o.total = t;
    o.reset = reset;
    o.group = group;
    // A count is a whole number, so the amount picture with two decimals is replaced.
    if (t == rpt::TotalType::Count)
        o.picture = QStringLiteral("99,999");
    return o;
}

// A delivery-slip-like buffer: one record.
inline eng::FieldList slipFields()
{
    // Entries read name, type letter, width, decimals. fillSlip gives its values in this order.
    return {{QStringLiteral("cono"), 'N', 4, 0},   {QStringLiteral("date"), 'D', 8, 0},
            {QStringLiteral("saho"), 'C', 30, 0},  {QStringLiteral("hyun"), 'C', 30, 0},
            {QStringLiteral("lube"), 'N', 7, 2},   {QStringLiteral("nuge2"), 'N', 9, 2},
            {QStringLiteral("cno"), 'C', 4, 0}};
}

// Appends without clearing, so repeated calls add equal rows; a5Landscape uses this to get 60 of
// them.
inline void fillSlip(eng::MemCursor &c)
{
    c.appendRow({42, QDate(2026, 12, 27), QStringLiteral("대한건설(주)"), QStringLiteral("서울 강남 현장"), 12.5, 1234.5,
                 QStringLiteral("3456")});
    c.goTop();
}

// Rows for group and total checks: GRP C(4), AMT N(8,2). Group g holds the
// rows i with i / per == g; AMT = (i % 7) + 0.25.
inline eng::FieldList groupFields()
{
    return {{QStringLiteral("GRP"), 'C', 4, 0}, {QStringLiteral("AMT"), 'N', 8, 2}};
}

// per must not be 0. Rows come already sorted by group: 200 rows with per 50 give G000 to G003 in
// unbroken runs of 50. Row 9 gets 2.25, since 9 % 7 is 2. Quarters are exact in binary, so sums of
// AMT carry no rounding error.
inline void fillGroups(eng::MemCursor &c, int rows, int per)
{
    for (int i = 0; i < rows; ++i)
        c.appendRow({QStringLiteral("G%1").arg(i / per, 3, 10, QLatin1Char('0')), (i % 7) + 0.25});
    c.goTop();
}

// AMT is summed over three spans: SUBSUM per group, PAGESUM per page and TOTSUM over the report.
// The order of objects matters to layoutAsTable, which expects _PAGENO as the first field object
// and compares the whole list after a round trip.
inline rpt::Layout groupLayout()
{
    using namespace rpt;
    Layout l;
    l.name = QStringLiteral("GROUPS");
    l.setPageSetup(PageSetup{});
    l.objects << band(BandKind::PageHeader, 8) << obj(ObjType::Label, BandKind::PageHeader, QRectF(0, 0, 60, 6), QStringLiteral("그룹 보고서"))
              << field(BandKind::PageHeader, QRectF(150, 0, 30, 6), QStringLiteral("_PAGENO"), QStringLiteral("PAGENO"), QStringLiteral("999"))
              << band(BandKind::GroupHeader, 6, 1, QStringLiteral("GRP"))
              << field(BandKind::GroupHeader, QRectF(0, 0, 30, 6), QStringLiteral("'그룹 ' + GRP"), QStringLiteral("GRPHEAD"))
              << band(BandKind::Detail, 5)
              << field(BandKind::Detail, QRectF(10, 0, 30, 5), QStringLiteral("AMT"), QStringLiteral("AMT"), QStringLiteral("9,999.99"), Align::Right)
              << band(BandKind::GroupFooter, 6, 1)
              << obj(ObjType::Label, BandKind::GroupFooter, QRectF(0, 0, 20, 6), QStringLiteral("소계"))
              << total(BandKind::GroupFooter, QRectF(20, 0, 30, 6), QStringLiteral("AMT"), QStringLiteral("SUBSUM"), TotalType::Sum, 1)
              << total(BandKind::GroupFooter, QRectF(60, 0, 20, 6), {}, QStringLiteral("SUBCNT"), TotalType::Count, 1)
              << band(BandKind::Summary, 6)
              << obj(ObjType::Label, BandKind::Summary, QRectF(0, 0, 20, 6), QStringLiteral("합계"))
              << total(BandKind::Summary, QRectF(20, 0, 30, 6), QStringLiteral("AMT"), QStringLiteral("TOTSUM"), TotalType::Sum, kResetReport)
              << total(BandKind::Summary, QRectF(60, 0, 20, 6), {}, QStringLiteral("TOTCNT"), TotalType::Count, kResetReport)
              << band(BandKind::PageFooter, 8)
              << obj(ObjType::Label, BandKind::PageFooter, QRectF(0, 0, 20, 6), QStringLiteral("쪽끝"))
              << total(BandKind::PageFooter, QRectF(20, 0, 30, 6), QStringLiteral("AMT"), QStringLiteral("PAGESUM"), TotalType::Sum, kResetPage);
    // The helpers above leave the level unset for GRPHEAD, the group footer label and both
    // subtotals. This gives each object in a group band the level 1 of its band.
    for (ReportObject &o : l.objects)
        if (o.band == BandKind::GroupHeader || o.band == BandKind::GroupFooter)
            o.group = 1;
    return l;
}

} // namespace fixtures

namespace fixtures {

// The slip print buffer SONG_PRT as the plant-1 slip issue fills it.
inline eng::FieldList songPrtFields()
{
    // initTestCase creates a dBase table from this list, so names must fit the ten characters that
    // format allows; mixrecycle and recycleqty use all ten.
    return {{QStringLiteral("code"), 'N', 2, 0},      {QStringLiteral("scode"), 'C', 6, 0},
            {QStringLiteral("saho"), 'C', 30, 0},     {QStringLiteral("hcode"), 'C', 4, 0},
            {QStringLiteral("hyun"), 'C', 30, 0},     {QStringLiteral("bcode"), 'C', 5, 0},
            {QStringLiteral("bhap"), 'C', 85, 0},     {QStringLiteral("honhwa"), 'C', 30, 0},
            {QStringLiteral("gol"), 'C', 25, 0},      {QStringLiteral("simen"), 'C', 25, 0},
            {QStringLiteral("prt"), 'N', 1, 0},       {QStringLiteral("s_tel"), 'C', 20, 0},
            {QStringLiteral("h_tel"), 'C', 20, 0},    {QStringLiteral("s_ger"), 'C', 30, 0},
            {QStringLiteral("s_hyun"), 'C', 30, 0},   {QStringLiteral("hon"), 'N', 1, 0},
            {QStringLiteral("date"), 'D', 8, 0},      {QStringLiteral("time"), 'C', 4, 0},
            {QStringLiteral("cono"), 'N', 4, 0},      {QStringLiteral("lube"), 'N', 6, 2},
            {QStringLiteral("bincar"), 'N', 6, 2},    {QStringLiteral("temp"), 'N', 3, 0},
            {QStringLiteral("cno"), 'C', 4, 0},       {QStringLiteral("name"), 'C', 20, 0},
            {QStringLiteral("nuge1"), 'N', 4, 0},     {QStringLiteral("nuge2"), 'N', 9, 2},
            {QStringLiteral("moltal"), 'C', 1, 0},    {QStringLiteral("mollube"), 'N', 6, 2},
            {QStringLiteral("bno"), 'C', 1, 0},       {QStringLiteral("m_bcode"), 'C', 5, 0},
            {QStringLiteral("m_bhap"), 'C', 30, 0},   {QStringLiteral("f_carno"), 'C', 4, 0},
            {QStringLiteral("carnum"), 'C', 20, 0},   {QStringLiteral("chulman"), 'C', 20, 0},
            {QStringLiteral("mixold"), 'C', 20, 0},   {QStringLiteral("mixnew"), 'C', 20, 0},
            {QStringLiteral("mixrecycle"), 'C', 20, 0}, {QStringLiteral("recycleqty"), 'C', 20, 0}};
}

// One slip in the buffer's field order.
inline QVector<eng::Value> songPrtRow()
{
    // Value i goes into field i, so this list must keep the 38 entries of songPrtFields in the
    // same order. shippedSlipPrints looks for these values in printed form: 0935 as 09:35, 18.5 as
    // 18.50톤 and 7 as (7회차). A change here needs the same change there.
    return {3, QStringLiteral("100085"), QStringLiteral("대한건설(주)"), QStringLiteral("0898"),
            QStringLiteral("서울 강남구 역삼동 신축현장"), QStringLiteral("A13"), QStringLiteral("밀입도 13mm (WC-1)"),
            QStringLiteral("박리방지제"), QStringLiteral("13mm"), QStringLiteral("AP-5"), 0, QStringLiteral("02-555-1234"),
            QStringLiteral("010-1234-5678"), QString(), QString(), 0, QDate(2026, 12, 27), QStringLiteral("0935"), 127, 18.5,
            12.3, 162, QStringLiteral("3456"), QStringLiteral("김기사"), 7, 131.25, QStringLiteral("0"), 0.0,
            QStringLiteral("1"), QString(), QString(), QStringLiteral("1234"), QStringLiteral("경기12가3456"),
            QStringLiteral("이출하"), QString(), QString(), QString(), QString()};
}

} // namespace fixtures
