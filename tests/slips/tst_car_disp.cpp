// The slips of one schedule (car_disp), their move and renumbering, and
// the load diversion (hoycar), on a small fixture day of the demo folder's
// views, SQLite and (the _pg build) PostgreSQL: one table of actions, each
// row followed by the totals helper and the uniqueness of slip numbers;
// the cases of refusal with every row unchanged; and two stations at once
// on PostgreSQL.
#include "data/station.h"
#include "engine/clock.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "masters/schedule.h"
#include "masters/schedule_recount.h"
#include "masters/slip_numbering.h"
#include "server/serverfixture.h"
#include "slips/car_disp.h"
#include "slips/hoycar.h"
#include "slips/open.h"
#include "common/modules.h"
#include "support/uitest.h"
#include "slips/slip_actions.h"
#include "support/modaldriver.h"
#include "support/peer_transaction.h"
#include "support/pg_folder.h"
#include "support/slip_totals.h"
#include "support/station_fixture.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace st;

namespace {

// Bound as text to each date parameter. The two peer tests that insert slips also spell this day
// as QDate(2024, 3, 7), so a change here has to be made there too.
const QString kDay = QStringLiteral("2024.03.07");

#ifdef TAVO_TEST_PG
// Tested with a plain if, so both branches are compiled in either build and the PostgreSQL helpers
// have to be declared in the SQLite build as well.
constexpr bool kOnPg = true;
#else
constexpr bool kOnPg = false;
#endif

// The fixture day: schedules 1 and 2 of entity 001 (asphalt), 3 of 002;
// slips 1 to 4 on schedule 1 (3 void, 4 trip-only), 5 on schedule 2, and
// slip 1 of entity 002 on schedule 3.
struct FixtureDay {
    // The global is set in the body, after open() has restarted the station, so the assignment
    // acts on the station the test will use.
    FixtureDay() : f(options()), c(open(f)) { f.g().송장인쇄 = 0.0; }
    static tst::StationFixture::Options options()
    {
        // The station stays closed at first, which lets open() rewrite the tables through a
        // connection of its own before restart(true).
        tst::StationFixture::Options o;
        o.open = false;
        return o;
    }
    // Static because it runs while the members are still being initialised and c has nothing to
    // refer to yet. The order matters: fill the SQLite file, move it to PostgreSQL if that is the
    // build, restart the station, recount the totals, then requery the cursors.
    static eng::Connection &open(tst::StationFixture &f)
    {
        {
            // This c is local to the inner block and ends with it, before the move and the
            // restart. It is not the reference declared further down, which is the one returned.
            auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
            c->exec(QStringLiteral("DELETE FROM \"songjang\""));
            c->exec(QStringLiteral("DELETE FROM \"yejung\""));
            // ye is bound twice, for "ye" and "jan", so both columns start equal. The code also
            // makes up the customer and site keys: code 2 gives scode 100002 and hcode 0002.
            auto schedule = [&](int code, const char *entity, double ye, const char *saho, const char *hyun, const char *htel) {
                c->exec(QStringLiteral("INSERT INTO \"yejung\" (\"법인코드\", \"date\", \"code\", \"hon\", \"ye\", \"jan\", \"scode\", "
                                       "\"saho\", \"hcode\", \"hyun\", \"bcode\", \"bhap\", \"h_tel\", \"s_tel\", \"spc_time\") "
                                       "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, '10001', '밀입도 13', ?, '02-1', '10')"),
                        {QString::fromUtf8(entity), kDay, code, ye, ye, QStringLiteral("10000%1").arg(code),
                         QString::fromUtf8(saho), QStringLiteral("000%1").arg(code), QString::fromUtf8(hyun),
                         QString::fromUtf8(htel)});
            };
            schedule(1, "001", 100, "가나건설", "서울 현장", "02-111");
            // The planned quantity of 0 is deliberate: the move case checks that schedule 2 ends
            // with a ye of 100.
            schedule(2, "001", 0, "다라건설", "부산 현장", "051-222");
            schedule(3, "002", 50, "마바건설", "대구 현장", "053-333");
            // Customer, site and product are copied from the schedule by INSERT ... SELECT, so the
            // schedules have to be inserted first; without a matching "yejung" row the statement
            // inserts nothing and raises no error. The lookup uses date and code without the
            // entity, which works because the fixture gives each schedule its own code.
            auto slip = [&](int code, const char *entity, int cono, const char *time, double lube, int nuge1, int chek,
                            const char *word, const char *cno) {
                // Date and code appear twice in the parameters, first as values of the new slip
                // and then at the end for the WHERE clause.
                c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"time\", "
                                       "\"lube\", \"nuge1\", \"chek\", \"chek_cont\", \"cno\", \"bno\", \"scode\", \"saho\", "
                                       "\"hcode\", \"hyun\", \"bcode\", \"bhap\") SELECT ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '1', "
                                       "\"scode\", \"saho\", \"hcode\", \"hyun\", \"bcode\", \"bhap\" FROM \"yejung\" WHERE "
                                       "\"date\" = ? AND \"code\" = ?"),
                        {QString::fromUtf8(entity), kDay, code, cono, QString::fromUtf8(time), lube, nuge1, chek,
                         QString::fromUtf8(word), QString::fromUtf8(cno), kDay, code});
            };
            // Schedule 1 counts 10 + 12 + 9 = 31 over three trips. The void slip's 11 is left out,
            // which is why slips 3 and 4 can both carry trip 3.
            slip(1, "001", 1, "0800", 10, 1, 0, "", "1111");
            slip(1, "001", 2, "0810", 12, 2, 0, "", "2222");
            slip(1, "001", 3, "0820", 11, 3, 1, "삭제", "3333");
            slip(1, "001", 4, "0830", 9, 3, 5, "탕수", "4444");
            // Numbers run on through the entity, not per schedule, so 5 is the highest of entity
            // 001 and the next slip gets 6. Entity 002 starts again at 1.
            slip(2, "001", 5, "0805", 8, 1, 0, "", "5555");
            slip(3, "002", 1, "0815", 7, 1, 0, "", "6666");
            // Cumulative loads in trip order.
            c->exec(QStringLiteral("UPDATE \"songjang\" SET \"nuge2\" = \"lube\" * \"nuge1\""));
        }
        // Both builds begin from the rows written above; here they are carried over to the server
        // before the station starts.
        if (kOnPg)
            tst::moveToPostgres(f);
        f.restart(true);
        // The station's own connection, later kept as the member c. The peer tests depend on this:
        // the backend pid read from d.c is that of the session whose waiting they observe.
        eng::Connection &c = *f.station().nhnd();
        // Brings the schedule totals into line with the slips just inserted, for example ch 31 on
        // schedule 1. Otherwise problems() could report differences that the tested action did not
        // cause.
        for (int code : {1, 2, 3})
            for (const eng::ServerStatement &st : recountStatements(code, kDay))
                c.exec(st.sql, st.params);
        // The recount went straight to the server, so both cursors are read again to show its
        // result.
        f.station().areas().area(QStringLiteral("chul_song")).requery();
        f.station().areas().area(QStringLiteral("chul_yejung")).requery();
        return c;
    }
    Station &s() { return f.station(); }
    // A cast to a reference throws std::bad_cast if the area holds another kind of cursor, so a
    // wrong area stops the test at once.
    eng::ViewCursor &song() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_song"))); }
    // Reads the server directly, not a cursor, so a check sees what was really written. The column
    // name is pasted into the SQL and has to be a name from the code. A moved slip must be asked
    // for under its new schedule.
    QVariant slip(int code, int cono, const char *column)
    {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ? AND \"cono\" = ?")
                            .arg(QString::fromUtf8(column)),
                        {kDay, code, cono});
    }
    QVariant schedule(int code, const char *column)
    {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?").arg(QString::fromUtf8(column)),
                        {kDay, code});
    }
    // Every row of both tables as text, to see that nothing changed.
    QStringList snapshot()
    {
        // Sorted by id, so two snapshots differ only through the rows themselves. Slips come
        // first, then schedules. Cells are compared as text, where NULL and an empty string look
        // the same.
        QStringList out;
        for (const char *table : {"songjang", "yejung"}) {
            const eng::SqlRows r = c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"id\"").arg(QString::fromUtf8(table)));
            for (const auto &row : r.rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }
    // Puts chul_song on the slip (code, cono).
    void current(int code, int cono)
    {
        // Tests change rows by direct SQL after the cursor was opened, hence the requery before
        // the search. A failing QVERIFY marks the test as failed but returns from this helper
        // alone; the caller runs on.
        eng::ViewCursor &v = song();
        v.requery();
        QVERIFY(v.locate([&](const eng::Record &r) {
            return r.value(u"CODE").toNumber() == code && r.value(u"CONO").toNumber() == cono;
        }));
    }
    // The problems of the day: totals, repeated numbers.
    QStringList problems()
    {
        // Returns an empty list when all is well. Otherwise each entry is a readable line that the
        // caller can print with its failure message.
        QStringList out = tst::scheduleTotalsDisagree(c, kDay);
        // First rule of uniqueness: a number occurs once within a schedule. This would catch a
        // move that brings a number the target schedule already has.
        const eng::SqlRows a = c.query(QStringLiteral("SELECT \"code\", \"cono\" FROM \"songjang\" WHERE \"date\" = ? GROUP BY "
                                                      "\"code\", \"cono\" HAVING COUNT(*) > 1"),
                                       {kDay});
        for (const auto &row : a.rows)
            out << QStringLiteral("CODE %1 CONO %2 twice").arg(row[0].toString(), row[1].toString());
        // Second rule: a number occurs once per kind and entity across schedules. A blank entity
        // counts as 001, so a slip without one still collides with a slip of 001. Slip 1 of 001
        // and slip 1 of 002 form two groups and are fine.
        const eng::SqlRows b = c.query(QStringLiteral("SELECT \"hon\", COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001'), \"cono\" FROM "
                                                      "\"songjang\" WHERE \"date\" = ? GROUP BY 1, 2, 3 HAVING COUNT(*) > 1"),
                                       {kDay});
        for (const auto &row : b.rows)
            out << QStringLiteral("kind %1 entity %2 CONO %3 twice").arg(row[0].toString(), row[1].toString(), row[2].toString());
        return out;
    }
    // Trip numbers of the slips that are not void, trip-only ones included. They come sorted by
    // trip, so the result shows gaps and repeats but not which slip holds which trip.
    QList<int> trips(int code)
    {
        QList<int> out;
        const eng::SqlRows r = c.query(QStringLiteral("SELECT \"nuge1\" FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ? AND "
                                                      "\"chek\" <> 1 ORDER BY \"nuge1\""),
                                       {kDay, code});
        for (const auto &row : r.rows)
            out << row[0].toInt();
        return out;
    }
    // The list on the row of slip cono.
    void row(CarDisp &d, int cono)
    {
        // CarDisp's actions work on the current row of its list, so this has to come before them.
        // The slip must be listed: the void slip 3 would not be found.
        QVERIFY(d.list().locate([&](const eng::Record &r) { return r.value(u"CONO").toNumber() == cono; }));
    }

    // Has to stay above c: members are initialised in the order of declaration, and c refers to a
    // connection that belongs to the station in f.
    tst::StationFixture f;
    eng::Connection &c;
};

// The button captions a question box must show, not the answer given. The answer is passed
// separately, and renumberingExample uses the same text while answering No.
const QString kYes = QStringLiteral("아니오 예");

} // namespace

// Each test builds its own FixtureDay, so the tests share no rows and may run in any order or
// singly. The three that need two sessions at once skip themselves on SQLite.
class TstCarDisp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listOfTheSchedule();
    void actions_data();
    void actions();
    void correctedIssueOpensTheDialog();
    void carrierPopup_data();
    void carrierPopup();
    void reissueOfASlipVoidedMeanwhile();
    void renumberingExample();
    void rangeReprint_data();
    void rangeReprint();
    void refusedWithEveryRowUnchanged_data();
    void refusedWithEveryRowUnchanged();
    void newSlipTimeFromTheClock_data();
    void newSlipTimeFromTheClock();
    void hoycarByKeyboard();
    void statusStationShowsLess();
    void renumberWhileAnotherIssues();
    void twoDiversionsIntoOneTarget();
    void moveWhileAnotherVoids();
};

void TstCarDisp::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without a server reports skipped
    // tests and not failed ones.
    if (kOnPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

void TstCarDisp::listOfTheSchedule()
{
    FixtureDay d;
    // A product filter of another kind hides nothing: the number alone.
    d.f.g().jepum_jong = 2.0;
    CarDisp one(d.s(), 1);
    QCOMPARE(one.totalCount(), 3); // the void slip is left out, trip-only is in
    // 10 + 12 + 9; the trip-only slip adds its load as well as its row.
    QCOMPARE(one.totalLoad(), 31.0);
    QCOMPARE(one.header().saho.trimmed(), QStringLiteral("가나건설"));
    QList<double> order;
    one.list().eachRow([&](const eng::Record &r) { order << r.value(u"CONO").toNumber(); });
    QCOMPARE(order, (QList<double>{1, 2, 4}));
    // A number without a schedule gives an empty list and header, not an error.
    CarDisp none(d.s(), 9);
    QCOMPARE(none.totalCount(), 0);
    QVERIFY(none.header().saho.isEmpty());
    QCOMPARE(carDispField(QStringLiteral("Column5")), QStringLiteral("LUBE"));
    // A column with no field behind it yields an empty name.
    QVERIFY(carDispField(QStringLiteral("Column12")).isEmpty());
    // The combo text begins with the number, possibly after blanks; text without a leading number
    // gives 0.
    QCOMPARE(chosenSchedule(QStringLiteral(" 2 다라건설")), 2);
    QCOMPARE(chosenSchedule(QStringLiteral("xy")), 0);
}

void TstCarDisp::actions_data()
{
    QTest::addColumn<QString>("action");
    // The row's name is also the value that picks the branch in actions(). A name added here
    // without a branch there would go through the common checks alone.
    for (const char *a : {"load edit", "remark edit", "void", "reissue", "range reprint", "move", "move, name ending in a wide space",
                          "renumbering", "diversion"})
        QTest::newRow(a) << QString::fromUtf8(a);
}

// Each branch sets up its expected boxes before the call, because the boxes appear while the call
// is running. The checks after the branches then hold for each action alike.
void TstCarDisp::actions()
{
    QFETCH(QString, action);
    FixtureDay d;
    CarDisp one(d.s(), 1);
    auto &boxes = d.f.boxes();
    if (action == QLatin1String("load edit")) {
        d.row(one, 1);
        // The second argument stands for what the user typed into the cell. The load goes from 10
        // to 15, so the schedule total becomes 15 + 12 + 9 = 36.
        QVERIFY(one.columnclick(QStringLiteral("Column5"), eng::Value(15.0)));
        QCOMPARE(d.slip(1, 1, "lube").toDouble(), 15.0);
        QCOMPARE(d.schedule(1, "ch").toDouble(), 36.0); // recounted at once
    } else if (action == QLatin1String("remark edit")) {
        d.row(one, 2);
        QVERIFY(one.columnclick(QStringLiteral("Column14"), eng::Value(QStringLiteral("늦음"))));
        QCOMPARE(d.slip(1, 2, "remk").toString().trimmed(), QStringLiteral("늦음"));
    } else if (action == QLatin1String("void")) {
        d.row(one, 2);
        boxes.expect(QStringLiteral("삭제 하시겠습니까?"), kYes, ui::ID::Yes);
        one.voidSlip();
        // Voiding keeps the row and sets its status to 1. The list drops it and goes from 1, 2, 4
        // to 1, 4, so position 2 is now slip 4.
        QCOMPARE(d.slip(1, 2, "chek").toInt(), 1);
        QCOMPARE(one.totalCount(), 2);
        QCOMPARE(one.list().recno(), 2); // the position kept
    } else if (action == QLatin1String("reissue")) {
        d.row(one, 1);
        boxes.expect(QStringLiteral("재발행 하시겠습니까?"), kYes, ui::ID::Yes);
        one.reissue();
        // A reissued slip gets status 2, and the list stays on it.
        QCOMPARE(d.slip(1, 1, "chek").toInt(), 2);
        QCOMPARE(one.list().value(u"CONO").toNumber(), 1.0);
    } else if (action == QLatin1String("range reprint")) {
        boxes.expectContaining(QStringLiteral("재발행 하시겠습니까?"), kYes, ui::ID::Yes);
        // The bounds are positions in the list, not slip numbers, and 99 reaches past its end. The
        // result counts the three listed rows, the trip-only one among them although its status
        // stays 5.
        QCOMPARE(one.reprintRange(1, 99), 3);
        QCOMPARE(d.slip(1, 1, "chek").toInt(), 2);
        QCOMPARE(d.slip(1, 2, "chek").toInt(), 2);
        QCOMPARE(d.slip(1, 4, "chek").toInt(), 5); // trip-only keeps its status
        QCOMPARE(d.slip(1, 3, "chek").toInt(), 1);
    } else if (action.startsWith(QLatin1String("move"))) {
        if (action != QLatin1String("move")) {
            // A customer typed with an ideographic space at its end (CP949
            // holds it): the server's TRIM keeps it, so must the match.
            d.c.exec(QStringLiteral("UPDATE \"yejung\" SET \"saho\" = ? WHERE \"code\" = 1"), {QStringLiteral("가나건설\u3000")});
            // Slips and schedule have to carry the same odd name, so that the two sides still
            // agree and the trailing space is the one thing under test.
            d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"saho\" = ? WHERE \"code\" = 1"), {QStringLiteral("가나건설\u3000")});
            // CarDisp read its rows when it was constructed, so the changed name has to be
            // fetched.
            one.reread();
        }
        // Into schedule 2, which has shipped and has no planned quantity.
        boxes.expect(QStringLiteral("       100"), QString(), ui::ID::OK);
        // A refused move ends earlier: refusedWithEveryRowUnchanged expects the quantity box and
        // then the refusal, without this question.
        boxes.expect(QStringLiteral("송장전체를 이동 하시겠습니까?"), kYes, ui::ID::Yes);
        boxes.expect(QStringLiteral("       100"), QString(), ui::ID::OK);
        boxes.expect(kMoveCheck, QString(), ui::ID::OK);
        // The target is given as the combo shows it, number and customer together;
        // moveWhileAnotherVoids passes the bare number.
        QVERIFY(one.move(QStringLiteral(" 2 다라건설")));
        QCOMPARE(one.totalCount(), 0);
        QCOMPARE(d.schedule(1, "ch").toDouble(), 0.0);
        QCOMPARE(d.schedule(1, "nuge").toInt(), 0);
        // Schedule 2 had a planned quantity of 0 and now has the 100 of schedule 1.
        QCOMPARE(d.schedule(2, "ye").toDouble(), 100.0);
        QCOMPARE(d.schedule(2, "ch").toDouble(), 39.0); // its own 8 and the moved 31
        // Its own trip and the three counted ones that arrived; the void slip adds none.
        QCOMPARE(d.schedule(2, "nuge").toInt(), 4);
        // The void slip moved too; the site's telephone travels.
        QCOMPARE(d.slip(2, 3, "chek").toInt(), 1);
        // The fixture inserts slips without a telephone, so this value can only have been written
        // by the move.
        QCOMPARE(d.slip(2, 1, "h_tel").toString().trimmed(), QStringLiteral("051-222"));
        QCOMPARE(d.slip(2, 1, "saho").toString().trimmed(), QStringLiteral("다라건설"));
    } else if (action == QLatin1String("renumbering")) {
        // Spoils trips and cumulative loads of the whole schedule, so that correct values
        // afterwards must come from the renumbering.
        d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"nuge1\" = 7, \"nuge2\" = 0 WHERE \"code\" = 1"));
        one.reread();
        boxes.expect(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?"), kYes, ui::ID::Yes);
        QVERIFY(one.renumber());
        QCOMPARE(d.trips(1), (QList<int>{1, 2, 3}));
        // Running sum in order of time: 10 at 0800, 22 at 0810, 31 at 0830.
        QCOMPARE(d.slip(1, 4, "nuge2").toDouble(), 31.0);
        QCOMPARE(d.slip(1, 2, "nuge2").toDouble(), 22.0);
    } else if (action == QLatin1String("diversion")) {
        // divertLoad takes no source slip as an argument: it diverts the one chul_song stands on.
        d.current(1, 1);
        const Diversion r = divertLoad(d.s(), QStringLiteral("2"), QStringLiteral("0930"));
        // An empty refusal means success. If there is one, its text becomes the failure message.
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        // The entity's highest number of every kind is 5.
        QCOMPARE(r.cono, 6);
        // The old slip is voided with its own remark, and the load goes on as a new slip of
        // schedule 2.
        QCOMPARE(d.slip(1, 1, "chek").toInt(), 1);
        QCOMPARE(d.slip(1, 1, "chek_cont").toString().trimmed(), QStringLiteral("회차"));
        QCOMPARE(d.slip(2, 6, "time").toString(), QStringLiteral("0930"));
        // Schedule 2 had one trip with a load of 8, so the new slip is trip 2 with a cumulative
        // load of 8 + 10 = 18.
        QCOMPARE(d.slip(2, 6, "nuge1").toInt(), 2);
        QCOMPARE(d.slip(2, 6, "nuge2").toDouble(), 18.0);
        QCOMPARE(d.slip(2, 6, "cno").toString().trimmed(), QStringLiteral("1111"));
        QCOMPARE(d.slip(2, 6, "h_tel").toString().trimmed(), QStringLiteral("051-222"));
        QCOMPARE(r.fCarno.trimmed(), QStringLiteral("5555")); // the target's trip 1
        // The result reports the car that went before, while the schedule now names the diverted
        // one.
        QCOMPARE(d.schedule(2, "f_carno").toString().trimmed(), QStringLiteral("1111"));
        // The later slips of schedule 1 lost one trip and the load.
        QCOMPARE(d.slip(1, 2, "nuge1").toInt(), 1);
        // The fixture stored 12 * 2 = 24 here; taking off the diverted load of 10 leaves 14.
        QCOMPARE(d.slip(1, 2, "nuge2").toDouble(), 14.0);
        // The new slip is also in the song3_prt buffer, with its new number and the previous car.
        eng::Cursor &buffer = d.s().areas().area(QStringLiteral("song3_prt"));
        buffer.go(1);
        QCOMPARE(buffer.value(u"CONO").toNumber(), 6.0);
        QCOMPARE(buffer.value(u"F_CARNO").toText().trimmed(), QStringLiteral("5555"));
    }
    QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
    const QStringList wrong = d.problems();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // An unbroken run of trips is asked for after these two actions; the others are held to totals
    // and unique numbers.
    if (action == QLatin1String("renumbering") || action == QLatin1String("diversion"))
        for (int code : {1, 2}) {
            QList<int> want;
            for (int i = 1; i <= d.trips(code).size(); ++i)
                want << i;
            // The expected list is 1 to n for as many slips as count, so a gap or a repeated trip
            // fails.
            QCOMPARE(d.trips(code), want);
        }
}

void TstCarDisp::correctedIssueOpensTheDialog()
{
    FixtureDay d;
    CarDisp one(d.s(), 1);
    d.row(one, 2);
    bool opened = false;
    double buffered = 0;
    tst::ModalDriver driver;
    // Registered before corrected() is called, because the dialog is handled while that call is
    // still running. What the handler sees is kept in locals and checked afterwards.
    driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        opened = true;
        buffered = d.s().areas().area(QStringLiteral("song3_prt")).value(u"CONO").toNumber();
        // Esc reaches the dialog while none of its boxes holds the focus.
        if (QWidget *fw = w->focusWidget())
            fw->clearFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    one.corrected();
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY(opened);
    QCOMPARE(buffered, 2.0);
    // The slip is marked 3 although the dialog was left with Esc.
    QCOMPARE(d.slip(1, 2, "chek").toInt(), 3);
    QCOMPARE(one.list().value(u"CONO").toNumber(), 2.0);
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::carrierPopup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Esc keeps the old carrier") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter takes the row") << int(Qt::Key_Return) << true;
}

void TstCarDisp::carrierPopup()
{
    QFETCH(int, key);
    QFETCH(bool, taken);
    FixtureDay d;
    // All slips of schedule 1 get the old carrier, so the check on slip 1 can show that the choice
    // changed the current row and not its neighbours.
    d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"m_bcode\" = 'OLD', \"m_bhap\" = 'old carrier' WHERE \"code\" = 1"));
    CarDisp one(d.s(), 1);
    d.row(one, 2);
    QString shown;
    tst::ModalDriver driver;
    driver.on(QStringLiteral("browse"), [&](QWidget *w) {
        // The window and the grid inside it go by the same name, so the grid is looked up as a
        // child of the window.
        auto *grid = tst::child<QWidget>(w, QStringLiteral("browse"));
        // Read before the key is sent, while the popup is still on its row.
        shown = d.s().areas().area(QStringLiteral("im_ger")).value(u"D11_CODE").toText().trimmed();
        QTest::keyClick(grid, Qt::Key(key));
    });
    one.pickCarrier();
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY(shown.startsWith(u'6'));
    QCOMPARE(d.slip(1, 2, "m_bcode").toString().trimmed(), taken ? shown : QStringLiteral("OLD"));
    // After Enter the name merely has to differ from the old one; the exact choice is checked
    // through the code.
    QCOMPARE(d.slip(1, 2, "m_bhap").toString().trimmed() == QLatin1String("old carrier"), !taken);
    QCOMPARE(d.slip(1, 1, "m_bcode").toString().trimmed(), QStringLiteral("OLD"));
    QCOMPARE(one.list().value(u"CONO").toNumber(), 2.0);
}

void TstCarDisp::reissueOfASlipVoidedMeanwhile()
{
    // Another station voids slip 2 after the list was read: the reissue
    // says so and marks nothing.
    FixtureDay d;
    // Constructed before the other station writes, so that the list still shows slip 2 as valid.
    CarDisp one(d.s(), 1);
    d.row(one, 2);
    // A second connection to the same data, on the server or on the same SQLite file, plays the
    // other station.
    auto b = kOnPg ? tst::openPg() : eng::Connection::openSqlite(d.f.file(QStringLiteral("data/shipping.sqlite")));
    b->exec(QStringLiteral("UPDATE \"songjang\" SET \"chek\" = 1, \"chek_cont\" = '삭제' WHERE \"code\" = 1 AND \"cono\" = 2"));
    // The other station recounts as well; without this problems() would report its void as a wrong
    // total.
    for (const eng::ServerStatement &st : recountStatements(1, kDay))
        b->exec(st.sql, st.params);
    d.f.boxes().expect(QStringLiteral("재발행 하시겠습니까?"), kYes, ui::ID::Yes);
    d.f.boxes().expect(kReissueOfVoidRefused, QStringLiteral("확인"), ui::ID::OK);
    one.reissue();
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    QCOMPARE(d.slip(1, 2, "chek").toInt(), 1);
    // The refusal also refreshed the list, from three rows to the two still valid.
    QCOMPARE(one.totalCount(), 2);
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::renumberingExample()
{
    // Two slips at one time with old trips 2 and 1, one earlier with 3.
    FixtureDay d;
    d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"time\" = '0900', \"nuge1\" = 2 WHERE \"code\" = 1 AND \"cono\" = 1"));
    d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"time\" = '0900', \"nuge1\" = 1 WHERE \"code\" = 1 AND \"cono\" = 2"));
    d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"time\" = '0700', \"nuge1\" = 3 WHERE \"code\" = 1 AND \"cono\" = 4"));
    // Has to come after the three updates, because the list is read here.
    CarDisp one(d.s(), 1);
    d.f.boxes().expect(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?"), kYes, ui::ID::Yes);
    QVERIFY(one.renumber());
    // Time decides first and the old trip breaks a tie. Slip 4 at 0700 comes first; of the two at
    // 0900, slip 2 had trip 1 and goes before slip 1 with trip 2.
    QCOMPARE(d.slip(1, 4, "nuge1").toInt(), 1);
    QCOMPARE(d.slip(1, 2, "nuge1").toInt(), 2);
    QCOMPARE(d.slip(1, 1, "nuge1").toInt(), 3);
    // The loads add up in the new order: 9, then 9 + 12 = 21, then 21 + 10 = 31.
    QCOMPARE(d.slip(1, 4, "nuge2").toDouble(), 9.0);
    QCOMPARE(d.slip(1, 2, "nuge2").toDouble(), 21.0);
    QCOMPARE(d.slip(1, 1, "nuge2").toDouble(), 31.0);
    QVERIFY(d.problems().isEmpty());
    // No: nothing.
    const QStringList before = d.snapshot();
    d.f.boxes().expect(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?"), kYes, ui::ID::No);
    QVERIFY(!one.renumber());
    QCOMPARE(d.snapshot(), before);
}

void TstCarDisp::rangeReprint_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The expected return value; -1 stands for a range that is turned down.
    QTest::addColumn<int>("reissued");
    QTest::newRow("5 to 3") << 5 << 3 << -1;
    // The range is cut to the list: of five rows, positions 3, 4 and 5 remain.
    QTest::newRow("3 to 99") << 3 << 99 << 3;
    // Wholly past the end. The question still appears and is answered Yes, but nothing is
    // reissued.
    QTest::newRow("7 to 9") << 7 << 9 << 0;
}

void TstCarDisp::rangeReprint()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, reissued);
    FixtureDay d;
    // Five listed rows on schedule 1.
    for (int cono : {6, 7})
        d.c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"time\", \"lube\", "
                                "\"chek\", \"bno\") VALUES ('001', ?, 1, 0, ?, '0900', 5, 0, '1')"),
                {kDay, cono});
    // The two slips were added by direct SQL, so the schedule's totals must be brought up to date
    // before problems() compares them.
    for (const eng::ServerStatement &st : recountStatements(1, kDay))
        d.c.exec(st.sql, st.params);
    CarDisp one(d.s(), 1);
    QCOMPARE(one.totalCount(), 5);
    // A reversed range gets a notice instead of the question. In the question both numbers are
    // padded to three characters.
    if (reissued < 0)
        d.f.boxes().expect(kRangeAgain, QStringLiteral("확인"), ui::ID::OK);
    else
        d.f.boxes().expect(QStringLiteral("%1 번 부터%2 번 까지\r재발행 하시겠습니까?").arg(from, 3).arg(to, 3), kYes, ui::ID::Yes);
    QCOMPARE(one.reprintRange(from, to), reissued);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    // List order: 1 (0800), 2 (0810), 4 (0830), 6 and 7 (0900).
    const QList<int> conos{1, 2, 4, 6, 7};
    for (int pos = 1; pos <= 5; ++pos) {
        const bool hit = reissued > 0 && pos >= from && pos <= to;
        const int chek = d.slip(1, conos[pos - 1], "chek").toInt();
        // A row inside the range becomes 2 and one outside stays 0, except slip 4, which is
        // trip-only and stays 5 either way.
        QCOMPARE(chek, hit ? (conos[pos - 1] == 4 ? 5 : 2) : (conos[pos - 1] == 4 ? 5 : 0));
    }
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::refusedWithEveryRowUnchanged_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("move to the other entity") << u"move"_qs << u"3"_qs << kMoveRefused;
    // A move gives the same refusal for a missing number as for another entity, whereas a
    // diversion names the missing number.
    QTest::newRow("move to a missing number") << u"move"_qs << u"9"_qs << kMoveRefused;
    QTest::newRow("move to itself") << u"move"_qs << u"1"_qs << kMoveRefused;
    QTest::newRow("move to nothing") << u"move"_qs << u""_qs << kMoveNoTarget;
    QTest::newRow("move to a text") << u"move"_qs << u"ab"_qs << kMoveNoTarget;
    QTest::newRow("divert to the other entity") << u"divert"_qs << u"3"_qs << kDivertRefused;
    QTest::newRow("divert to a missing number") << u"divert"_qs << u"9"_qs << kDivertNoSchedule.arg(9);
    QTest::newRow("divert to nothing") << u"divert"_qs << u" "_qs << kDivertNoNumber;
    // As a target "-" is no number and is refused; as a time it asks for the clock.
    QTest::newRow("divert to a text") << u"divert"_qs << u"-"_qs << kDivertNoNumber;
    QTest::newRow("divert a void slip") << u"divert void"_qs << u"2"_qs << kDivertNotCounted;
    QTest::newRow("divert a material schedule's load") << u"divert kind"_qs << u"2"_qs << kDivertRefused;
}

void TstCarDisp::refusedWithEveryRowUnchanged()
{
    QFETCH(QString, what);
    QFETCH(QString, target);
    QFETCH(QString, message);
    FixtureDay d;
    if (what == QLatin1String("divert kind")) {
        // Slip and schedule both change to kind 3, so they still agree with each other and differ
        // from the target's kind 0.
        d.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"hon\" = 3 WHERE \"code\" = 1 AND \"cono\" = 1"));
        d.c.exec(QStringLiteral("UPDATE \"yejung\" SET \"hon\" = 3 WHERE \"code\" = 1"));
    }
    // Taken after the set-up above, so that change does not count as a difference.
    const QStringList before = d.snapshot();
    if (what == QLatin1String("move")) {
        CarDisp one(d.s(), 1);
        d.f.boxes().expect(QStringLiteral("       100"), QString(), ui::ID::OK);
        d.f.boxes().expect(message, QStringLiteral("확인"), ui::ID::OK);
        QVERIFY(!one.move(target));
        QCOMPARE(one.totalCount(), 3);
    } else {
        // The void slip can be chosen here because chul_song holds it, unlike the list of CarDisp.
        d.current(1, what == QLatin1String("divert void") ? 3 : 1);
        const Diversion r = divertLoad(d.s(), target, QString());
        QCOMPARE(r.refusal, message);
        QCOMPARE(r.cono, 0);
        // Nothing pending either.
        QVERIFY(!d.song().hasPendingChanges());
    }
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    QCOMPARE(d.snapshot(), before);
}

void TstCarDisp::newSlipTimeFromTheClock_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("time");
    // 0830 is the time the fixture's clock shows; the three rows that type no real time depend on
    // it.
    QTest::newRow("empty") << QString() << QStringLiteral("0830");
    QTest::newRow("dash") << QStringLiteral("-") << QStringLiteral("0830");
    QTest::newRow("dash in blanks") << QStringLiteral(" -  ") << QStringLiteral("0830");
    QTest::newRow("typed") << QStringLiteral("1015") << QStringLiteral("1015");
}

void TstCarDisp::newSlipTimeFromTheClock()
{
    QFETCH(QString, typed);
    QFETCH(QString, time);
    FixtureDay d;
    // Checked directly first and then through a whole diversion, so a failure shows whether the
    // rule or its use is wrong.
    QCOMPARE(newSlipTime(typed), time);
    d.current(1, 2);
    const Diversion r = divertLoad(d.s(), QStringLiteral("2"), typed);
    QVERIFY(r.cono > 0);
    QCOMPARE(d.slip(2, r.cono, "time").toString(), time);
    // No interval of the schedule is added.
    QCOMPARE(d.schedule(2, "f_time").toString(), time);
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::hoycarByKeyboard()
{
    // The launcher's form: the target typed into Text27, the time left
    // "-", Enter in Text29.
    FixtureDay d;
    d.current(1, 2);
    tst::ModalDriver driver;
    driver.on(QStringLiteral("hoycar"), [&](QWidget *w) {
        auto *target = tst::child<QWidget>(w, QStringLiteral("Text27"));
        // A failing check in here leaves the handler alone, so the rest of the keystrokes are not
        // sent.
        QVERIFY(target->hasFocus());
        // Selects what the field already holds, so that the typed 2 replaces it and is not added
        // to it.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, QStringLiteral("2"));
        // Two Tabs lead from the target over the time field to Text29. The time keeps its "-", so
        // the clock's 0830 is expected below.
        QTest::keyClick(target, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text29"));
        tst::savePng(w, QStringLiteral("hoycar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Opens the form by its module name and returns when it has closed, so the rows can be checked
    // straight after.
    runModuleFile(d.s(), QStringLiteral("FORM/hoycar.FRM"));
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QCOMPARE(d.slip(1, 2, "chek").toInt(), 1);
    QCOMPARE(d.slip(2, 6, "lube").toDouble(), 12.0);
    QCOMPARE(d.slip(2, 6, "time").toString(), QStringLiteral("0830"));
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::statusStationShowsLess()
{
    // A station that is not "CHUL": the grid, "인쇄" and the quit button.
    FixtureDay d;
    d.f.g().ch_vomu = QStringLiteral("VOMU");
    bool hidden = false, shown = false, marker = false;
    int height = 0;
    tst::ModalDriver driver;
    driver.on(QStringLiteral("car_disp"), [&](QWidget *w) {
        // Visibility has to be read while the window is open, since a widget in a closed window
        // counts as not visible in any case.
        hidden = !tst::child<QWidget>(w, QStringLiteral("Command2"))->isVisible()
            && !tst::child<QWidget>(w, QStringLiteral("Combo1"))->isVisible()
            && !tst::child<QWidget>(w, QStringLiteral("Command7"))->isVisible();
        shown = tst::child<QWidget>(w, QStringLiteral("Command9"))->isVisible();
        height = w->height();
        // The marker file exists as long as the form is open; the last check of the test looks for
        // its removal.
        marker = QFile::exists(d.f.file(kCarDispMarker));
        // Space on the quit button closes the form and lets openCarDisp return.
        QTest::keyClick(tst::child<QWidget>(w, QStringLiteral("Command1")), Qt::Key_Space);
    });
    openCarDisp(d.s(), 1);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY(hidden);
    QVERIFY(shown);
    QVERIFY(marker);
    QCOMPARE(height, 480);
    QVERIFY(!QFile::exists(d.f.file(kCarDispMarker)));
}

void TstCarDisp::renumberWhileAnotherIssues()
{
    // B books and inserts a slip on schedule 1 in an open transaction; A's
    // renumbering waits for it and then refuses (the list lacks B's slip).
    if (!kOnPg)
        QSKIP("needs two server sessions at once");
    FixtureDay d;
    // The list is read before B inserts, so it lacks B's slip, which is what the renumbering has
    // to notice.
    CarDisp one(d.s(), 1);
    const qint64 scheduleId = d.schedule(1, "id").toLongLong();
    // The pid of A's session lets the peer recognise whether A had to wait.
    const int pidA = tst::backendPid(d.c);
    tst::PeerTransaction b(pidA, [&](eng::Connection &c) {
        // This lock mode conflicts with itself and with the lock that writes take, so A's write to
        // the table waits until B's transaction ends. Plain reads go on.
        c.exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
        // Booked with the same load of 6 as the slip inserted below, so the schedule's totals and
        // its slips agree once B commits.
        const eng::ServerStatement book = bookLoadStatement(scheduleId, 6.0, QStringLiteral("0950"), QStringLiteral("7777"));
        c.exec(book.sql, book.params);
        const eng::ServerStatement insert = newSlipInsertStatement(
            {{u"법인코드"_qs, eng::Value(u"001"_qs)}, {u"DATE"_qs, eng::Value(QDate(2024, 3, 7))}, {u"CODE"_qs, eng::Value(1.0)},
             {u"HON"_qs, eng::Value(0.0)}, {u"LUBE"_qs, eng::Value(6.0)}, {u"TIME"_qs, eng::Value(u"0950"_qs)},
             {u"BNO"_qs, eng::Value(u"1"_qs)}},
            kDay, SlipNumberScope::KindAndEntity, 0, u"001"_qs, scheduleId);
        c.exec(insert.sql, insert.params);
    });
    d.f.boxes().expect(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?"), kYes, ui::ID::Yes);
    d.f.boxes().expect(kRenumberRefused, QStringLiteral("확인"), ui::ID::OK);
    const bool written = one.renumber();
    // B has to be finished before its failure and waiting are read and before the rows are
    // compared.
    b.join();
    QVERIFY2(b.failure().isEmpty(), qPrintable(b.failure()));
    QVERIFY(b.waited());
    QVERIFY(!written);
    QVERIFY2(d.f.boxes().ok(), qPrintable(d.f.boxes().report()));
    QCOMPARE(one.totalCount(), 4); // re-read: B's slip is listed now
    // B's booking gave its slip trip 4, and the refused renumbering changed none of the others.
    QCOMPARE(d.trips(1), (QList<int>{1, 2, 3, 4}));
    QVERIFY(d.problems().isEmpty());
    // Again, now with the list as the server has it.
    d.f.boxes().expect(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?"), kYes, ui::ID::Yes);
    QVERIFY(one.renumber());
    QCOMPARE(d.trips(1), (QList<int>{1, 2, 3, 4}));
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::twoDiversionsIntoOneTarget()
{
    // B numbers a diverted slip into schedule 2 and holds its transaction;
    // A's diversion into schedule 2 waits and takes the next number.
    if (!kOnPg)
        QSKIP("needs two server sessions at once");
    FixtureDay d;
    const qint64 target = d.schedule(2, "id").toLongLong();
    const int pidA = tst::backendPid(d.c);
    tst::PeerTransaction b(pidA, [&](eng::Connection &c) {
        c.exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
        const eng::ServerStatement book = bookLoadStatement(target, 4.0, QStringLiteral("0940"), QStringLiteral("8888"));
        c.exec(book.sql, book.params);
        // The scope here is the entity alone, without the kind. The highest number of 001 is 5, so
        // B's slip becomes 6.
        const eng::ServerStatement insert = newSlipInsertStatement(
            {{u"법인코드"_qs, eng::Value(u"001"_qs)}, {u"DATE"_qs, eng::Value(QDate(2024, 3, 7))}, {u"CODE"_qs, eng::Value(2.0)},
             {u"HON"_qs, eng::Value(0.0)}, {u"LUBE"_qs, eng::Value(4.0)}, {u"TIME"_qs, eng::Value(u"0940"_qs)},
             {u"BNO"_qs, eng::Value(u"1"_qs)}},
            kDay, SlipNumberScope::Entity, 0, u"001"_qs, target);
        c.exec(insert.sql, insert.params);
    });
    // Reading the cursor is not held up by B's lock; A waits when divertLoad comes to write.
    d.current(1, 2);
    const Diversion r = divertLoad(d.s(), QStringLiteral("2"), QStringLiteral("0945"));
    b.join();
    QVERIFY2(b.failure().isEmpty(), qPrintable(b.failure()));
    QVERIFY(b.waited());
    QCOMPARE(r.cono, 7); // B took 6
    // B's insert names no car, so an empty one proves that number 6 is B's; A's slip would carry
    // 2222.
    QCOMPARE(d.slip(2, 6, "cno").toString().trimmed(), QString()); // B's
    QCOMPARE(d.trips(2), (QList<int>{1, 2, 3}));
    // 8 from the fixture, 4 from B and the 12 diverted by A.
    QCOMPARE(d.schedule(2, "ch").toDouble(), 24.0);
    QVERIFY(d.problems().isEmpty());
}

void TstCarDisp::moveWhileAnotherVoids()
{
    // B voids slip 2 of schedule 1 and holds its transaction; A's move of
    // schedule 1 waits for it; both schedules agree afterwards.
    if (!kOnPg)
        QSKIP("needs two server sessions at once");
    FixtureDay d;
    // The list still shows slip 2 as valid, so the move begins with a picture that B is about to
    // change.
    CarDisp one(d.s(), 1);
    const int pidA = tst::backendPid(d.c);
    tst::PeerTransaction b(pidA, [&](eng::Connection &c) {
        // No table lock this time: B holds the rows it has updated, and A's move waits because it
        // has to write the same ones.
        c.exec(QStringLiteral("UPDATE \"songjang\" SET \"chek\" = 1, \"chek_cont\" = '삭제' WHERE \"date\" = ? AND \"code\" = 1 "
                              "AND \"cono\" = 2"),
               {kDay});
        for (const eng::ServerStatement &st : recountStatements(1, kDay))
            c.exec(st.sql, st.params);
    });
    auto &boxes = d.f.boxes();
    boxes.expect(QStringLiteral("       100"), QString(), ui::ID::OK);
    boxes.expect(QStringLiteral("송장전체를 이동 하시겠습니까?"), kYes, ui::ID::Yes);
    boxes.expect(QStringLiteral("       100"), QString(), ui::ID::OK);
    boxes.expect(kMoveCheck, QString(), ui::ID::OK);
    QVERIFY(one.move(QStringLiteral("2")));
    b.join();
    QVERIFY2(b.failure().isEmpty(), qPrintable(b.failure()));
    QVERIFY(b.waited());
    // B's void survives the move: the slip arrives in schedule 2 with status 1.
    QCOMPARE(d.slip(2, 2, "chek").toInt(), 1);
    QCOMPARE(d.schedule(2, "ch").toDouble(), 27.0); // 8 + 10 + 9
    QCOMPARE(d.schedule(1, "ch").toDouble(), 0.0);
    const QStringList wrong = d.problems();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Creates the QApplication that the dialog tests need. The moc include has to stay below the class
// because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TstCarDisp)
#include "tst_car_disp.moc"
