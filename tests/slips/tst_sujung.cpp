// The older slip managers over the demo folder's real views, on SQLite and
// (the _pg build) PostgreSQL: sujung1's corrections as one table on a
// fixture of three schedules and six slips, each row followed by the totals
// helper; the truck cell; sujung2 over day files written by python3-dbf and
// by the engine (listing, bad files, corrections on the start-up day and on
// another, adding, void and renumbering); two stations adding at once; and
// sujung1 run by keyboard from the running console's launcher.
#include "../engine/dbf_testutil.h"
#include "common/day_file.h"
#include "common/edit0.h"
#include "common/modules.h"
#include "console/mirox_form.h"
#include "console/open.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule_recount.h"
#include "slips/day_listing.h"
#include "slips/old_slip_grid.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "slips/slip_corrections.h"
#include "slips/sujung1_form.h"
#include "slips/sujung2_form.h"
#include "support/modaldriver.h"
#include "support/peer_transaction.h"
#include "support/pg_folder.h"
#include "server/serverfixture.h"
#include "support/slip_totals.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace st;

namespace {

// The day in the dotted form the date columns hold. The same day is written as 240307 in lcymd and
// in the day file's name, and as 2024-03-07 in the rows handed to python, so a change here has to
// be made in those places too.
const QString kDay = QStringLiteral("2024.03.07");

#ifdef TAVO_TEST_PG
// A constant instead of the bare macro, so that the tests can branch with a plain if and both
// branches are compiled in either build.
constexpr bool kOnPg = true;
#else
constexpr bool kOnPg = false;
#endif

// The fixture's slips: schedule 81 has A, B, C and the void V in trip
// order (trucks in another order than the trips); 82 has D, whose load is
// still 0; 83 has F.
struct FixtureSlip {
    // The letter by which the data rows refer to a slip, as in "C.lube=9". It is looked up by
    // cono() and is not written to the database.
    const char *name;
    // nuge1 is the trip number within the schedule. V and C both have 3, because a void slip uses
    // up no trip.
    int code, cono, nuge1;
    // lube is the slip's own load and nuge2 the running total of the schedule up to and including
    // it.
    double lube, nuge2;
    // 0 is an untouched slip and 1 a void one; the corrections below turn 0 into 3.
    int chek;
    const char *time, *cno;
};
// The running totals must be right as written, since fixture() inserts them as they stand: B is 10
// + 12 = 22, V is 22 + 5 = 27, and C is 22 + 8 = 30, not 35, because the void load of 5 is left
// out. The expected values of the tests are worked out from these numbers.
const FixtureSlip kSlips[] = {
    {"A", 81, 901, 1, 10, 10, 0, "0900", "3333"}, {"B", 81, 902, 2, 12, 22, 0, "0910", "1111"},
    {"V", 81, 907, 3, 5, 27, 1, "0915", "4444"},  {"C", 81, 903, 3, 8, 30, 0, "0920", "2222"},
    {"D", 82, 904, 1, 0, 0, 0, "0930", "5555"},   {"F", 83, 906, 1, 20, 20, 0, "0940", "6666"},
};

// The day files lie below the program folder's "share" (sha_d "H:",
// def_dir empty); withDrive: the installation maps drive H there. (The demo
// folder maps G: for the dispatch screen, so the test keeps a letter of its own.)
struct Slips {
    // The station is up by the time the body runs, because open() is called in the initialiser
    // list; the globals can therefore be set here.
    explicit Slips(bool withDrive = false) : f(options()), c(open(f, withDrive))
    {
        f.g().송장인쇄 = 0.0;
        // Created only where the station has not made it already; an existing value is left alone.
        if (!f.g().lcymd.exists())
            f.g().lcymd.create(QStringLiteral("240307"));
        // The day file writers create or rename their file in this folder and do not make it
        // themselves.
        QDir().mkpath(f.file(QStringLiteral("share/vanop/SODBF")));
        // Set even without withDrive. H: is then a letter that the installation does not map,
        // which is the "unmapped drive" case of badDayFile.
        f.g().sha_d = QStringLiteral("H:");
        f.g().def_dir = QString();
    }
    // The station is left closed so that open() can still change stations.ini and the database
    // before it starts.
    static tst::StationFixture::Options options()
    {
        tst::StationFixture::Options o;
        o.open = false;
        return o;
    }
    // Static, because it runs while the members are still being initialised and c is not bound
    // yet. The order matters: the drive line and the move to PostgreSQL come before the restart,
    // and the connection is taken from the station that the restart has opened.
    static eng::Connection &open(tst::StationFixture &f, bool withDrive)
    {
        if (withDrive) {
            const QByteArray ini = QStringLiteral("drive.H = %1\n").arg(f.file(QStringLiteral("share"))).toUtf8();
            // Opened for appending, so that the settings the fixture already wrote to the file
            // stay.
            QFile file(f.file(QStringLiteral("stations.ini")));
            if (!file.open(QIODevice::Append))
                qFatal("stations.ini");
            file.write(ini);
        }
        if (kOnPg)
            tst::moveToPostgres(f);
        f.restart(true);
        return *f.station().nhnd();
    }
    Station &s() { return f.station(); }
    // The cast is to a reference, so an area that is not a ViewCursor ends the test with
    // std::bad_cast and not with a null pointer.
    eng::ViewCursor &song() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_song"))); }
    eng::ViewCursor &yejung() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_yejung"))); }

    // Brings every schedule of the day in line with its slips by the statements of
    // recountStatements. addSchedule and addSlip are plain inserts that leave the schedule's
    // totals alone, so this has to follow them before totalsDisagree() can be expected to come
    // back empty.
    void recountAll()
    {
        const eng::SqlRows r = c.query(QStringLiteral("SELECT \"code\" FROM \"yejung\" WHERE \"date\" = ?"), {kDay});
        for (const auto &row : r.rows)
            for (const eng::ServerStatement &st : recountStatements(row[0].toInt(), kDay))
                c.exec(st.sql, st.params);
    }
    // The customer name is built from the code, and addSlip builds the same one, so a slip and its
    // schedule agree on it. The defaults give an ordinary schedule of entity 001; the tests that
    // need another entity or kind pass entity and hon.
    void addSchedule(int code, const QString &entity = QStringLiteral("001"), int chk = 3, int hon = 0)
    {
        c.exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", \"scode\", \"saho\", \"hcode\", \"hyun\", \"bcode\", \"bhap\", "
                              "\"hon\", \"ye\", \"법인코드\", \"chk\", \"prt\") VALUES (?, ?, '100001', ?, '0001', '시험현장', '1-234', "
                              "'13-240-10', ?, 100, ?, ?, 0)"),
               {kDay, code, QStringLiteral("시험거래처%1").arg(code), hon, entity, chk});
    }
    // Inserts one slip exactly as given. nuge2 is not worked out here, so the caller supplies a
    // total that fits the slips before it. With chek 1 the text mark in chek_cont is written as
    // well, so that a void slip carries both marks.
    void addSlip(int code, int cono, int nuge1, double lube, double nuge2, int chek, const QString &time, const QString &cno,
                 const QString &entity = QStringLiteral("001"), int hon = 0)
    {
        c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"cono\", \"nuge1\", \"lube\", \"nuge2\", \"chek\", "
                              "\"chek_cont\", \"time\", \"cno\", \"name\", \"bno\", \"hon\", \"법인코드\", \"saho\") "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '시험기사', '1', ?, ?, ?)"),
               {kDay, code, cono, nuge1, lube, nuge2, chek, chek == 1 ? QStringLiteral("삭제") : QString(), time, cno, hon,
               entity, QStringLiteral("시험거래처%1").arg(code)});
    }
    // The three schedules and six slips, the day recounted, the views read.
    void fixture()
    {
        for (int code : {81, 82, 83})
            addSchedule(code);
        for (const FixtureSlip &x : kSlips)
            addSlip(x.code, x.cono, x.nuge1, x.lube, x.nuge2, x.chek, QString::fromLatin1(x.time), QString::fromLatin1(x.cno));
        // The inserts went straight to the server, past the views. The recount comes first and the
        // requeries after it, so that the views read the slips and the finished totals together.
        recountAll();
        song().requery();
        yejung().requery();
    }
    // Zero-based row of a slip in the view, or -1 when there is none. With code 0 the first row of
    // that number counts, whatever its schedule. The row holds for the view's present order only,
    // so it is looked up after any sorting.
    int rowOf(int cono, int code = 0)
    {
        eng::ViewCursor &v = song();
        for (int row = 0; row < v.recordCount(); ++row)
            if (v.valueAt(row, v.requireField(u"CONO")).toNumber() == cono
                && (code == 0 || v.valueAt(row, v.requireField(u"CODE")).toNumber() == code))
                return row;
        return -1;
    }
    // Reads the slip from the server and not from the view, so a test sees what was really stored;
    // a number that does not exist gives a null value. The column name and the code are put into
    // the SQL text, the day and the number are bound. The code is needed where two schedules share
    // a slip number, as 902 does in correctionOnTheStartUpDayOnly.
    QVariant slip(int cono, const char *column, int code = 0)
    {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"songjang\" WHERE \"date\" = ? AND \"cono\" = ?%2")
                            .arg(QString::fromUtf8(column), code ? QStringLiteral(" AND \"code\" = %1").arg(code) : QString()),
                        {kDay, cono});
    }
    QStringList totalsDisagree() { return tst::scheduleTotalsDisagree(c, kDay); }

    // Must stay declared before c: members are initialised in this order, and c refers to a
    // connection that belongs to the station in f.
    tst::StationFixture f;
    eng::Connection &c;
};

// Slip number of a fixture letter, as text. An unknown letter gives an empty string, which becomes
// 0 as a number; rowOf(0) then finds nothing and the test stops at its row check.
QString cono(const char *name)
{
    for (const FixtureSlip &x : kSlips)
        if (QLatin1String(x.name) == QLatin1String(name))
            return QString::number(x.cono);
    return {};
}

// The slip day file of the start-up day below the shared folder drive H
// maps to (def_dir empty): the day's slips as the view holds them (the
// engine's copy), or the given rows written by python3-dbf.
QString dayFilePath(tst::StationFixture &f)
{
    return f.file(QStringLiteral("share/vanop/SODBF/SO240307.DBF"));
}

// Creates the file anew with the fields of slipTextFields() and fills it from the slip view. The
// requery comes first so that slips inserted since fixture() get into the file. The exclusive
// table lives only until the return, so sujung2 opens the file after it is done with.
void writeDayFileFromView(Slips &d)
{
    const QString path = dayFilePath(d.f);
    eng::LocalTable::create(path, slipTextFields());
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    d.song().requery();
    t.appendFrom(d.song());
}

// Writes the day's slips as JSON, has the python script make a DBF of them under "where", and
// moves that to the day file's place. Returns false with the script's message in error if the
// script reports one.
bool writeDayFileWithPython(Slips &d, const QString &where, QString *error)
{
    // The fields a day file of the shipping PC carries that the listing reads.
    const QString spec = QStringLiteral("법인코드 C(3); CODE N(2,0); SCODE C(6); SAHO C(30); HCODE C(4); HYUN C(30); BCODE C(5); "
                                        "BHAP C(85); HON N(1,0); TIME C(4); DATE D; CNO C(4); NAME C(10); CONO N(4,0); "
                                        "LUBE N(5,2); NUGE2 N(7,2); CHEK N(1,0); NUGE1 N(4,0); BNO C(1); PRT N(1,0); CHEK_CONT C(4)");
    QJsonArray rows;
    // The indexes x[0] to x[13] below follow this column list, so the two are changed together.
    const eng::SqlRows r = d.c.query(
        QStringLiteral("SELECT \"법인코드\", \"code\", \"saho\", \"time\", \"cno\", \"name\", \"cono\", \"lube\", \"nuge2\", \"chek\", "
                       "\"nuge1\", \"bno\", \"hon\", \"chek_cont\" FROM \"songjang\" WHERE \"date\" = ? ORDER BY \"id\""),
        {kDay});
    for (const auto &x : r.rows)
        rows << QJsonObject{{"법인코드", x[0].toString()}, {"CODE", x[1].toInt()},     {"SAHO", x[2].toString()},
                            {"TIME", x[3].toString()},   {"CNO", x[4].toString()},     {"NAME", x[5].toString()},
                            {"CONO", x[6].toInt()},      {"LUBE", x[7].toDouble()},    {"NUGE2", x[8].toDouble()},
                            {"CHEK", x[9].toInt()},      {"NUGE1", x[10].toInt()},     {"BNO", x[11].toString()},
                            {"HON", x[12].toInt()},      {"CHEK_CONT", x[13].toString()},
                            {"DATE", QStringLiteral("2024-03-07")}};
    // Passed without an extension; the finished table is expected at this path with .dbf added.
    const QString base = where + QStringLiteral("/py_day");
    testutil::runPython(QStringLiteral("py_day_file.py"),
                        {base, spec, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))}, error);
    if (!error->isEmpty())
        return false;
    // QFile::rename does not overwrite, so a day file already there has to go first.
    QFile::remove(dayFilePath(d.f));
    return QFile::rename(base + QStringLiteral(".dbf"), dayFilePath(d.f));
}

// Opens sujung2 as the launcher runs it (by its stub file), runs inside,
// closes it by Command1.
void withSujung2(Slips &d, const std::function<void(Sujung2Form &, ui::Grid &)> &inside)
{
    // The run hands back no pointer to the form, so it is searched among all widgets. Forms
    // already released are passed over, since a closed one may still exist until its deletion is
    // carried out.
    runModuleFile(d.s(), d.f.file(QStringLiteral("FORM/sujung2.FRM")));
    Sujung2Form *form = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *f2 = qobject_cast<Sujung2Form *>(w); f2 && !f2->released())
            form = f2;
    // A failing check here leaves only this helper: inside is not run and the calling test goes
    // on. Callers therefore check, after the call, values that inside has to have set.
    QVERIFY(form);
    inside(*form, *tst::child<ui::Grid>(form, QStringLiteral("Grid1")));
    if (!form->released())
        form->_exe(QStringLiteral("Command1"));
    // Carries out pending deleteLater calls at once, which would otherwise wait for an event loop,
    // so that widgets queued that way are gone before the test continues.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Moves the listing's pointer to the row of that slip number (the grid
// follows at its refresh).
bool goToListed(ui::Grid &grid, int cono)
{
    // Goes through the visible rows only, so a slip that the schedule filter hides is not found;
    // the pointer then stays where it was and the result is false.
    eng::Cursor *l = grid.recordSource();
    for (int row : l->visibleRows())
        if (l->valueAt(row, l->requireField(u"CONO")).toNumber() == cono) {
            // Rows count from 0 and record numbers from 1.
            l->go(row + 1);
            grid.refresh();
            return true;
        }
    return false;
}

} // namespace

// Qt Test runs the slots in the order declared and calls a test once for each row of its _data
// slot. Every test sets up a Slips or a StationFixture of its own, so none depends on what another
// has stored.
class TstSujung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sujung1Corrections_data();
    void sujung1Corrections();
    void cascadeMeetsAnotherStation();
    void truckCell_data();
    void truckCell();
    void listing_data();
    void listing();
    void badDayFile_data();
    void badDayFile();
    void correctionOnTheStartUpDayOnly_data();
    void correctionOnTheStartUpDayOnly();
    void addSlip();
    void voidAndRenumber_data();
    void voidAndRenumber();
    void printAllChangesNothing();
    void twoStationsAdd();
    void sujung1ByKeyboardFromTheLauncher();
};

// A skip in this slot skips the whole program, so the PostgreSQL build passes over all tests where
// no server is configured. The SQLite build does not ask.
void TstSujung::initTestCase()
{
    if (kOnPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

// ---------------------------------------------------------------- sujung1

void TstSujung::sujung1Corrections_data()
{
    // The values streamed into each row below must follow the order and the types of these
    // columns.
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Sorts the view by truck number before the edit.
    QTest::addColumn<bool>("byTruck");
    QTest::addColumn<bool>("refused");
    // "slip.COLUMN=value" after the edit.
    QTest::addColumn<QStringList>("after");
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("old load 0: the load only") << "D" << "LUBE" << "7" << false << false
                                     << QStringList{"D.lube=7", "D.nuge2=0", "D.chek=0"};
    // C goes from 8 to 9, so its total rises from 30 to 31, and the slip gets the correction mark
    // 3 with its text. B comes earlier in the trip order and keeps 22.
    row("last slip of a schedule") << "C" << "LUBE" << "9" << false << false
                                   << QStringList{"C.lube=9", "C.nuge2=31", "C.chek=3", "C.chek_cont=수정", "B.nuge2=22"};
    // B's load rises by 2, so B and C rise by 2 to 24 and 32. A comes before it, V is void and F
    // belongs to another schedule, so these three keep their totals.
    row("middle slip: the later counted ones") << "B" << "LUBE" << "14" << false << false
                                               << QStringList{"A.nuge2=10", "B.nuge2=24", "C.nuge2=32", "V.nuge2=27", "F.nuge2=20"};
    // By truck the schedule reads B 1111, C 2222, A 3333, V 4444. A stands after B and C there, so
    // a cascade that followed the rows of the view would miss both; by trips they rise by 1 to 23
    // and 31.
    row("sorted by truck: trip order") << "A" << "LUBE" << "11" << true << false
                                       << QStringList{"A.nuge2=11", "B.nuge2=23", "C.nuge2=31", "V.nuge2=27"};
    // The typed total is 3 above the old 22, and C follows by the same 3, from 30 to 33. The load
    // is not touched and the slip is not marked as corrected.
    row("cumulative typed: the later ones follow") << "B" << "NUGE2" << "25" << false << false
                                                   << QStringList{"B.nuge2=25", "C.nuge2=33", "B.chek=0"};
    row("time: marked even unchanged") << "A" << "TIME" << "0900" << false << false
                                       << QStringList{"A.time=0900", "A.chek=3"};
    row("void slip stays void") << "V" << "TIME" << "0916" << false << false << QStringList{"V.time=0916", "V.chek=1"};
    // F leaves 83 without a slip and joins 82. The totals check at the end of the test covers the
    // day, so both the old and the new schedule have to be recounted.
    row("changed CODE: both schedules agree") << "F" << "CODE" << "82" << false << false
                                              << QStringList{"F.code=82"};
    row("CODE of no schedule: refused") << "F" << "CODE" << "99" << false << true << QStringList{"F.code=83"};
    row("number in use: refused") << "B" << "CONO" << "901" << false << true << QStringList{"B.cono=902"};
    // Nothing is listed to compare; the body checks instead that the old number 902 is gone.
    row("free number: taken") << "B" << "CONO" << "912" << false << false << QStringList{};
}

void TstSujung::sujung1Corrections()
{
    QFETCH(QString, slip);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, byTruck);
    QFETCH(bool, refused);
    QFETCH(QStringList, after);

    Slips d;
    d.fixture();
    eng::ViewCursor &v = d.song();
    // Sorted before the row is looked up, because sorting moves the rows.
    if (byTruck)
        v.setOrder(oldSlipSortKey(v, QStringLiteral("CNO"), OldSlipManager::Sujung1), QStringLiteral("CNO"));
    const int row = d.rowOf(cono(slip.toLatin1().constData()).toInt());
    QVERIFY(row >= 0);
    const eng::FieldDef &def = v.fields().at(v.requireField(field));
    // The typed text has to become a value of the field's own type: "82" for CODE a number, "0916"
    // for TIME a text that keeps its leading zero.
    const eng::Value value = def.valueType() == eng::Value::Type::Number ? eng::Value(typed.toDouble()) : eng::Value(typed);
    // slipCellChange works out from the slip's present values what the edit changes, and
    // storeSlipChange writes it with the cascade and the recount. The outcome is either a refusal
    // text or stored, and the next two checks pin both sides.
    const SlipStoreOutcome o = storeSlipChange(d.s(), v, row, slipCellChange(eng::Record(v, row), field, value));
    QCOMPARE(!o.refusal.isEmpty(), refused);
    QCOMPARE(o.stored, !refused);
    for (const QString &a : after) {
        // "C.chek_cont=수정" splits into C, chek_cont and 수정. The column part is cut at the first
        // equals sign only after the letter is off, so a value with a decimal point would also
        // come through whole.
        const QString who = a.section(u'.', 0, 0), column = a.section(u'.', 1).section(u'=', 0, 0),
                      want = a.section(u'=', 1);
        const int n = cono(who.toLatin1().constData()).toInt();
        // After an accepted change of number the slip can only be found under the new one, 912.
        const QVariant got = d.slip(field == QLatin1String("CONO") && !refused ? 912 : n, column.toUtf8().constData());
        // Texts lose their padding, and numbers go through double, so that an integer and a
        // decimal column both show 7 as "7" on either database.
        const QString shown = got.typeId() == QMetaType::QString ? got.toString().trimmed() : QString::number(got.toDouble());
        QVERIFY2(shown == want, qPrintable(QStringLiteral("%1: %2").arg(a, shown)));
    }
    if (field == QLatin1String("CONO") && !refused)
        QVERIFY(d.slip(902, "cono").isNull());
    const QStringList wrong = d.totalsDisagree();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // The view holds no change that did not reach the server.
    QVERIFY(!v.hasPendingChanges());
}

// Another station changed a later slip of the schedule after the view read
// it: the correction and its cascade are refused together; nothing of
// them reaches the server or stays pending on the station.
void TstSujung::cascadeMeetsAnotherStation()
{
    Slips d;
    d.fixture();
    // Changed on the server after fixture() has read the views, and deliberately without a
    // requery: the view still holds 30 for this slip while the server has 29.
    d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"nuge2\" = 29 WHERE \"date\" = ? AND \"cono\" = 903"), {kDay});
    eng::ViewCursor &v = d.song();
    const int row = d.rowOf(901);
    try {
        // A's load of 11 would take B to 23 and C to 31. B could be written, C meets the changed
        // row, and so the whole correction has to fail.
        storeSlipChange(d.s(), v, row, slipCellChange(eng::Record(v, row), QStringLiteral("LUBE"), eng::Value(11.0)));
        QFAIL("a cascade over a slip another station changed went through");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
    }
    // The load and B's total are the old ones although neither of those rows was in conflict; 903
    // keeps the other station's 29.
    QCOMPARE(d.slip(901, "lube").toDouble(), 10.0);
    QCOMPARE(d.slip(902, "nuge2").toDouble(), 22.0);
    QCOMPARE(d.slip(903, "nuge2").toDouble(), 29.0);
    QVERIFY(!v.hasPendingChanges());
    // The view must show the old load again as well, or the station would go on displaying a value
    // that was refused.
    QCOMPARE(v.valueAt(d.rowOf(901), v.requireField(u"LUBE")).toNumber(), 10.0);
}

void TstSujung::truckCell_data()
{
    // typed goes into slipTruck; picker says whether the "car" dialog has to open; the rest is the
    // slip as stored. A three-digit truck is stored with a leading blank, " 812".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QString>("cno");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chek");
    QTest::newRow("unknown four digits: kept, no driver") << "9876" << false << "9876" << "" << 3;
    QTest::newRow("one truck ends so") << "812" << false << " 812" << "정대식" << 3;
    QTest::newRow("two digits no truck ends in: the picker") << "97" << true << " 812" << "정대식" << 3;
    // Slip A has truck 3333 already, so nothing changes and the slip stays unmarked.
    QTest::newRow("the same truck: no mark") << "3333" << false << "3333" << "" << 0;
}

void TstSujung::truckCell()
{
    QFETCH(QString, typed);
    QFETCH(bool, picker);
    QFETCH(QString, cno);
    QFETCH(QString, name);
    QFETCH(int, chek);
    Slips d;
    d.fixture();
    // Kept byte for byte, to compare with the queue files after the pick.
    const QByteArray queue1 = testutil::readAll(d.f.file(QStringLiteral("MADBF/ch_ip1.dbf")));
    const QByteArray queue2 = testutil::readAll(d.f.file(QStringLiteral("MADBF/ch_ip2.dbf")));
    d.f.g().bp1_sele = 1.0;
    d.f.g().head1 = 0.0;
    ui::Form owner(QStringLiteral("sujung1"));
    // The handler has to be in place before slipTruck is called, since that call does not return
    // until the picker has been answered.
    tst::ModalDriver driver;
    bool opened = false;
    if (picker)
        driver.on(QStringLiteral("car"), [&](QWidget *w) {
        opened = true;
        // Keyboard focus takes effect only in the active window, so the picker is activated before
        // its search box gets the focus.
        QApplication::setActiveWindow(w);
        auto *search = tst::child<QWidget>(w, QStringLiteral("Text1"));
        search->setFocus();
        // Selects whatever the search box holds, so that "12" replaces it and is not added to it.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        tst::typeText(search, QStringLiteral("12"));
        QTest::keyClick(search, Qt::Key_Tab);
        QTest::keyClick(tst::child<ui::Grid>(w, QStringLiteral("Grid1")), Qt::Key_Return);
    });
    eng::ViewCursor &v = d.song();
    const int row = d.rowOf(901);
    const SlipTruck t = slipTruck(d.s(), typed, &owner);
    QVERIFY(t.chosen);
    const SlipStoreOutcome o = storeSlipChange(d.s(), v, row, truckChange(eng::Record(v, row), t.cno, t.name));
    // Choosing the truck the slip already has may store nothing; in the other rows the change must
    // have been written.
    QVERIFY(o.stored || chek == 0);
    QCOMPARE(opened, picker);
    QCOMPARE(d.slip(901, "cno").toString(), cno);
    QCOMPARE(d.slip(901, "name").toString().trimmed(), name);
    QCOMPARE(d.slip(901, "chek").toInt(), chek);
    // A bare pick: no queue row of either plant changed.
    QCOMPARE(testutil::readAll(d.f.file(QStringLiteral("MADBF/ch_ip1.dbf"))), queue1);
    QCOMPARE(testutil::readAll(d.f.file(QStringLiteral("MADBF/ch_ip2.dbf"))), queue2);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY(d.totalsDisagree().isEmpty());
}

// ---------------------------------------------------------------- sujung2

void TstSujung::listing_data()
{
    QTest::addColumn<bool>("python");
    QTest::newRow("day file of python3-dbf (dBase III)") << true;
    QTest::newRow("day file of the engine") << false;
}

void TstSujung::listing()
{
    QFETCH(bool, python);
    // The listing is read from drive H, so the drive has to be mapped here.
    Slips d(true);
    d.fixture();
    if (python) {
        QString error;
        QVERIFY2(writeDayFileWithPython(d, d.f.file(QStringLiteral("share")), &error), qPrintable(error));
    } else {
        writeDayFileFromView(d);
    }
    // Schedule 81 is chosen before the form opens; the listing shows the slips of this code only.
    d.f.g().yyecode = 81.0;
    QStringList listed;
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &grid) {
        QVERIFY(form.openingMessage().isEmpty());
        eng::Cursor *l = grid.recordSource();
        for (int row : l->visibleRows())
            listed << QString::number(l->valueAt(row, l->requireField(u"CONO")).toNumber());
        // The grid must show as many rows as the filtered cursor has visible, not all six of the
        // file.
        QCOMPARE(grid.model()->rowCount(), int(listed.size()));
        // The filter is live: the console's next schedule shows at the next redraw.
        d.f.g().yyecode = 83.0;
        // The filter is applied again at the redraw. Schedule 83 has the single slip F, hence one
        // row.
        grid.refresh();
        QCOMPARE(grid.model()->rowCount(), 1);
        d.f.g().yyecode = 81.0;
        grid.refresh();
        // Headers 1 to 8 sort, each by its own field, and mark themselves;
        // the load's header does not.
        grid.headerClick(11); // "대수"
        QCOMPARE(d.f.g().old_colm.get(), QStringLiteral("Column1"));
        grid.headerClick(13); // "차번": no sort in sujung2
        QCOMPARE(d.f.g().old_colm.get(), QStringLiteral("Column1"));
        grid.headerClick(2);
        QCOMPARE(d.f.g().old_colm.get(), QStringLiteral("Column2"));
        // The model counts sections from 0, so section 1 is header 2. The header clicked last is
        // red and the one marked before it is black again.
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
        QVERIFY(goToListed(grid, 903));
        // Sorting moves the rows, so the pointer has to follow slip 903 to its new place;
        // otherwise the next edit would land on another slip.
        grid.headerClick(1); // the slip number keeps the slip current
        QCOMPARE(l->value(u"CONO").toNumber(), 903.0);
        tst::savePng(&form, python ? QStringLiteral("sujung2_python") : QStringLiteral("sujung2"));
    });
    // In the order of the slip numbers, although V (907) was inserted before C (903). The void
    // slip is listed too. Compared after the form has closed, so a form that did not open shows up
    // as an empty list.
    QCOMPARE(listed, (QStringList{"901", "902", "903", "907"}));
    QVERIFY(d.f.boxes().ok());
}

void TstSujung::badDayFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing") << "missing";
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("not CP949") << "bytes";
    QTest::newRow("unmapped drive") << "drive";
}

void TstSujung::badDayFile()
{
    QFETCH(QString, damage);
    // Only the "drive" row leaves H unmapped; the day file itself is whole in that case and just
    // cannot be reached.
    Slips d(damage != QLatin1String("drive"));
    d.fixture();
    writeDayFileFromView(d);
    // The damage is done to a good file. Cutting 100 bytes off the end leaves a header that
    // promises more record data than the file holds.
    QByteArray bytes = testutil::readAll(dayFilePath(d.f));
    if (damage == QLatin1String("missing"))
        QFile::remove(dayFilePath(d.f));
    else if (damage == QLatin1String("damaged"))
        bytes.chop(100);
    else if (damage == QLatin1String("bytes")) {
        const qsizetype p = bytes.indexOf(QByteArray::fromHex("bdc3c7e8")); // "시험" in CP949
        QVERIFY(p > 0);
        // 0xff does not begin any character in CP949, so the text can no longer be decoded, while
        // the file keeps its length and structure.
        bytes[p] = char(0xff);
        bytes[p + 1] = char(0x20);
    }
    // The other two rows must not be written back: for "missing" that would put the file in place
    // again.
    if (damage == QLatin1String("damaged") || damage == QLatin1String("bytes"))
        QVERIFY(testutil::writeAll(dayFilePath(d.f), bytes));
    d.f.g().yyecode = 81.0;
    // Taken from the function that builds the name for the program, so the box and the form's
    // message must name the very file that was looked for.
    const QString name = slipDayFileName(d.f.g());
    d.f.boxes().expectContaining(name, QStringLiteral("확인"), ui::ID::OK);
    // -1 tells a form that did not open from one that opened with an empty listing, which gives 0.
    int rows = -1;
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &grid) {
        QVERIFY2(form.openingMessage().contains(name), qPrintable(form.openingMessage()));
        rows = grid.model()->rowCount();
    });
    QCOMPARE(rows, 0);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
}

void TstSujung::correctionOnTheStartUpDayOnly_data()
{
    QTest::addColumn<bool>("startUpDay");
    QTest::newRow("on the start-up day") << true;
    QTest::newRow("on another work day") << false;
}

void TstSujung::correctionOnTheStartUpDayOnly()
{
    QFETCH(bool, startUpDay);
    Slips d(true);
    d.fixture();
    // Slip number 902 again, on a recycled-kind schedule of the other entity.
    d.addSchedule(84, QStringLiteral("002"), 3, 1);
    // Same number but another schedule, entity and kind: a correction that looked for the slip by
    // day and number alone would change this one too.
    d.addSlip(84, 902, 1, 16, 16, 0, QStringLiteral("0950"), QStringLiteral("7777"), QStringLiteral("002"), 1);
    d.recountAll();
    writeDayFileFromView(d);
    // Changed only after the day file is written. The listing still comes from the start-up day's
    // file, while the work day is now another one.
    if (!startUpDay)
        d.f.g().yydate = QStringLiteral("2024.03.06");
    d.f.g().yyecode = 81.0;
    // Two cells are corrected below, but only one box is expected.
    if (!startUpDay)
        d.f.boxes().expectContaining(QStringLiteral("옮기지 않습니다"), QStringLiteral("확인"), ui::ID::OK);
    withSujung2(d, [&](Sujung2Form &, ui::Grid &grid) {
        QVERIFY(goToListed(grid, 902));
        QVERIFY(grid.storeCell(9, eng::Value(14.0)));
        QVERIFY(grid.storeCell(15, eng::Value(QStringLiteral("2"))));
        eng::Cursor *l = grid.recordSource();
        // The listing takes the correction in both cases: the load becomes 14 and the running
        // total 22 - 12 + 14 = 24.
        QCOMPARE(l->value(u"LUBE").toNumber(), 14.0);
        QCOMPARE(l->value(u"NUGE2").toNumber(), 24.0);
    });
    d.f.g().yydate = kDay;
    // On the other work day the server keeps the old values: load 12, total 22, plant 1, and 30
    // for the next slip. On the start-up day the rise of 2 reaches 903 as well, which goes to 32.
    QCOMPARE(d.slip(902, "lube", 81).toDouble(), startUpDay ? 14.0 : 12.0);
    QCOMPARE(d.slip(902, "nuge2", 81).toDouble(), startUpDay ? 24.0 : 22.0);
    QCOMPARE(d.slip(902, "bno", 81).toString().trimmed(), startUpDay ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(d.slip(903, "nuge2").toDouble(), startUpDay ? 32.0 : 30.0);
    // The slip of the same number of schedule 84 is untouched.
    QCOMPARE(d.slip(902, "lube", 84).toDouble(), 16.0);
    QCOMPARE(d.slip(902, "chek", 84).toInt(), 0);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    QVERIFY(d.totalsDisagree().isEmpty());
}

void TstSujung::addSlip()
{
    Slips d(true);
    d.fixture();
    d.addSchedule(85, QStringLiteral("002"));
    d.addSlip(85, 950, 1, 10, 10, 0, QStringLiteral("0800"), QStringLiteral("1212"), QStringLiteral("002"));
    // The void slip holds the highest number of its kind and entity.
    d.addSlip(85, 951, 2, 10, 20, 1, QStringLiteral("0810"), QStringLiteral("1213"), QStringLiteral("002"));
    // The recount and the day file have to come after the inserts above, which fixture() did not
    // know of.
    d.recountAll();
    writeDayFileFromView(d);
    // fixture() read this view before schedule 85 existed, so without a new read the locate below
    // would not find it.
    d.yejung().requery();
    eng::Cursor &y = d.yejung();
    // The pointer of the schedule view and yyecode are both put on 85 before Command9 adds the
    // slip.
    QVERIFY(y.locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 85; }));
    d.f.g().yyecode = 85.0;
    int added = 0;
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &grid) {
        // Adds the slip, moves the listing to it and leaves the cursor in column 9, the load,
        // ready for typing.
        form._exe(QStringLiteral("Command9"));
        eng::Cursor *l = grid.recordSource();
        added = int(l->value(u"CONO").toNumber());
        QCOMPARE(grid.activeColumn(), 9);
        QVERIFY(grid.storeCell(9, eng::Value(7.5)));
        // The void slip's total of 20 is not built on: 10 from slip 950 plus the new 7.5 gives
        // 17.5.
        QCOMPARE(l->value(u"NUGE2").toNumber(), 17.5);
        tst::savePng(&form, QStringLiteral("sujung2_added"));
    });
    // The void 951 is not counted in the totals but its number is taken, so the next number is 952
    // and not 951.
    QCOMPARE(added, 952);
    QCOMPARE(d.slip(added, "date").toString(), kDay);
    QCOMPARE(d.slip(added, "법인코드").toString().trimmed(), QStringLiteral("002"));
    // Trip 2, since only slip 950 counts before it.
    QCOMPARE(d.slip(added, "nuge1").toInt(), 2);
    QCOMPARE(d.slip(added, "lube").toDouble(), 7.5);
    QCOMPARE(d.slip(added, "nuge2").toDouble(), 17.5);
    QCOMPARE(d.slip(added, "chek").toInt(), 3);
    // The add and the later edit of the load have to end in one row, not two.
    QCOMPARE(d.c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"cono\" = ?"), {kDay, added}).toInt(), 1);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    const QStringList wrong = d.totalsDisagree();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(d.c.scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = 85"), {kDay}).toDouble(), 17.5);
}

void TstSujung::voidAndRenumber_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No renumbers nothing") << false;
    QTest::newRow("Yes: trips 1 to n") << true;
}

void TstSujung::voidAndRenumber()
{
    QFETCH(bool, yes);
    Slips d(true);
    d.fixture();
    writeDayFileFromView(d);
    d.f.g().yyecode = 81.0;
    // The answer is registered before the form runs, because the question comes up within
    // Command5.
    d.f.boxes().expect(QStringLiteral("삭제 하시겠습니까?"), QStringLiteral("아니오 예"), yes ? ui::ID::Yes : ui::ID::No);
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &grid) {
        QVERIFY(goToListed(grid, 901));
        form._exe(QStringLiteral("Command5"));
    });
    // With Yes, A becomes void and the rest is counted again: B is trip 1 with 12, C trip 2 with
    // 12 + 8 = 20. With No all three slips keep their values.
    QCOMPARE(d.slip(901, "chek").toInt(), yes ? 1 : 0);
    QCOMPARE(d.slip(902, "nuge1").toInt(), yes ? 1 : 2);
    QCOMPARE(d.slip(902, "nuge2").toDouble(), yes ? 12.0 : 22.0);
    QCOMPARE(d.slip(903, "nuge1").toInt(), yes ? 2 : 3);
    QCOMPARE(d.slip(903, "nuge2").toDouble(), yes ? 20.0 : 30.0);
    QCOMPARE(d.slip(907, "nuge1").toInt(), 3); // the earlier void stays as it was
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    QVERIFY(d.totalsDisagree().isEmpty());
}

void TstSujung::printAllChangesNothing()
{
    if (kOnPg)
        QSKIP("local tables and PDFs only");
    Slips d(true);
    d.fixture();
    writeDayFileFromView(d);
    d.f.g().yyecode = 81.0;
    d.f.g().송장인쇄 = 1.0;
    // Whole rows in the order of the ids, so the comparison covers each column and does not depend
    // on the order the server returns.
    auto snapshot = [&] {
        return d.c.query(QStringLiteral("SELECT * FROM \"songjang\" ORDER BY \"id\"")).rows;
    };
    const auto before = snapshot();
    const int pdfsBefore = int(QDir(d.f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}).size());
    // The right click asks about the preview and is answered No, so 송장인쇄 has to remain 1. The left
    // command then asks whether to issue, which is answered Yes.
    d.f.boxes().expect(QStringLiteral("미리보기로 설정하시겠습니가?"), QStringLiteral("미리보기 설정"), ui::ID::No);
    d.f.boxes().expect(QStringLiteral("송장발행 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &) {
        tst::child<ui::CommandButton>(&form, QStringLiteral("Command10"))->rightClick();
        form._exe(QStringLiteral("Command10"));
    });
    QCOMPARE(d.f.g().송장인쇄.get(), 1.0);
    QCOMPARE(snapshot(), before);
    // One file for each slip listed for schedule 81: A, B, C and also the void V.
    QCOMPARE(int(QDir(d.f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}).size()), pdfsBefore + 4);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
}

// Two stations on PostgreSQL: another station issues a slip on the
// schedule (the slip table locked, the number drawn, the schedule
// recounted) while sujung2 adds one; sujung2 waits for it, and the numbers
// differ and the totals agree.
void TstSujung::twoStationsAdd()
{
    if (!kOnPg)
        QSKIP("two stations on PostgreSQL");
    Slips d(true);
    d.fixture();
    writeDayFileFromView(d);
    eng::Cursor &y = d.yejung();
    QVERIFY(y.locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 81; }));
    d.f.g().yyecode = 81.0;
    const int pidA = tst::backendPid(d.c);
    // This lock mode conflicts with itself and with any writing to the table, but lets plain reads
    // through. It is taken before the number is drawn, so no other station can draw the same one
    // until the peer's transaction ends. With the fixture's highest number 907 the peer gets 908;
    // a blank entity counts as 001.
    tst::PeerTransaction b(pidA, [&](eng::Connection &c) {
        c.exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
        c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"hon\", \"법인코드\", \"lube\", \"chek\", \"bno\", "
                              "\"nuge1\", \"cono\") VALUES (?, 81, 0, '001', 6, 0, '1', 4, (SELECT COALESCE(MAX(\"cono\"), 0) + 1 "
                              "FROM \"songjang\" WHERE \"date\" = ? AND \"hon\" = 0 AND "
                              "COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = '001'))"),
               {kDay, kDay});
        for (const eng::ServerStatement &st : recountStatements(81, kDay))
            c.exec(st.sql, st.params);
    });
    // Runs while the peer holds the table, so the add inside Command9 has to wait for the peer to
    // finish.
    withSujung2(d, [&](Sujung2Form &form, ui::Grid &) { form._exe(QStringLiteral("Command9")); });
    b.join();
    QVERIFY2(b.failure().isEmpty(), qPrintable(b.failure()));
    // Without this check the test could pass with the two adds merely one after the other.
    QVERIFY(b.waited());
    // Numbers above 907 are exactly those issued after the fixture, one by each station.
    const eng::SqlRows numbers = d.c.query(
        QStringLiteral("SELECT \"cono\" FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = 81 AND \"cono\" > 907 ORDER BY \"cono\""),
        {kDay});
    QCOMPARE(numbers.rows.size(), size_t(2));
    QVERIFY(numbers.rows[0][0].toInt() != numbers.rows[1][0].toInt());
    const QStringList wrong = d.totalsDisagree();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// ---------------------------------------------------------------- keyboard

// The console's launcher runs sujung1; a load edited by keyboard, closed by
// Command1: the totals agree and the plant queue is untouched.
void TstSujung::sujung1ByKeyboardFromTheLauncher()
{
    if (kOnPg)
        QSKIP("the keyboard path runs on the demo's SQLite file");
    tst::StationFixture f({.open = false});
    Station &s = f.station();
    // A connection of the test's own, apart from the station's, so what it reads has reached the
    // file.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    const QByteArray queue1 = testutil::readAll(f.file(QStringLiteral("MADBF/ch_ip1.dbf")));
    qint64 id = 0;
    double typedLoad = 0;
    // The starting values are the failing ones: if the handler does not run, or stops at one of
    // its checks, the comparisons after the main loop report it.
    bool consoleDisabled = false, stillOpen = true;
    const int exit = tst::runUntilMain(s, [&](Station &st) {
        auto *console = qobject_cast<MiroxForm *>(st.g().mirox.get().data());
        QVERIFY(console);
        QVERIFY(QFile::exists(f.file(QStringLiteral("FORM/sujung1.FRM"))));
        auto *command8 = tst::child<QWidget>(console, QStringLiteral("Command8"));
        QWidget *launcher = nullptr;
        {
            tst::ModalDriver driver;
            driver.on(QStringLiteral("getfile"), tst::act::seq({tst::act::type(QStringLiteral("fileNameEdit"), f.file(QStringLiteral("FORM/sujung1.FRM"))),
                                                                tst::act::press(QStringLiteral("fileNameEdit"), Qt::Key_Return)}));
            driver.on(QStringLiteral("sujung1"), [&](QWidget *w) {
                // sujung1 is modal, so the console must be disabled while it is open.
                consoleDisabled = !console->isEnabled();
                auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
                QVERIFY(grid->hasFocus());
                auto &song = dynamic_cast<eng::ViewCursor &>(st.areas().area(QStringLiteral("chul_song")));
                // The first counted slip with a load: its load cell, a new load.
                QTest::keyClick(grid, Qt::Key_Home);
                // Void slips are passed over, and so are those with load 0: a correction of an old
                // load 0 leaves no mark, while the end of the test expects chek 3.
                while (song.value(u"CHEK").toNumber() == 1 || song.value(u"LUBE").toNumber() == 0)
                    QTest::keyClick(grid, Qt::Key_Down);
                id = song.currentId();
                // A load that surely differs from the present one. Both numbers are exact in
                // binary, so they can be compared for equality after the trip through the
                // database.
                typedLoad = song.value(u"LUBE").toNumber() == 11.5 ? 12.25 : 11.5;
                // Home has put the cursor in column 1, so eight steps to the right reach column 9,
                // the load.
                for (int i = 0; i < 8; ++i)
                    QTest::keyClick(grid, Qt::Key_Right);
                QCOMPARE(grid->activeColumn(), 9);
                // A key opens the cell's editor; the load is typed over.
                QTest::keyClick(grid, Qt::Key_1);
                auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("cellEditor"));
                QVERIFY(editor);
                // The key that opened the editor may already stand in it, so everything is
                // selected and typed over.
                editor->selectAll();
                tst::typeText(editor, QString::number(typedLoad));
                QTest::keyClick(editor, Qt::Key_Return);
                // The editor commits from the event loop; the slip is stored
                // then, with its schedule recounted.
                QTRY_VERIFY(!grid->editing());
                QCOMPARE(c->scalar(QStringLiteral("SELECT \"lube\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toDouble(), typedLoad);
                QVERIFY(tst::scheduleTotalsDisagree(*c, kDay).isEmpty());
                tst::savePng(w, QStringLiteral("sujung1"));
                tst::pressByKey(w, QStringLiteral("Command1"));
                stillOpen = w->isVisible();
            });
            // The launcher: the menu key on Command8, "FRM", run.
            command8->setFocus();
            QTest::keyClick(command8, Qt::Key_Menu);
            // Launchers closed earlier can still be children of the window; only one that is not
            // released is the live one.
            for (ui::Form *x : st.window()->findChildren<ui::Form *>(QStringLiteral("edit0")))
                if (!x->released())
                    launcher = x;
            QVERIFY(launcher);
            // The file dialog and sujung1 itself are answered by the driver from within these
            // clicks, so its result can be checked straight after them.
            launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(1)->click(); // FRM
            launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click(); // run
            QVERIFY2(driver.problems().isEmpty(), qPrintable(driver.problems().join(u'\n')));
            QVERIFY2(driver.ok(), qPrintable(driver.report()));
        }
        QVERIFY(console->isEnabled());

        // sujung2 the same way: a window beside the console, which stays
        // usable; the demo has no day file of the start-up day on the
        // shared drive, which the opening says, naming it.
        tst::ModalDriver driver2;
        // The dialog offers the file chosen last: typed over.
        driver2.on(QStringLiteral("getfile"), tst::act::seq({tst::act::press(QStringLiteral("fileNameEdit"), Qt::Key_A, Qt::ControlModifier),
                                                             tst::act::type(QStringLiteral("fileNameEdit"), f.file(QStringLiteral("FORM/sujung2.FRM"))),
                                                             tst::act::press(QStringLiteral("fileNameEdit"), Qt::Key_Return)}));
        // Registered before the launcher runs the form, as the box appears while the form opens.
        f.boxes().expectContaining(slipDayFileName(st.g()), QStringLiteral("확인"), ui::ID::OK);
        command8->setFocus();
        QTest::keyClick(command8, Qt::Key_Menu);
        launcher = nullptr;
        for (ui::Form *x : st.window()->findChildren<ui::Form *>(QStringLiteral("edit0")))
            if (!x->released())
                launcher = x;
        QVERIFY(launcher);
        launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(1)->click(); // FRM
        launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click(); // run
        QVERIFY2(driver2.ok(), qPrintable(driver2.report()));
        // Becomes null when the form is deleted, so it can still be tested after Command1 has
        // closed the window.
        QPointer<Sujung2Form> second;
        auto find = [&] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *x = qobject_cast<Sujung2Form *>(w); x && !x->released())
                    second = x;
            return second && second->isVisible();
        };
        // The form is searched again on each try, since it may appear only after the event loop
        // has run.
        QTRY_VERIFY2(find(), qPrintable(f.boxes().report()));
        QVERIFY(console->isEnabled());
        tst::savePng(second, QStringLiteral("sujung2_beside_console"));
        tst::pressByKey(second, QStringLiteral("Command1"));
        QVERIFY(!second || second->released());
        // Closing the console asks for confirmation; Yes ends the main loop and lets runUntilMain
        // return.
        f.boxes().expectContaining(QStringLiteral("을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
        tst::pressByKey(console, QStringLiteral("Command12"));
    });
    Q_UNUSED(exit);
    QVERIFY(consoleDisabled);
    QVERIFY(!stillOpen);
    QVERIFY(id > 0);
    // Read again by id after the program has ended, so the load has outlived the station, with the
    // correction mark 3.
    QCOMPARE(c->scalar(QStringLiteral("SELECT \"lube\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toDouble(), typedLoad);
    QCOMPARE(c->scalar(QStringLiteral("SELECT \"chek\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toInt(), 3);
    QVERIFY2(f.boxes().problems().isEmpty(), qPrintable(f.boxes().report()));
    const QStringList wrong = tst::scheduleTotalsDisagree(*c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(testutil::readAll(f.file(QStringLiteral("MADBF/ch_ip1.dbf"))), queue1);
}

// Supplies main() with the QApplication the forms need. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstSujung)
#include "tst_sujung.moc"
