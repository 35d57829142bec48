/*
 * Creates the demo folder's sales and shipping databases from constant tables in the code.
 * fillDatabases recreates the database of each role, creates its tables and runs the fill
 * functions in one transaction per role. The constant tables refer to each other by code or by
 * position; findByCode resolves the codes and throws on an unknown one, which rolls that database
 * back. In the shipping database the work day must be filled before fillOrderSchedules, which
 * updates rows already there. Order numbers are worked out afresh for each database from the same
 * tables and day, so both sides agree without reading each other. What was written for the days is
 * also reported in the DemoFolder passed along.
 */
#include "demo/sample_data.h"

#include "demo/row_inserter.h"
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "masters/mix_text.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <cmath>

#include <span>

namespace st::demo {

namespace {

using eng::EngineError;

// ---------------------------------------------------------------- sales data

struct Customer {
    // Texts are UTF-8 and go through s() before they are bound. The first digit of code is written
    // to D11_CGUBUN as well, so the class is set by the code alone.
    const char *code, *name, *tel, *boss, *bizNo, *uptae, *jong, *addr, *post, *remk;
    double credit;
};

// Class digit first: 1 private (민수), 2 public (관수), 6 carriers (운반회사).
const Customer kCustomers[] = {
    {"100001", "(주)한빛건설", "031-372-4410", "김정호", "124-81-33571", "건설업", "토목공사",
     "경기도 화성시 동탄대로 181", "18470", "현금 거래", 300000000},
    {"100002", "대성토건(주)", "031-296-1185", "이상철", "135-86-20914", "건설업", "포장공사",
     "경기도 수원시 권선구 산업로 56", "16643", "월말 결제", 150000000},
    {"100003", "동아포장(주)", "031-8059-2270", "박영진", "125-81-57702", "건설업", "아스팔트포장",
     "경기도 오산시 세마역로 20", "18146", "", 200000000},
    {"100004", "서해개발(주)", "031-683-3309", "최민석", "125-87-01236", "부동산업", "토지개발",
     "경기도 평택시 포승읍 평택항로 98", "17960", "선입금", 50000000},
    {"100005", "우진종합건설", "031-355-9021", "정우진", "124-23-88410", "건설업", "종합건설",
     "경기도 화성시 향남읍 발안로 33", "18589", "", 80000000},
    {"200001", "경기도 건설본부", "031-8008-5300", "", "", "", "", "경기도 수원시 팔달구 효원로 1",
     "16490", "관급 계약", 0},
    {"200002", "화성시청 도로과", "031-5189-2114", "", "", "", "", "경기도 화성시 남양읍 시청로 159",
     "18267", "관급 계약", 0},
    {"200003", "한국도로공사 수원지사", "031-230-8114", "", "", "", "", "경기도 수원시 장안구 경수대로 1064",
     "16308", "관급 계약", 0},
    {"600001", "우리운수(주)", "031-366-7788", "한기석", "124-81-90125", "운수업", "화물운송",
     "경기도 화성시 비봉면 삼화길 12", "18284", "덤프 8대", 0},
    {"600002", "대한중기", "031-353-4521", "오세훈", "124-19-55402", "운수업", "건설기계대여",
     "경기도 화성시 마도면 청원로 77", "18543", "덤프 4대", 0},
    {"600003", "신일물류(주)", "031-8046-3390", "윤성규", "125-86-44120", "운수업", "화물운송",
     "경기도 평택시 청북읍 현곡로 5", "17794", "", 0},
};

// Sites name their staff member by this code; the name is copied into the site and order rows.
struct Staff {
    const char *code, *name;
};
const Staff kStaff[] = {{"S01", "박성민"}, {"S02", "이재훈"}, {"S03", "최윤희"}};

// customer and staff hold codes of the tables above. fillSales looks up the staff code, so a wrong
// one stops the fill there; the customer code is written as it stands.
struct Site {
    const char *code, *name, *customer, *staff, *addr, *tel, *remk;
    int minutes;
    double km;
};
const Site kSites[] = {
    {"0001", "동탄2신도시 도로포장", "100001", "S01", "화성시 동탄면 신리", "010-4432-1187", "현장소장 김태영", 35, 18.5},
    {"0002", "봉담 산업단지 진입로", "100002", "S01", "화성시 봉담읍 상리", "010-2290-3341", "", 25, 12.0},
    {"0003", "세교2지구 아파트 단지", "100003", "S02", "오산시 세교동", "010-7781-0042", "야간작업 있음", 30, 15.2},
    {"0004", "평택항 물류부지 포장", "100004", "S02", "평택시 포승읍 만호리", "010-5512-8870", "", 50, 31.4},
    {"0005", "향남 공장 주차장", "100005", "S03", "화성시 향남읍 구문천리", "010-3391-2250", "", 20, 9.8},
    {"0006", "국지도 84호선 확포장", "200001", "S01", "화성시 팔탄면 구장리", "031-8008-5377", "감독 이준호", 30, 14.6},
    {"0007", "향남 도로 보수공사", "200002", "S03", "화성시 향남읍 하길리", "031-5189-2260", "", 20, 8.7},
    {"0008", "영동고속도로 덧씌우기", "200003", "S02", "용인시 기흥구 고매동", "031-230-8251", "차로 통제", 45, 27.3},
};

struct Mix {
    // code is what schedules, orders and batch slips refer to; name, size, mate and filler are
    // also joined into the mix text by mixType.
    const char *code, *name, *size, *mate, *filler;
    // The allowed temperature range. A maxT of 0 means the mix has none, and fillDay then writes 0
    // as the slip's temperature.
    int minT, maxT;
    const char *mortar = ""; // BHCGD: the ratio of a mortar mix
};
const Mix kMixes[] = {
    {"0001", "WC-1 밀입도 표층", "13mm", "AP-3 (PG64-22)", "석회석분", 150, 170},
    {"0002", "WC-2 밀입도 표층", "20mm", "AP-3 (PG64-22)", "석회석분", 150, 170},
    {"0003", "BB-1 기층", "25mm", "AP-3 (PG64-22)", "석회석분", 145, 165},
    {"0004", "SMA 개질 표층", "13mm", "개질아스팔트 PG76-22", "소석회", 160, 180},
    {"0005", "재생 WC-1 표층", "13mm", "AP-3 + 재생첨가제", "석회석분", 150, 170},
    {"0006", "재생 BB-3 기층", "25mm", "AP-3 + 재생첨가제", "석회석분", 145, 165},
    {"0007", "폐아스콘", "", "", "", 0, 0},
    {"0008", "쇄석 골재 판매", "25mm", "", "", 0, 0},
    {"0009", "몰탈 1:2", "", "", "", 0, 0, "1:2"},
    {"0010", "몰탈 1:3", "", "", "", 0, 0, "1:3"},
};

// The 85-byte mix text, as the mix picker builds it.
QString mixType(const Mix &m)
{
    // Goes through mixText like the picker does, so the BHAP of slips and schedules is the same
    // text as the TYPE of the mix row.
    return mixText(QString::fromUtf8(m.name), QString::fromUtf8(m.size), QString::fromUtf8(m.mate),
                   QString::fromUtf8(m.filler));
}

// ------------------------------------------------------------ shipping data

struct Truck {
    // carrier is a customer code of class 6. cno must keep its leading blank (" 812"), as it is
    // written to CAR, slips and runs unchanged.
    const char *cno, *driver, *phone, *carrier, *rem;
    double tare;
    int maxno;
};
// Truck numbers right-aligned in 4 characters.
const Truck kTrucks[] = {
    {"3521", "김영수", "010-5123-7781", "600001", "", 11.42, 0},
    {"4087", "이강호", "010-3345-1902", "600001", "", 11.05, 0},
    {"1152", "박철민", "010-9912-4470", "600001", "", 10.87, 0},
    {" 812", "정대식", "010-2281-5563", "600001", "", 12.10, 0},
    {"7730", "최병철", "010-4470-3318", "600002", "", 11.76, 0},
    {"2264", "윤석진", "010-6634-0195", "600002", "", 10.64, 0},
    {"5519", "한동욱", "010-8851-2276", "600002", "Y", 11.33, 0},
    {"6043", "강민호", "010-7720-6604", "600003", "", 12.48, 0},
    {"9318", "오태근", "010-3908-1147", "600003", "", 11.91, 0},
    {"  75", "서정훈", "010-5567-9021", "600003", "Y", 10.95, 0},
};

// Code first, then name. Schedules refer to the code through gno, and nameOf searches it.
const char *const kAggregates[][2] = {{"01", "쇄석 13mm"}, {"02", "쇄석 20mm"}, {"03", "강모래"}, {"04", "순환골재 13mm"}};
struct Binder {
    // fly and slag are texts, copied to the schedule row when the schedule names this binder.
    const char *code, *name, *fly, *slag;
};
const Binder kBinders[] = {{"01", "AP-3 (PG64-22)", "0", "0"},
                           {"02", "개질 PG76-22", "0", "0"},
                           {"03", "유화아스팔트 RSC-4", "0", "0"}};
// Code, name, remark. fillDay takes the row at code minus 1 instead of searching, so the codes
// must run 01, 02, 03 without a gap and in this order.
const char *const kFillers[][3] = {{"01", "석회석분", "채움재"}, {"02", "소석회", "박리방지"}, {"03", "재생첨가제", "재생용"}};

struct ScheduleSpec {
    // An empty entity is a case of its own: the rows are written without one, while the slip
    // numbers count it as "001".
    const char *entity;
    // Must equal the position in the list plus one, because sampleQueueOrders reaches a schedule
    // by code - 1 and fillWaterRuns by position.
    int code;
    const char *customer, *site, *mix;
    int hon;
    double ye;
    // Codes of aggregate, binder and filler. Empty means the schedule has none, as with waste and
    // material.
    const char *gno, *sno, *hno;
    int prt;
    // spc is the gap in minutes between slips, kept as text because it is also written to
    // SPC_TIME; firstTime is "hhmm" and starts the clock of the slips.
    const char *sta, *spc, *firstTime, *jagup, *remk, *sHyun, *chkman;
    QList<double> loads; // the slips' loads in order; a negative load is a voided slip
};

QList<ScheduleSpec> scheduleSpecs()
{
    // Adding or removing a load changes the trucks of all later slips, since fillDay deals trucks
    // out in turn. The one slip of schedule 10 is the 22nd of the day and so gets truck position
    // 21 % 10 = 1, which the driver mark for that slip counts on.
    return {
        {"001", 1, "100001", "0001", "0001", 0, 240, "01", "01", "01", 0, "", "15", "0730", "표층 1차", "8시 전 도착 요망",
         "3공구", "김태영", {19.85, 20.10, 19.92, -20.00, 20.04, 19.77}},
        {"001", 2, "100002", "0002", "0003", 0, 180, "02", "01", "01", 0, "", "20", "0800", "기층 포설", "",
         "진입로 A구간", "", {22.40, 22.15, 21.98}},
        {"001", 3, "200001", "0006", "0002", 0, 300, "02", "01", "01", 0, "1", "15", "0830", "관급 확포장", "감독 입회",
         "STA.3+200", "이준호", {}},
        {"002", 4, "100003", "0003", "0004", 0, 120, "01", "02", "02", 1, "", "20", "0900", "단지 내 도로", "개질 온도 주의",
         "102동 앞", "", {18.90, 19.20}},
        {"001", 5, "100004", "0004", "0005", 1, 100, "04", "01", "03", 0, "", "30", "0900", "재생 표층", "",
         "B블록", "", {20.30, 20.05, 19.88, 20.12, 19.65}},
        {"", 6, "200002", "0007", "0006", 1, 80, "04", "01", "03", 0, "", "30", "1000", "도로 보수", "관급",
         "하길리 구간", "", {}},
        {"002", 7, "100005", "0005", "0001", 0, 60, "01", "01", "01", 1, "2", "20", "0700", "주차장 포장", "완료",
         "", "", {20.00, 20.00, 20.00}},
        {"001", 8, "200003", "0008", "0004", 0, 400, "01", "02", "02", 0, "", "10", "2100", "야간 덧씌우기", "차로 통제 22시",
         "상행 12km", "최상호", {}},
        {"001", 9, "100001", "0001", "0007", 2, 50, "", "", "", 0, "", "0", "1000", "폐아스콘 반입", "",
         "절삭재", "", {15.20, 14.85}},
        {"", 10, "100004", "0004", "0008", 3, 75, "02", "", "", 0, "", "0", "1100", "골재 판매", "",
         "", "", {24.50}},
        {"002", 11, "100002", "0002", "0002", 0, 90, "02", "01", "01", 1, "", "20", "1300", "오후 타설", "",
         "", "", {}},
        {"001", 12, "100003", "0003", "0003", 0, 150, "02", "01", "01", 0, "", "15", "1400", "기층 2차", "",
         "", "", {}},
    };
}

// Works on built-in arrays of any struct with a code field and compares the whole text. The
// pointer leads into the constant table, so it stays valid and nobody has to free it. It never
// returns null, so callers use the result directly.
template <typename T, size_t N>
const T *findByCode(const T (&items)[N], const QString &code)
{
    for (const T &i : items)
        if (QString::fromUtf8(i.code) == code)
            return &i;
    throw EngineError(eng::ErrInternal, QStringLiteral("샘플 코드 %1 이(가) 없습니다").arg(code));
}

// A null pointer gives a null QString, so optional texts need no check here.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// The hour is not wrapped at midnight: "2350" plus 20 minutes is 1450 minutes and gives "2410",
// which still sorts after the earlier slips.
QString addMinutes(const QString &hhmm, int minutes)
{
    const int m = hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt() + minutes;
    return QStringLiteral("%1%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

std::unique_ptr<eng::Connection> openRole(const eng::Settings &st, const QString &role)
{
    const eng::DataSourceSettings ds = st.dataSource(role);
    // Checked before anything is touched, so a folder set up for another kind of data source is
    // refused without removing a file.
    if (ds.kind != eng::DataSourceSettings::Kind::Sqlite)
        throw EngineError(eng::ErrSettings, QStringLiteral("데모 폴더는 SQLite 데이터 원본만 만듭니다 (%1)").arg(role));
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(ds.file).absolutePath());
    QFile::remove(ds.file); // a forced remake starts from empty databases
    return eng::Connection::open(ds, st.login(), eng::Secret());
}

// Master tables only; the day sets nothing but the customers' start date, two years earlier.
void fillSales(Inserter &ins, QDate day)
{
    const QString since = eng::dateText(day.addYears(-2));
    for (const Customer &c : kCustomers)
        ins.insert(QStringLiteral("ZTLM110"),
                   {{"D11_CODE", s(c.code)}, {"D11_CNAME", s(c.name)}, {"D11_TEL", s(c.tel)}, {"D11_NAME", s(c.boss)},
                    {"D11_CNO", s(c.bizNo)}, {"D11_UPTAE", s(c.uptae)}, {"D11_JONG", s(c.jong)},
                    {"D11_ADDR", s(c.addr)}, {"D11_POST", s(c.post)}, {"D11_CGUBUN", QString(QChar::fromLatin1(c.code[0]))},
                    {"D11_SDATE", since}, {"D11_REMK", s(c.remk)}, {"D11_여신액", c.credit}});
    for (const Staff &st : kStaff)
        ins.insert(QStringLiteral("ZTLM150"), {{"D15_CODE", s(st.code)}, {"D15_NAME", s(st.name)}});
    for (const Site &x : kSites) {
        // The staff name is stored in the site row next to the code, so it has to be looked up
        // here.
        const Staff *st = findByCode(kStaff, s(x.staff));
        ins.insert(QStringLiteral("ZTLM165"),
                   {{"D16_CODE", s(x.code)}, {"D16_CNAME", s(x.name)}, {"D15_CODE", s(x.staff)},
                    {"D16_15NAME", s(st->name)}, {"D16_TIME", x.minutes}, {"D16_KIRO", x.km},
                    {"D16_ADDR", s(x.addr)}, {"D16_TELE", s(x.tel)}, {"D16_REMK", s(x.remk)},
                    {"D11_CODE", s(x.customer)}});
    }
    for (const Mix &m : kMixes)
        ins.insert(QStringLiteral("ZTLM140"),
                   {{"D14_CODE", s(m.code)}, {"D14_NAME", s(m.name)}, {"HONHWA", s(m.filler)}, {"MISIZE", s(m.size)},
                    {"MIMATE", s(m.mate)}, {"MINONDO1", m.minT}, {"MAXONDO1", m.maxT}, {"TYPE", mixType(m)},
                    {"BHCGD", s(m.mortar)}});
}

// The trucks need kCustomers although the customers themselves go into the other database: the
// carrier's name is copied into CAR.
void fillShippingMasters(Inserter &ins)
{
    int seq = 0;
    for (const Truck &t : kTrucks) {
        const Customer *carrier = findByCode(kCustomers, s(t.carrier));
        // Drops the company-form mark wherever it stands in the name, in front or behind.
        const QString belong = s(carrier->name).remove(QStringLiteral("(주)"));
        // CARNO numbers the trucks from 1 in table order.
        ins.insert(QStringLiteral("CAR"),
                   {{"CNO", s(t.cno)}, {"NAME", s(t.driver)}, {"BINCAR", t.tare}, {"CELLPHONE", s(t.phone)},
                    {"BELONG", belong}, {"REM", s(t.rem)}, {"CARNO", ++seq}, {"MAXNO", t.maxno}});
    }
    for (const auto &a : kAggregates)
        ins.insert(QStringLiteral("GOLJAE"), {{"GNO", s(a[0])}, {"GOL", s(a[1])}});
    for (const Binder &b : kBinders)
        ins.insert(QStringLiteral("SIMENT"), {{"SNO", s(b.code)}, {"SIMENT", s(b.name)}, {"FLY", s(b.fly)},
                                              {"SLAG", s(b.slag)}, {"SC", 0}, {"SILC", 0}});
    for (const auto &f : kFillers)
        ins.insert(QStringLiteral("HONHWA"), {{"HNO", s(f[0])}, {"HONHWA", s(f[1])}, {"REMK", s(f[2])}});
}

// --- status station: the plant of the sample slips ---
// Recycled loads come from plant 2 (its drum takes reclaimed asphalt), so
// the status form's plant totals show both plants.
QString samplePlant(int hon)
{
    return hon == 1 ? QStringLiteral("2") : QStringLiteral("1");
}
// --- end status station ---

QString nameOf(const char *const (*list)[2], int n, const QString &code)
{
    // Unlike findByCode, an unknown or empty code is no error and gives an empty name, since a
    // schedule may have no aggregate.
    for (int i = 0; i < n; ++i)
        if (s(list[i][0]) == code)
            return s(list[i][1]);
    return {};
}

// Slips of the work day that are no plain issue, so that the truck lists
// and the trip list show every counting rule: the n-th slip (from 1) of a
// schedule with its status and word, or under a driver other than the
// truck's own. The trip-only one belongs to a schedule of "002", the
// return trip to a waste one: the console's asphalt totals of company 1
// stay as the schedules' figures give them.
struct SlipMark {
    // nth counts all slips of the schedule, voided ones included: in schedule 1 the fourth slip is
    // the void one, so a mark for the slip after it would need nth 5.
    int code, nth, chek;
    // A null driver means the truck's own. The word goes to CHEK_CONT and may be empty.
    const char *word, *driver;
};
const SlipMark kSlipMarks[] = {
    {1, 3, 2, "재발", nullptr},
    {4, 2, 5, "탕수", nullptr},
    {9, 2, 1, "회차", nullptr},
    {10, 1, 0, "", "이강민"}, // 4087, whose own driver is 이강호
};

const SlipMark *slipMark(int code, int nth)
{
    // At most one mark applies to a slip: the first that fits is taken.
    for (const SlipMark &m : kSlipMarks)
        if (m.code == code && m.nth == nth)
            return &m;
    // Null is the usual result and stands for a plain slip.
    return nullptr;
}

// Writes each schedule's slips first and then the schedule with the sums they gave. The same
// figures go to out, so the caller can compare the database against them.
void fillDay(Inserter &ins, QDate day, DemoFolder &out)
{
    const QString dayText = eng::dateText(day);
    const HochingTexts h = hochingTexts();
    QMap<QString, int> lastSlipNo; // product kind + entity -> highest CONO
    // Runs on from schedule to schedule, so trucks are dealt out in turn over the whole day and
    // start again after the tenth.
    int truck = 0;
    for (const ScheduleSpec &sp : scheduleSpecs()) {
        const Customer *cust = findByCode(kCustomers, s(sp.customer));
        const Site *site = findByCode(kSites, s(sp.site));
        const Mix *mix = findByCode(kMixes, s(sp.mix));
        const QString bhap = mixType(*mix);
        const QString gol = nameOf(kAggregates, int(std::size(kAggregates)), s(sp.gno));
        // The test is needed because findByCode throws on an empty code.
        const Binder *binder = QString(sp.sno).isEmpty() ? nullptr : findByCode(kBinders, s(sp.sno));
        const QString filler = QString(sp.hno).isEmpty() ? QString()
                                                         : s(kFillers[QString(sp.hno).toInt() - 1][1]);
        const QString simen = binder ? s(binder->name) : QString();
        // Number runs are kept per product kind and entity. Kind 3 without an entity uses "3001",
        // the same key as kind 3 of "001".
        const QString entityKey = QString::number(sp.hon) + (QString(sp.entity).isEmpty() ? QStringLiteral("001") : s(sp.entity));

        double ch = 0;
        int nuge = 0, trip = 0;
        // lastTime starts at the planned first time, so a schedule without slips still gets a time
        // in F_TIME; its truck stays empty.
        QString time = s(sp.firstTime), lastTime = s(sp.firstTime), lastCar;
        for (double load : sp.loads) {
            const Truck &t = kTrucks[truck++ % std::size(kTrucks)];
            const Customer *carrier = findByCode(kCustomers, s(t.carrier));
            ++trip;
            const SlipMark *mark = slipMark(sp.code, trip);
            // A negative load wins over a mark. Status 1 can come from either: schedule 1 has a
            // load of -20.00, schedule 9 a return trip with a positive load.
            const int chek = load < 0 ? 1 : mark ? mark->chek : 0;
            const bool voided = chek == 1;
            const double lube = std::abs(load);
            const QString word = load < 0 ? QStringLiteral("삭제") : mark ? s(mark->word) : QString();
            const QString driver = mark && mark->driver ? s(mark->driver) : s(t.driver);
            if (!voided) {
                // Rounded after each addition so that binary fractions do not pile up. Schedule 1
                // goes 19.85, 39.95, 59.87, skips the void, then 79.91 and 99.68 after 5 counted
                // trips.
                ch = eng::roundHalfAway(ch + lube, 2);
                ++nuge;
            }
            // Taken for void slips too, so the numbers have no gaps.
            const int cono = ++lastSlipNo[entityKey];
            const Mix *m = mix;
            // The middle of the range, moved by the trip number: for 150 to 170 the first three
            // slips have 160, 161 and 159. Mixes without a range get 0.
            const int temp = m->maxT > 0 ? (m->minT + m->maxT) / 2 + (trip % 3) - 1 : 0;
            // A void slip carries the totals it would have made. In schedule 1 it shows 59.87 +
            // 20.00 = 79.87 and trip 4, and the next slip is trip 4 as well.
            Row slip = {{"법인코드", s(sp.entity)}, {"CODE", sp.code}, {"SCODE", s(cust->code)},
                        {"SAHO", s(cust->name)}, {"HCODE", s(site->code)}, {"HYUN", s(site->name)},
                        {"BCODE", s(mix->code)}, {"BHAP", bhap}, {"HON", sp.hon}, {"TIME", time},
                        {"DATE", dayText}, {"CNO", s(t.cno)}, {"NAME", driver}, {"CONO", cono},
                        {"LUBE", lube}, {"NUGE2", voided ? ch + lube : ch}, {"CHEK", chek},
                        {"CHEK_CONT", word},
                        {"NUGE1", voided ? nuge + 1 : nuge}, {"BNO", samplePlant(sp.hon)}, {"HONHWA", filler},
                        {"GOL", gol}, {"SIMEN", simen}, {"PRT", sp.prt}, {"M_BCODE", s(carrier->code)},
                        {"M_BHAP", s(carrier->name)}, {"S_GER", s(cust->remk)}, {"S_HYUN", s(sp.sHyun)},
                        {"S_TEL", s(cust->tel)}, {"H_TEL", s(site->tel)}, {"CHKMAN", s(sp.chkman)},
                        {"TEMP", temp}, {"BINCAR", t.tare}, {"CHULMAN", h.shipper}};
            // Only recycled mixes fill the columns for old and new material.
            if (sp.hon == 1)
                slip << QPair<QString, QVariant>{"MIXOLD", h.mixOld} << QPair<QString, QVariant>{"MIXNEW", h.mixNew}
                     << QPair<QString, QVariant>{"MIXRECYCLE", h.mixRecycle}
                     << QPair<QString, QVariant>{"RECYCLEQTY", h.recycleQty};
            ins.insert(QStringLiteral("SONGJANG"), slip);
            ++out.slipCount;
            // Void slips count here too: the schedule's last time and truck are those of the last
            // slip written.
            lastTime = time;
            lastCar = s(t.cno);
            // At least 12 minutes apart. Schedule 9 has a spacing of "0", so its slips are at
            // "1000" and "1012".
            time = addMinutes(time, std::max(QString(sp.spc).toInt(), 12));
        }
        // What is left of the plan: 240 - 99.68 = 140.32 for schedule 1.
        const double jan = eng::roundHalfAway(sp.ye - ch, 2);
        // CHK is 1 as long as nothing has shipped.
        ins.insert(QStringLiteral("YEJUNG"),
                   {{"법인코드", s(sp.entity)}, {"CODE", sp.code}, {"SCODE", s(cust->code)}, {"SAHO", s(cust->name)},
                    {"HCODE", s(site->code)}, {"HYUN", s(site->name)}, {"BCODE", s(mix->code)}, {"BHAP", bhap},
                    {"HON", sp.hon}, {"YE", sp.ye}, {"CH", ch}, {"JAN", jan}, {"NUGE", nuge},
                    {"HONHWA", filler}, {"GNO", s(sp.gno)}, {"GOL", gol}, {"SNO", s(sp.sno)}, {"SIMEN", simen},
                    {"FLY", binder ? s(binder->fly) : QString()}, {"SLAG", binder ? s(binder->slag) : QString()},
                    {"HNO", s(sp.hno)}, {"F_TIME", lastTime}, {"F_CARNO", lastCar}, {"PRT", sp.prt},
                    {"STA_TIME", s(sp.sta)}, {"SPC_TIME", s(sp.spc)}, {"JAGUP", s(sp.jagup)}, {"REMK", s(sp.remk)},
                    {"DATE", dayText}, {"S_GER", s(cust->remk)}, {"S_HYUN", s(sp.sHyun)}, {"S_TEL", s(cust->tel)},
                    {"H_TEL", s(site->tel)}, {"CHK", ch > 0 ? 0 : 1}, {"CHKMAN", s(sp.chkman)}});
        // The last value is the number of slips with the voided ones, unlike nuge: schedule 1
        // reports 5 counted trips and 6 slips.
        out.schedules << DemoSchedule{sp.code, s(sp.entity), sp.hon, sp.ye, ch, jan, nuge, int(sp.loads.size())};
    }
}

// ---------------------------------------------- the work day's water-truck runs

// Two trucks on two schedules, one run void (CHEK 1), so the run screens,
// the truck counts and the reports have rows of the day.
void fillWaterRuns(Inserter &ins, QDate day, DemoFolder &out)
{
    const QString dayText = eng::dateText(day);
    // scheduleSpecs builds a new list on each call; the references taken in the loop are good only
    // while this copy lives.
    const QList<ScheduleSpec> specs = scheduleSpecs();
    struct Run {
        const char *time;
        int truck, schedule, chek;
    };
    // Truck and schedule are positions from 0, not codes: {"1020", 3, 1, 0} is the fourth truck on
    // schedule 2.
    const Run runs[] = {{"0940", 0, 0, 0}, {"1020", 3, 1, 0}, {"1110", 0, 1, 0}, {"1330", 3, 0, 1}, {"1415", 0, 0, 0}};
    int cono = 0;
    for (const Run &r : runs) {
        const Truck &t = kTrucks[r.truck];
        const ScheduleSpec &sp = specs[r.schedule];
        const Customer *cust = findByCode(kCustomers, s(sp.customer));
        const Site *site = findByCode(kSites, s(sp.site));
        const Mix *mix = findByCode(kMixes, s(sp.mix));
        // The void run keeps its place in the numbering, so the run after it is number 5.
        ++cono;
        ins.insert(QStringLiteral("WATOR"),
                   {{"CONO", cono}, {"WDATE", dayText}, {"WTIME", s(r.time)}, {"CNO", s(t.cno)}, {"NAME", s(t.driver)},
                    {"CODE", sp.code}, {"SCODE", s(cust->code)}, {"SAHO", s(cust->name)}, {"HCODE", s(site->code)},
                    {"HYUN", s(site->name)}, {"BCODE", s(mix->code)}, {"BHAP", mixType(*mix)}, {"BNO", QStringLiteral("2")},
                    {"CHEK", r.chek}, {"WA_NUGE1", cono}, {"DATE", dayText}, {"법인코드", s(sp.entity)}, {"HON", sp.hon}});
        ++out.waterRuns;
    }
}

// ------------------------------- the day before (batch-record printouts)

struct BatchSchedule {
    // The day before has its own short list; its numbers may repeat those of the work day because
    // the rows differ by date.
    int code;
    const char *customer, *site, *mix;
    int hon;
};
// Every code used in kBatchSlips must be listed here, since fillBatchDay uses the schedule it
// finds without a check.
const BatchSchedule kBatchSchedules[] = {
    {1, "100001", "0001", "0001", 0},
    {2, "200001", "0006", "0002", 0},
    {3, "100003", "0003", "0003", 0},
    {4, "100004", "0004", "0005", 1},
};

struct BatchSlipSpec {
    // Slip numbers follow the order of the list, not the time. Schedules 1, 2 and 3 are all kind 0
    // and share one run, so the first slip of schedule 3 gets number 11.
    const char *time;
    int code;
    double lube;
    int chek;        // 1 void, 5 trip-only correction
    const char *bno; // "3" and "4" count for plants 1 and 2
    double mollube;  // plant 2's mortar share
};
// Plant 1 with a void, a trip-only correction and a slip of plant "3";
// plant 2 with mortar shares, a slip of plant "4" and a void.
const BatchSlipSpec kBatchSlips[] = {
    {"0705", 1, 19.85, 0, "1", 0},    {"0720", 1, 20.10, 0, "1", 0},    {"0735", 1, 19.92, 1, "1", 0},
    {"0750", 1, 20.04, 0, "1", 0},    {"0805", 1, 19.77, 5, "1", 0},    {"0820", 1, 20.30, 0, "1", 0},
    {"0740", 2, 22.40, 0, "1", 0},    {"0810", 2, 22.15, 0, "3", 0},    {"0840", 2, 21.98, 0, "1", 0},
    {"1310", 2, 22.05, 0, "1", 0},    {"0900", 4, 20.30, 0, "1", 0},    {"0930", 4, 20.05, 0, "1", 0},
    {"1330", 4, 19.88, 0, "1", 0},    {"0715", 3, 18.50, 0, "2", 0.50}, {"0745", 3, 18.20, 0, "2", 0},
    {"0815", 3, 18.75, 0, "4", 0.50}, {"1405", 3, 18.40, 1, "2", 0},    {"1420", 3, 18.60, 0, "2", 0.80},
};
// The mortar of plant 2's slips: code and text as its queue rows carry them.
const char *const kMortarCode = "0004";

// Sums are kept in maps by schedule number because the slips of all schedules sit in one list; the
// schedule rows can be written only after the whole list has been read.
void fillBatchDay(Inserter &ins, QDate day, DemoFolder &out)
{
    const QString dayText = eng::dateText(day);
    const HochingTexts h = hochingTexts();
    QMap<int, int> lastSlipNo; // product kind -> highest CONO (entity "001")
    // Reading a number not seen yet gives 0, so no map needs filling beforehand.
    QMap<int, double> shipped;
    QMap<int, int> trips;
    QMap<int, QString> lastTime, lastCar;
    // Starts at the fourth truck, so this day deals them out differently from the work day.
    int truck = 3;
    for (const BatchSlipSpec &sp : kBatchSlips) {
        const BatchSchedule *sc = nullptr;
        for (const BatchSchedule &x : kBatchSchedules)
            if (x.code == sp.code)
                sc = &x;
        const Customer *cust = findByCode(kCustomers, s(sc->customer));
        const Site *site = findByCode(kSites, s(sc->site));
        const Mix *mix = findByCode(kMixes, s(sc->mix));
        const Truck &t = kTrucks[truck++ % std::size(kTrucks)];
        const Customer *carrier = findByCode(kCustomers, s(t.carrier));
        // "3" belongs with plant 1 and "4" with plant 2, but BNO keeps the text as given.
        const bool plant2 = QByteArray(sp.bno) == "2" || QByteArray(sp.bno) == "4";
        const Mix *mortar = findByCode(kMixes, s(kMortarCode));
        // Only a void slip stays out of the sums; the trip-only correction adds its load and its
        // trip.
        if (sp.chek != 1) {
            shipped[sp.code] = eng::roundHalfAway(shipped[sp.code] + sp.lube, 2);
            ++trips[sp.code];
        }
        const int cono = ++lastSlipNo[sc->hon];
        const QString chekWord = sp.chek == 1 ? QStringLiteral("삭제") : sp.chek == 5 ? QStringLiteral("탕수") : QString();
        // The row below is built from this record, so what the caller gets in batchSlips and what
        // the table holds are the same values.
        BatchDaySlip b;
        b.time = s(sp.time);
        b.bcode = s(mix->code);
        b.bhap = mixType(*mix);
        b.cno = s(t.cno);
        b.scode = s(cust->code);
        b.saho = s(cust->name);
        b.hcode = s(site->code);
        b.hyun = s(site->name);
        b.bno = s(sp.bno);
        // The M_ columns have two uses: plant 2 puts the mortar mix there, plant 1 the carrier of
        // the truck.
        b.mBcode = plant2 ? s(mortar->code) : s(carrier->code);
        b.mBhap = plant2 ? s(mortar->name) : s(carrier->name);
        b.lube = sp.lube;
        b.mollube = sp.mollube;
        b.chek = sp.chek;
        // Here a void slip shows the sums reached before it, unlike in fillDay: the void of 19.92
        // in schedule 1 carries 39.95 and 2 trips.
        ins.insert(QStringLiteral("SONGJANG"),
                   {{"법인코드", QStringLiteral("001")}, {"CODE", sp.code}, {"SCODE", b.scode}, {"SAHO", b.saho},
                    {"HCODE", b.hcode}, {"HYUN", b.hyun}, {"BCODE", b.bcode}, {"BHAP", b.bhap}, {"HON", sc->hon},
                    {"TIME", b.time}, {"DATE", dayText}, {"CNO", b.cno}, {"NAME", s(t.driver)}, {"CONO", cono},
                    {"LUBE", sp.lube}, {"NUGE2", shipped[sp.code]}, {"CHEK", sp.chek}, {"CHEK_CONT", chekWord},
                    {"NUGE1", trips[sp.code]}, {"BNO", b.bno}, {"MOLLUBE", sp.mollube}, {"M_BCODE", b.mBcode},
                    {"M_BHAP", b.mBhap}, {"PRT", 0}, {"TEMP", (mix->minT + mix->maxT) / 2}, {"BINCAR", t.tare},
                    {"CHULMAN", h.shipper}});
        out.batchSlips << b;
        // Overwritten with each slip, so the last one in list order stays, void or not.
        lastTime[sp.code] = b.time;
        lastCar[sp.code] = b.cno;
    }
    for (const BatchSchedule &sc : kBatchSchedules) {
        const Customer *cust = findByCode(kCustomers, s(sc.customer));
        const Site *site = findByCode(kSites, s(sc.site));
        const Mix *mix = findByCode(kMixes, s(sc.mix));
        // The plan is the shipped sum rounded up to full tens: schedule 1 ships 100.06, so it
        // plans 110 and has 9.94 left.
        const double ye = std::ceil(shipped[sc.code] / 10) * 10;
        ins.insert(QStringLiteral("YEJUNG"),
                   {{"법인코드", QStringLiteral("001")}, {"CODE", sc.code}, {"SCODE", s(cust->code)}, {"SAHO", s(cust->name)},
                    {"HCODE", s(site->code)}, {"HYUN", s(site->name)}, {"BCODE", s(mix->code)}, {"BHAP", mixType(*mix)},
                    {"HON", sc.hon}, {"YE", ye}, {"CH", shipped[sc.code]}, {"JAN", eng::roundHalfAway(ye - shipped[sc.code], 2)},
                    {"NUGE", trips[sc.code]}, {"F_TIME", lastTime[sc.code]}, {"F_CARNO", lastCar[sc.code]},
                    {"STA_TIME", QStringLiteral("2")}, {"SPC_TIME", QStringLiteral("15")}, {"DATE", dayText},
                    {"CHK", 0}});
    }
    out.batchDay = dayText;
}

// --- purchase orders and the order-based schedules ---
// Private orders (K17A) of the private sample customers and public orders
// (K18A) of the public ones, numbered as the order dialogs number them:
// class digit ("2" public), yymmdd of the order date, the day's sequence.
// Schedules 1 and 3 of the work day ship against an order; the public one
// also shipped on an earlier day, so its order has less left than it says.
struct OrderSpec {
    // Codes again. The site must be one of the customer's own, which nothing here checks.
    const char *customer, *site, *mix;
    double qty;
    int daysBefore; // the order date before the work day
};
// The position is part of the numbering: kOrderSchedules calls the first public order 4 because
// four private ones stand before it, so an entry added here means changing that index.
const OrderSpec kPrivateOrders[] = {
    {"100001", "0001", "0001", 600, 20}, {"100001", "0001", "0002", 300, 20},
    {"100002", "0002", "0003", 400, 12}, {"100003", "0003", "0004", 250, 12},
};
const OrderSpec kPublicOrders[] = {
    {"200001", "0006", "0002", 350, 30}, {"200002", "0007", "0006", 200, 30}, {"200003", "0008", "0004", 1500, 12},
};
// Work-day schedule number -> the order it ships against (index in the
// lists above; public orders after the private ones).
const std::pair<int, int> kOrderSchedules[] = {{1, 0}, {3, 4}};
// Must be less than the age of the first public order, 30 days, or the goods would have left
// before they were ordered.
constexpr int kEarlierDay = 14; // days before the work day of the earlier shipment
const double kEarlierLoads[] = {20.00, 20.00, 19.50};

QString orderNumberOf(const OrderSpec &o, bool isPublic, QDate day, int sequence)
{
    // The second private order dated 5 March 2024 of a class 1 customer would be "1240305002":
    // class, date, and a sequence padded to three digits.
    return (isPublic ? QStringLiteral("2") : QString(QChar::fromLatin1(o.customer[0])))
        + day.addDays(-o.daysBefore).toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
}

// The numbers of all sample orders, private first; sequences count per
// order date over both tables.
QStringList sampleOrderNumbers(QDate day)
{
    // Both lists share the counter. Two private orders are 12 days old and take 001 and 002, so
    // the public one of that date gets 003.
    QMap<int, int> sequence; // days before -> last sequence
    QStringList out;
    for (const OrderSpec &o : kPrivateOrders)
        out << orderNumberOf(o, false, day, ++sequence[o.daysBefore]);
    for (const OrderSpec &o : kPublicOrders)
        out << orderNumberOf(o, true, day, ++sequence[o.daysBefore]);
    return out;
}

void fillOrders(Inserter &ins, QDate day)
{
    const QStringList numbers = sampleOrderNumbers(day);
    // Runs through both lists without a reset, in step with the private-first order of
    // sampleOrderNumbers.
    int n = 0;
    // false has to come first, or each order would get another one's number.
    for (const bool isPublic : {false, true}) {
        // The two arrays differ in length and so in type; the span lets one loop handle both.
        const auto &list = isPublic ? std::span<const OrderSpec>(kPublicOrders) : std::span<const OrderSpec>(kPrivateOrders);
        for (const OrderSpec &o : list) {
            const Customer *c = findByCode(kCustomers, s(o.customer));
            const Site *site = findByCode(kSites, s(o.site));
            const Mix *mix = findByCode(kMixes, s(o.mix));
            const Staff *staff = findByCode(kStaff, s(site->staff));
            const QString date = eng::dateText(day.addDays(-o.daysBefore));
            // The columns both tables have; number, quantity and dates have other names in each
            // and are added below.
            Row r = {{"법인코드", QStringLiteral("001")}, {"공장코드", QStringLiteral("001")},
                     {"D11_CODE", s(c->code)}, {"D11_CNAME", s(c->name)}, {"D16_CODE", s(site->code)},
                     {"D16_CNAME", s(site->name)}, {"D14_CODE", s(mix->code)}, {"D14_NAME", s(mix->name)},
                     {"D14_HONHWA", s(mix->filler)}, {"D15_CODE", s(staff->code)}, {"D15_NAME", s(staff->name)},
                     {"YE_DATE", date}};
            if (isPublic)
                r << QPair<QString, QVariant>{"D18_ORDER", numbers[n]} << QPair<QString, QVariant>{"D18_QTY", o.qty}
                  << QPair<QString, QVariant>{"D18_NAPDAY", date} << QPair<QString, QVariant>{"D18_FSTDAY", date}
                  << QPair<QString, QVariant>{"D18_CGEDAY", date};
            else
                r << QPair<QString, QVariant>{"D17_ORDER", numbers[n]} << QPair<QString, QVariant>{"D17_QTY", o.qty}
                  << QPair<QString, QVariant>{"DATE", date};
            ins.insert(isPublic ? QStringLiteral("K18A") : QStringLiteral("K17A"), r);
            ++n;
        }
    }
}

// The order numbers on the work day's schedules and their slips, and the
// public order's shipment of an earlier day (a schedule with its slips).
void fillOrderSchedules(Inserter &ins, eng::Connection &c, QDate day)
{
    // The same numbers as in the sales database, because the result depends only on the constant
    // tables and the day.
    const QStringList numbers = sampleOrderNumbers(day);
    const QString dayText = eng::dateText(day);
    for (const auto &[code, order] : kOrderSchedules) {
        // Slips and schedule must carry the same number. The rows are found by date and schedule
        // number, which is unique within the work day. Before fillDay has run, this would match
        // nothing and raise no error.
        for (const char *table : {"yejung", "songjang"})
            c.exec(QStringLiteral("UPDATE \"%1\" SET \"order_no\" = ? WHERE \"date\" = ? AND \"code\" = ?").arg(QLatin1String(table)),
                   {numbers[order], dayText, code});
    }
    // The order that work-day schedule 3 ships against, so its earlier shipment and the current
    // schedule draw on the same quantity.
    const OrderSpec &o = kPublicOrders[0];
    const Customer *cust = findByCode(kCustomers, s(o.customer));
    const Site *site = findByCode(kSites, s(o.site));
    const Mix *mix = findByCode(kMixes, s(o.mix));
    const QString earlier = eng::dateText(day.addDays(-kEarlierDay));
    // The first public number comes right after the private ones, at position 4.
    const QString number = numbers[int(std::size(kPrivateOrders))];
    double ch = 0;
    int cono = 0;
    QString time = QStringLiteral("0800"), last;
    for (double load : kEarlierLoads) {
        // Uses cono before it is raised, so the trucks are the first three of the table.
        const Truck &t = kTrucks[cono % std::size(kTrucks)];
        // Goes 20.00, 40.00, 59.50, which is the amount already taken from the order's 350.
        ch = eng::roundHalfAway(ch + load, 2);
        ++cono;
        ins.insert(QStringLiteral("SONGJANG"),
                   {{"법인코드", QStringLiteral("001")}, {"CODE", 1}, {"SCODE", s(cust->code)}, {"SAHO", s(cust->name)},
                    {"HCODE", s(site->code)}, {"HYUN", s(site->name)}, {"BCODE", s(mix->code)}, {"BHAP", mixType(*mix)},
                    {"HON", 0}, {"TIME", time}, {"DATE", earlier}, {"CNO", s(t.cno)}, {"NAME", s(t.driver)},
                    {"CONO", cono}, {"LUBE", load}, {"NUGE1", cono}, {"NUGE2", ch}, {"BNO", QStringLiteral("1")},
                    {"ORDER_NO", number}, {"S_TEL", s(cust->tel)}, {"H_TEL", s(site->tel)}});
        last = time;
        time = addMinutes(time, 30);
    }
    const int trips = int(std::size(kEarlierLoads));
    // Planned 100, shipped 59.50, so 40.50 is left. trips - 1 is the position of the truck that
    // carried the last load.
    ins.insert(QStringLiteral("YEJUNG"),
               {{"법인코드", QStringLiteral("001")}, {"CODE", 1}, {"SCODE", s(cust->code)}, {"SAHO", s(cust->name)},
                {"HCODE", s(site->code)}, {"HYUN", s(site->name)}, {"BCODE", s(mix->code)}, {"BHAP", mixType(*mix)},
                {"HON", 0}, {"YE", 100.0}, {"CH", ch}, {"JAN", eng::roundHalfAway(100.0 - ch, 2)}, {"NUGE", trips},
                {"F_TIME", last}, {"F_CARNO", s(kTrucks[(trips - 1) % std::size(kTrucks)].cno)}, {"STA_TIME", QStringLiteral("2")},
                {"SPC_TIME", QStringLiteral("30")}, {"DATE", earlier}, {"S_TEL", s(cust->tel)}, {"H_TEL", s(site->tel)},
                {"ORDER_NO", number}});
}
// --- end purchase orders ---

} // namespace

// --- console: orders waiting in the plant-1 queue ---
QList<QueueOrder> sampleQueueOrders()
{
    QList<QueueOrder> out;
    // The production quantity is what the plant-1 panel's frame carries,
    // 9.99 t at most; the slip quantity is the truck's load.
    const struct {
        // Numbered from 1, unlike the positions in fillWaterRuns, while truck below counts from 0:
        // {1, 0, 9.5} is schedule 1 with the first truck.
        int schedule;
        int truck;
        double lube;
    } orders[] = {{1, 0, 9.5}, {5, 4, 8.0}};
    const QList<ScheduleSpec> specs = scheduleSpecs();
    for (const auto &o : orders) {
        // Relies on schedule numbers being the list position plus one.
        const ScheduleSpec &sp = specs[o.schedule - 1];
        const Truck &t = kTrucks[o.truck];
        const Customer *carrier = findByCode(kCustomers, s(t.carrier));
        const Mix *mix = findByCode(kMixes, s(sp.mix));
        // o.lube is the production quantity and must stay within 9.99, while 20.0 is the quantity
        // on the slip.
        out << QueueOrder{sp.code, s(t.cno), s(t.driver), s(findByCode(kCustomers, s(sp.customer))->name),
                          s(findByCode(kSites, s(sp.site))->name), s(mix->code), mixType(*mix), s(carrier->code),
                          s(carrier->name), t.tare, o.lube, 20.0, sp.hon};
    }
    return out;
}
// --- end console ---

HochingTexts hochingTexts()
{
    // The values are matched by position, so their order must follow the members of HochingTexts.
    // fillDay and fillBatchDay take the shipper and the mix texts from here.
    return {QStringLiteral("김민수"), QStringLiteral("야간 출하 시 사전 연락 바랍니다"), QStringLiteral("구재 30%"),
            QStringLiteral("신재 70%"), QStringLiteral("30%"), QStringLiteral("RWC-1 13")};
}

// Without full only master data and purchase orders are written, and out stays as it came.
void fillDatabases(const QString &folder, const QString &schemaText, QDate day, bool full, DemoFolder &out)
{
    const eng::Settings st = eng::Settings::load(QDir(folder).filePath(QStringLiteral("stations.ini")), folder);
    const eng::Schema schema = eng::Schema::parse(schemaText, QStringLiteral("schema/tables.txt"));
    // The roles are independent: if sales fails, shipping has already been committed and closed
    // and keeps its rows.
    for (const QString &role : {QStringLiteral("shipping"), QStringLiteral("sales")}) {
        auto c = openRole(st, role);
        // The tables are created before the transaction starts, so a rollback leaves an empty
        // database with its tables in place.
        schema.create(*c, role);
        Inserter ins(*c, schema);
        c->begin();
        try {
            if (role == QLatin1String("sales")) {
                fillSales(ins, day);
                // Reads nothing back from the rows of fillSales; codes and names come from the
                // constant tables.
                fillOrders(ins, day);
            } else {
                fillShippingMasters(ins);
                if (full) {
                    fillDay(ins, day, out);
                    fillWaterRuns(ins, day, out);
                    // The day before the work day. Its schedule rows make fillHistory leave that
                    // day out later.
                    fillBatchDay(ins, day.addDays(-1), out);
                }
                if (full)
                    fillOrderSchedules(ins, *c, day);
            }
            c->commit();
        } catch (...) {
            // Undoes this role's rows and passes the error on; the role after it is then not
            // opened.
            c->rollback();
            throw;
        }
        c->close();
    }
}

} // namespace st::demo
