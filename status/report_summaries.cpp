/*
 * Describes the report summaries for the screen and builds their rows. The descriptions sit in one
 * table made on first use, and buildSummary picks a builder by the same numbers. Builders that
 * include water-truck runs work in two passes: counted slips go into myResult, the runs are
 * appended by field name, and the whole is grouped or sorted into myResult4. That depends on both
 * sides using the same field names and definitions. The truck summaries are handed on to their own
 * functions.
 */
#include "status/report_summaries.h"

#include "common/entity_filter.h"
#include "engine/error.h"
#include "engine/group_by.h"
#include "engine/numbers.h"
#include "status/report_range.h"
#include "status/truck_summaries.h"

namespace st {

namespace {

using eng::Cursor;
using eng::FieldDef;
using eng::GroupColumn;
using eng::MemCursor;
using eng::Record;
using eng::Value;

// Shared by slips, schedules and runs, so the class computed for a run lands in the same
// one-character field when the runs are appended.
const FieldDef kClass{QStringLiteral("mgGubun"), 'C', 1, 0};

// Three columns carry the header 코드, so they can be told apart only by field. The order matters
// too: summary 7 takes the first seven, code to bhap, from here.
QList<SummaryColumn> customerColumns()
{
    return {{QStringLiteral("예정"), QStringLiteral("code")},      {QStringLiteral("코드"), QStringLiteral("scode")},
            {QStringLiteral("거 래 처 명"), QStringLiteral("saho")}, {QStringLiteral("코드"), QStringLiteral("hcode")},
            {QStringLiteral("현 장 명"), QStringLiteral("hyun")},   {QStringLiteral("코드"), QStringLiteral("bcode")},
            {QStringLiteral("배합명"), QStringLiteral("bhap")},     {QStringLiteral("출하량"), QStringLiteral("출하량")},
            {QStringLiteral("차대수"), QStringLiteral("차대수")},   {QStringLiteral("지원차"), QStringLiteral("물차수")}};
}

// Summary 5: the header colours group the columns: green the truck, yellow
// the range, grey returns and deletions, orange the month.
QList<SummaryColumn> truckMonthColumns()
{
    const QColor truck(0, 255, 128), range(255, 255, 128), returns(212, 208, 200), month(255, 128, 0);
    const QString tons = QStringLiteral("99,999.99"), trips = QStringLiteral("9999"), runs = QStringLiteral("999");
    // Header and field differ in places: 총회전수 reads 총_회전수, and 일지원 reads 물차수. The rows of summary
    // 5 must carry the field names.
    return {{QStringLiteral("차번호"), QStringLiteral("cno"), trips, truck},
            {QStringLiteral("기사명"), QStringLiteral("name"), QStringLiteral("XXXXXXXXXX"), truck},
            {QStringLiteral("출하량"), QStringLiteral("출하량"), tons, range},
            {QStringLiteral("회전수"), QStringLiteral("회전수"), trips, range},
            {QStringLiteral("회차량"), QStringLiteral("회차량"), tons, returns},
            {QStringLiteral("회차수"), QStringLiteral("회차수"), trips, returns},
            {QStringLiteral("총출하량"), QStringLiteral("총출하량"), tons, range},
            {QStringLiteral("총회전수"), QStringLiteral("총_회전수"), trips, range},
            {QStringLiteral("삭제량"), QStringLiteral("삭제량"), tons, returns},
            {QStringLiteral("삭제수"), QStringLiteral("삭제수"), trips, returns},
            {QStringLiteral("월회전"), QStringLiteral("월_회전수"), trips, month},
            {QStringLiteral("월회차"), QStringLiteral("월_회차수"), trips, month},
            {QStringLiteral("일지원"), QStringLiteral("물차수"), runs, range},
            {QStringLiteral("월지원"), QStringLiteral("월_물차수"), runs, month}};
}

QList<SummaryColumn> truckRangeColumns()
{
    return {{QStringLiteral("차번호"), QStringLiteral("cno")},    {QStringLiteral("기사명"), QStringLiteral("name")},
            {QStringLiteral("운반량"), QStringLiteral("출하량")}, {QStringLiteral("회전수"), QStringLiteral("회전수")},
            {QStringLiteral("회차수"), QStringLiteral("회차수")}, {QStringLiteral("지원차"), QStringLiteral("물차수")},
            {QStringLiteral("첫 차"), QStringLiteral("첫차")},    {QStringLiteral("막 차"), QStringLiteral("막차")}};
}

QList<SummaryColumn> truckLedgerColumns()
{
    QList<SummaryColumn> c = {{QStringLiteral("차번호"), QStringLiteral("cno")},  {QStringLiteral("기사명"), QStringLiteral("name")},
                              {QStringLiteral("일자"), QStringLiteral("date")},   {QStringLiteral("시간"), QStringLiteral("time")},
                              {QStringLiteral("CODE"), QStringLiteral("scode")},  {QStringLiteral("거래처명"), QStringLiteral("saho")},
                              {QStringLiteral("CODE"), QStringLiteral("hcode")},  {QStringLiteral("현장명"), QStringLiteral("hyun")},
                              {QStringLiteral("CODE"), QStringLiteral("bcode")},  {QStringLiteral("규격명"), QStringLiteral("bhap")},
                              {QStringLiteral("출하량"), QStringLiteral("출하량")}};
    // Index 2 is the date column, so it has to change if a column is inserted before it. A date of
    // 2024.03.15 shows as 03.15.
    c[2].monthDay = true;
    return c;
}

QList<SummaryDef> makeDefs()
{
    auto def = [](int n, const char *button, const char *caption, const char *finame, const char *layout,
                  const char *after, const char *title, QList<SummaryColumn> cols,
                  SummaryDef::Chart chart = SummaryDef::Chart::None) {
        return SummaryDef{n,
                          QString::fromUtf8(button),
                          QString::fromUtf8(caption),
                          QString::fromUtf8(finame),
                          QString::fromUtf8(layout),
                          QString::fromUtf8(after),
                          QString::fromUtf8(title),
                          std::move(cols),
                          chart};
    };
    // Two columns share the header 출하량: lube is the load as the slip holds it, 출하량 the copy that
    // issuedSlips adds and that holds 0 for a run.
    const QList<SummaryColumn> slips = {
        {QStringLiteral("코드"), QStringLiteral("scode")},    {QStringLiteral("거 래 처 명"), QStringLiteral("saho")},
        {QStringLiteral("코드"), QStringLiteral("hcode")},    {QStringLiteral("현 장 명"), QStringLiteral("hyun")},
        {QStringLiteral("코드"), QStringLiteral("bcode")},    {QStringLiteral("배합명"), QStringLiteral("bhap")},
        {QStringLiteral("송장No"), QStringLiteral("cono")},   {QStringLiteral("차No"), QStringLiteral("cno")},
        {QStringLiteral("기사명"), QStringLiteral("name")},   {QStringLiteral("시간"), QStringLiteral("time")},
        {QStringLiteral("출하량"), QStringLiteral("lube")},   {QStringLiteral("출하량"), QStringLiteral("출하량")},
        {QStringLiteral("공차"), QStringLiteral("bincar")}};
    QList<SummaryColumn> planned = customerColumns().mid(0, 7);
    planned << SummaryColumn{QStringLiteral("예정량"), QStringLiteral("ye")};
    // The summary number is not the button's number: Command7 gives 6 and Command13 gives 51. Each
    // number here needs a case in buildSummary. Summaries 1 and 51 share rows and columns and
    // differ in caption, finame and layout.
    return {
        def(1, "Command1", "거래처별(A4)", "ger_SONG", "ger_SONG", "ger_SONG", "거래처별 출하일보", customerColumns()),
        def(51, "Command13", "거래처별(A5)", "ger_SONG_a5", "ger_SONG_A5", "ger_SONG_A5", "거래처별 출하일보",
            customerColumns()),
        def(3, "Command3", "예정별", "INSU_SONG", "INSU_SONG", "INSU_SONG", "예정별 출하일보", customerColumns()),
        def(4, "Command4", "규 격 별", "TYPE_SONG", "TYPE_SONG", "TYPE_SONG", "규 격 별 출하일보",
            {{QStringLiteral("코드"), QStringLiteral("bcode")},
             {QStringLiteral("배합명"), QStringLiteral("bhap")},
             {QStringLiteral("출하량"), QStringLiteral("출하량")}},
            SummaryDef::Chart::Mixes),
        def(5, "Command5", "차량월별", "CAR_SONG", "CAR_SONG", "CAR_SONG", "차 량 별 출하일보", truckMonthColumns(),
            SummaryDef::Chart::Trucks),
        def(6, "Command7", "송장발행내역", "SANGSE_SONG", "SANGSE_SONG", "SANGSE_SONG", "거래처별 상세", slips),
        def(7, "Command10", "예정현황", "yejung", "yejung", "yejung", "예정별 출하일보", planned),
        def(8, "Command8", "차량별", "CAR_SON1", "car_son1", "car_son1", "차 량 별 출하일보", truckRangeColumns(),
            SummaryDef::Chart::Trucks),
        def(9, "Command11", "차량 원장", "CAR_SON2", "car_son2", "car_son2", "차 량 별 출하일보", truckLedgerColumns()),
        def(10, "Command12", "시간대별", "time_son", "time_son", "time_son", "시간대별 출하일보",
            {{QStringLiteral("시간"), QStringLiteral("time1")}, {QStringLiteral("출하량"), QStringLiteral("출하량")}}),
    };
}

GroupColumn sum(const Cursor &c, const QString &field, const FieldDef &as)
{
    return eng::groupSum(c, field, as);
}
// A grouping pass takes the class as a key; passes that copy row by row ask for Kind::One. The
// field index is captured, so the column fits only records laid out like c.
GroupColumn customerClassOf(const Cursor &c, GroupColumn::Kind kind = GroupColumn::Kind::Key)
{
    const int scode = c.requireField(u"scode");
    GroupColumn g = eng::computedColumn(kClass, [scode](const Record &r) { return Value(customerClass(r.value(scode).toText())); });
    g.kind = kind;
    return g;
}

// Schedules in range meeting the entity-and-product condition (no status).
Cursor::Predicate scheduleCondition(const Cursor &schedules, const SummaryInput &in)
{
    const int date = schedules.requireField(u"date");
    const Cursor::Predicate meets = entityProduct(schedules, in);
    // The predicate outlives this call, so it captures the input, the field index and the inner
    // predicate by value. Entity and product are tested only for rows in range.
    return [=](const Record &r) { return inRange(r.value(date).toDate(), in) && meets(r); };
}

QList<eng::OrderTerm> byCustomer(std::initializer_list<const char *> then)
{
    // The class leads the order, so the rows being sorted need mgGubun even where the result drops
    // it, as in issuedSlips. The callers list customer and site names before their codes, so a
    // code only separates equal names.
    QList<eng::OrderTerm> o{{QStringLiteral("mgGubun"), true}};
    for (const char *f : then)
        o << eng::OrderTerm{QString::fromUtf8(f), false};
    return o;
}

// Summaries 1 and 51: customer, site and mix.
std::unique_ptr<MemCursor> byCustomerSiteMix(const SummaryInput &in, const MemCursor &water)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    // The schedule code is a key in this pass but only one of the group's values in the next, so
    // schedules for the same customer, site and mix fall together. Slips of 6.00 tons under
    // schedule 3 and 5.50 under schedule 7 make two rows here and one in myResult4, with 11.50
    // tons and 2 trips. Names are keys as well, so a customer name that differs between slips
    // splits the line.
    auto first = eng::groupInto(QStringLiteral("myResult"), s,
                                {customerClassOf(s), keyOf(s, QStringLiteral("code")), keyOf(s, QStringLiteral("scode")),
                                 keyOf(s, QStringLiteral("saho")), keyOf(s, QStringLiteral("hcode")),
                                 keyOf(s, QStringLiteral("hyun")), keyOf(s, QStringLiteral("bcode")),
                                 keyOf(s, QStringLiteral("bhap")), sum(s, QStringLiteral("lube"), kSumTons),
                                 eng::groupCount(kSumTrips), constantColumn(kSumRuns, Value(0))},
                                countedInRange(s, in));
    // Has to come before the second grouping. The constant 0 above gives the slips the 물차수 field
    // that receives the runs' 1.
    eng::appendByName(*first, water);
    const MemCursor &f = *first;
    return eng::groupInto(QStringLiteral("myResult4"), f,
                          {keyOf(f, QStringLiteral("mgGubun")), oneOf(f, QStringLiteral("code")), keyOf(f, QStringLiteral("scode")),
                           keyOf(f, QStringLiteral("saho")), keyOf(f, QStringLiteral("hcode")), keyOf(f, QStringLiteral("hyun")),
                           keyOf(f, QStringLiteral("bcode")), keyOf(f, QStringLiteral("bhap")),
                           sum(f, QStringLiteral("출하량"), kSumTons), sum(f, QStringLiteral("차대수"), kSumTrips),
                           sum(f, QStringLiteral("물차수"), kSumRuns)},
                          {}, byCustomer({"saho", "scode", "hyun", "hcode", "bcode", "bhap"}));
}

// Summary 3: by schedule.
std::unique_ptr<MemCursor> bySchedule(const SummaryInput &in, const MemCursor &water)
{
    // Unlike byCustomerSiteMix, the first pass copies slips without grouping and the schedule code
    // stays a key to the end, so two schedules for the same mix keep separate lines.
    const Cursor &s = requireView(in.slips, "S_NUGE");
    std::vector<GroupColumn> cols;
    for (const char *n : {"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "lube"})
        cols.push_back(oneOf(s, QString::fromUtf8(n)));
    // Each slip brings 1 trip and 0 runs, so summing counts them: three slips and one run of a
    // schedule give 차대수 3 and 물차수 1.
    cols.push_back(constantColumn(kSumTrips, Value(1)));
    cols.push_back(constantColumn(kSumRuns, Value(0)));
    auto first = eng::selectRows(QStringLiteral("myResult"), s, cols, countedInRange(s, in));
    // The run rows have 출하량 but no lube, and this summary sums lube, so they add no tons.
    eng::appendByName(*first, water);
    const MemCursor &f = *first;
    std::vector<GroupColumn> g;
    for (const char *n : {"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap"})
        g.push_back(keyOf(f, QString::fromUtf8(n)));
    g.push_back(sum(f, QStringLiteral("lube"), kSumTons));
    g.push_back(sum(f, QStringLiteral("차대수"), kSumTrips));
    g.push_back(sum(f, QStringLiteral("물차수"), kSumRuns));
    return eng::groupInto(QStringLiteral("myResult4"), f, g, {},
                          {{QStringLiteral("scode")}, {QStringLiteral("code")}});
}

// Summary 4: by mix.
std::unique_ptr<MemCursor> byMix(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    // One grouping is enough because runs have no part in it. Only bcode is a key: a code stored
    // with two names gives one line showing one of them.
    return eng::groupInto(QStringLiteral("myResult4"), s,
                          {keyOf(s, QStringLiteral("bcode")), oneOf(s, QStringLiteral("bhap")),
                           oneOf(s, QStringLiteral("honhwa")), sum(s, QStringLiteral("lube"), kSumTons)},
                          countedInRange(s, in), {{QStringLiteral("bcode")}});
}

// Summary 6: the issued slips, one line per slip row (slips of other days,
// entities or kinds under the same number stay lines of their own), and a
// "물차" line per run.
std::unique_ptr<MemCursor> issuedSlips(const SummaryInput &in, const MemCursor &water)
{
    // Nothing is grouped here: both passes copy rows one for one, and the second chooses the
    // columns and sorts once the runs are relabelled.
    const Cursor &s = requireView(in.slips, "S_NUGE");
    std::vector<GroupColumn> cols{customerClassOf(s, GroupColumn::Kind::One)};
    for (const char *n : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "cono", "cno", "name", "bincar", "time",
                          "lube", "temp"})
        cols.push_back(oneOf(s, QString::fromUtf8(n)));
    GroupColumn tons = oneOf(s, QStringLiteral("lube"));
    tons.field = kSumTons;
    tons.asStored = false;
    cols.push_back(tons);
    cols.push_back(constantColumn(kSumRuns, Value(0)));
    auto first = eng::selectRows(QStringLiteral("myResult"), s, cols, countedInRange(s, in));
    // Marks where the runs begin: with 40 slips and 2 runs the loop visits rows 40 and 41, which
    // go() addresses as records 41 and 42.
    const int runsFrom = first->recordCount();
    eng::appendByName(*first, water);
    // The runs' lines (they come from the water-truck rows, whatever slip
    // number a real slip may carry).
    for (int r = runsFrom; r < first->recordCount(); ++r) {
        first->go(r + 1);
        // Overwrites the run's own mix. Done before the final sort, so within a site the runs are
        // placed by 물차 and not by that mix.
        first->replace(u"bcode", QStringLiteral("물차"));
        first->replace(u"bhap", QStringLiteral("물차"));
    }
    std::vector<GroupColumn> out;
    for (const char *n : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "cono", "cno", "name", "time", "lube",
                          "출하량", "bincar", "temp"})
        out.push_back(oneOf(*first, QString::fromUtf8(n)));
    return eng::selectRows(QStringLiteral("myResult4"), *first, out, {},
                           byCustomer({"saho", "scode", "hyun", "hcode", "bcode", "cono"}));
}

// Summary 7: the planned quantities of the range's schedules.
std::unique_ptr<MemCursor> planned(const SummaryInput &in)
{
    // Schedule rows are copied without summing, so two schedules with the same customer, site and
    // mix stay two lines.
    const Cursor &y = requireView(in.schedules, "Y_NUGE");
    std::vector<GroupColumn> cols{customerClassOf(y, GroupColumn::Kind::One)};
    for (const char *n : {"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "ye"})
        cols.push_back(oneOf(y, QString::fromUtf8(n)));
    return eng::selectRows(QStringLiteral("myResult4"), y, cols, scheduleCondition(y, in),
                           byCustomer({"saho", "scode", "hyun", "hcode", "bcode"}));
}

// Summary 10: by hour, the first two characters of the time as stored.
std::unique_ptr<MemCursor> byHour(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    const int time = s.requireField(u"time");
    const GroupColumn hour = eng::computedColumn(FieldDef{QStringLiteral("time1"), 'C', 2, 0},
                                                 [time](const Record &r) { return Value(r.value(time).toText().left(2)); });
    // First one row per distinct time, then one per hour: 6.00 tons at 08:15 and 5.50 at 08:40
    // become 11.50 under 08. An hour without counted slips gets no line.
    auto first = eng::groupInto(QStringLiteral("ti_so"), s, {keyOf(s, QStringLiteral("time")), hour, sum(s, QStringLiteral("lube"), kSumTons)},
                                countedInRange(s, in));
    const MemCursor &f = *first;
    return eng::groupInto(QStringLiteral("myResult4"), f, {keyOf(f, QStringLiteral("time1")), sum(f, QStringLiteral("출하량"), kSumTons)},
                          {}, {{QStringLiteral("time1")}});
}

} // namespace

const QList<SummaryDef> &summaryDefs()
{
    // Built on the first call and kept until the program ends, so the pointers summaryDef hands
    // out stay valid.
    static const QList<SummaryDef> defs = makeDefs();
    return defs;
}

const SummaryDef *summaryDef(int number)
{
    // Matches the number, not the position: 51 is the second entry, and 2 finds nothing.
    for (const SummaryDef &d : summaryDefs())
        if (d.number == number)
            return &d;
    return nullptr;
}

// Reshapes the runs to the slips' field names so that they can be appended by name: wDate becomes
// date, and the class is worked out as for slips.
std::unique_ptr<MemCursor> waterTruckRows(const Cursor &runs, QDate start, QDate end)
{
    const int wdate = runs.requireField(u"wDate");
    const int chek = runs.requireField(u"Chek");
    const int scode = runs.requireField(u"sCode");
    std::vector<GroupColumn> cols{
        oneOf(runs, QStringLiteral("wDate"), QStringLiteral("date")),
        oneOf(runs, QStringLiteral("wTime"), QStringLiteral("Time")),
        eng::computedColumn(kClass, [scode](const Record &r) { return Value(customerClass(r.value(scode).toText())); }),
        constantColumn(FieldDef{QStringLiteral("cono"), 'N', 4, 0}, Value(kRunSlipNumber)),
    };
    for (const char *n : {"Code", "sCode", "saho", "hCode", "hyun", "bCode", "bhap", "cno", "name"})
        cols.push_back(oneOf(runs, QString::fromUtf8(n)));
    // 0 tons, 1 run and no 차대수 field at all, so summing adds support runs without touching tons or
    // trips.
    cols.push_back(constantColumn(kSumTons, Value(0)));
    cols.push_back(constantColumn(kSumRuns, Value(1)));
    const SummaryInput range{.start = start, .end = end};
    return eng::selectRows(QStringLiteral("tmp_Wator"), runs, cols, [=](const Record &r) {
        return countedSlip(r.value(chek).toNumber()) && inRange(r.value(wdate).toDate(), range);
    });
}

std::unique_ptr<MemCursor> buildSummary(int number, const SummaryInput &in)
{
    // Called only by the cases that append runs, so the others do not ask for the runs view here.
    // The table it returns lives until the return statement ends, by which time the builder has
    // appended its rows to a table of its own.
    const auto water = [&] { return waterTruckRows(requireView(in.runs, "Wv_Nuge"), in.start, in.end); };
    switch (number) {
    case 1:
    case 51: return byCustomerSiteMix(in, *water());
    case 3: return bySchedule(in, *water());
    case 4: return byMix(in);
    case 6: return issuedSlips(in, *water());
    case 7: return planned(in);
    case 10: return byHour(in);
    case 5: return truckMonthSummary(in);
    case 8: return truckRangeSummary(in);
    case 9: return truckLedger(in);
    default: break;
    }
    // Reached by a number without a case, such as 2, so the caller gets an error and not an empty
    // grid.
    throw eng::EngineError(eng::ErrInternal, QStringLiteral("일보 %1 은(는) 이 화면이 만들지 않습니다").arg(number),
                           QStringLiteral("dis_grid %1").arg(number));
}

double countedSlipsInRange(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    // The false leaves out the entity and product condition, so the count can exceed the trips in
    // the grid when a selector narrows it.
    const Cursor::Predicate counted = countedInRange(s, in, false);
    double n = 0;
    for (int r = 0; r < s.recordCount(); ++r)
        if (!(Cursor::deletedHidden() && s.rowDeleted(r)) && counted(Record(s, r)))
            ++n;
    return n;
}

// Sums the rows it is given with no test of date, entity or product, so the caller must pass rows
// already limited to what is to be totalled.
PlannedTotals plannedTotals(const Cursor &schedules)
{
    const int ye = schedules.requireField(u"ye");
    const int scode = schedules.requireField(u"scode");
    PlannedTotals t;
    for (int r = 0; r < schedules.recordCount(); ++r) {
        if (Cursor::deletedHidden() && schedules.rowDeleted(r))
            continue;
        const Record rec(schedules, r);
        t.lube += rec.value(ye).toNumber();
        // ga is a part of lube: 30 tons for class 1 and 20.5 for class 2 give lube 50.5 and ga
        // 20.5.
        if (customerClass(rec.value(scode).toText()) == u"2")
            t.ga += rec.value(ye).toNumber();
    }
    t.lube = eng::roundHalfAway(t.lube, 2);
    t.ga = eng::roundHalfAway(t.ga, 2);
    return t;
}

} // namespace st
