// The demo program folder: every local table in its layout with its rows,
// the fixed-width configuration files, and databases whose schedules agree
// with their slips.
#include "console/production_queue.h"
#include "data/local_layouts.h"
#include "demo/demo_folder.h"
#include "demo/sample_data.h"
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/cp949.h"
#include "engine/datasources.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/paths.h"
#include "engine/schema.h"
#include "engine/settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace st;

// Most slots read one full program folder that initTestCase() makes once, with the summary
// returned by the maker as their expected values. Slots that need other options, or that change
// files, make a folder of their own beside it, so the shared one stays as it was made.
class TstDemoFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void localTables_data();
    void localTables();
    void slipLayoutsFollowServerSchema();
    void settingsRows();
    void configFiles();
    void pictures();
    void schedulesAgreeWithSlips();
    void containerViewsOpen();
    void emptyDay();
    void masterData();
    void refusesNonEmptyFolder();
    void serialDevice();
    void batchRecordData();
    void history();

private:
    // Opens the database that the folder's stations.ini gives for a role such as shipping or
    // sales. The caller owns the connection.
    std::unique_ptr<eng::Connection> open(const QString &folder, const QString &role);

    // Removes itself and every folder made below it when the test object goes away.
    QTemporaryDir m_tmp;
    QString m_full;
    // What the maker says it wrote. Counts and sums from the database are compared with it, so the
    // summary and the data check each other.
    demo::DemoFolder m_made;
};

// A fixed day keeps file names and texts predictable: the day before gives the day file DA260306.
static const QDate kDay(2026, 3, 7);

void TstDemoFolder::initTestCase()
{
    // Qt Test skips all other slots when this one fails, so they can take the folder for granted.
    QVERIFY(m_tmp.isValid());
    m_full = m_tmp.filePath(QStringLiteral("full"));
    demo::DemoOptions o;
    o.workDay = kDay;
    m_made = demo::makeProgramFolder(m_full, o);
    // The work day is kept as text with dots, the form in which it goes into the queries below.
    QCOMPARE(m_made.workDay, QStringLiteral("2026.03.07"));
}

std::unique_ptr<eng::Connection> TstDemoFolder::open(const QString &folder, const QString &role)
{
    const eng::Settings st = eng::Settings::load(QDir(folder).filePath(QStringLiteral("stations.ini")), folder);
    // The password is an empty Secret, in line with the demo configuration, which stores none.
    return eng::Connection::open(st.dataSource(role), st.login(), eng::Secret());
}

void TstDemoFolder::localTables_data()
{
    // Paths are written as the programs use them, with backslashes, in mixed case and with or
    // without the extension. Opening them therefore tests the path resolution as well.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("someField");
    QTest::newRow("etc") << "MADBF\\etc.dbf" << 1 << "miniwei";
    // The queue always has its 12 rows. Orders fill rows and do not add any, so the count is the
    // same for the empty plant-2 queue.
    QTest::newRow("queue 1") << "MADBF\\ch_ip1" << 12 << "t_bcode";
    QTest::newRow("queue 2") << "MADBF\\CH_IP2" << 12 << "s_prt";
    QTest::newRow("hoching") << "MADBF\\HOCHING" << 1 << "RecycleQty";
    // A count of 0 still asks for the file with its full layout, just without records.
    QTest::newRow("ondo") << "MADBF\\ondo" << 0 << "aver";
    QTest::newRow("approval boxes") << "TDBF\\SEO" << 0 << "man7";
    QTest::newRow("truck chart") << "GRDBF\\GRAPH1" << 1 << "gen1";
    QTest::newRow("mix chart") << "GRDBF\\GRAPH2" << 1 << "gen1";
    QTest::newRow("plant-1 ETC") << "SUPER1\\SDBF\\ETC" << 1 << "dtot_time";
    QTest::newRow("plant-2 DAYHAB") << "SUPER2\\SDBF\\DAYHAB" << 1 << "tt5";
    QTest::newRow("plant-1 MONHAB") << "SUPER1\\SDBF\\MONHAB" << 1 << "mha4";
    QTest::newRow("plant-2 RAND") << "SUPER2\\SDBF\\RAND" << 1 << "ead4";
    QTest::newRow("plant-1 PP") << "SUPER1\\SDBF\\PP" << 3 << "ejs3g4";
    QTest::newRow("plant-2 HAB") << "SUPER2\\SDBF\\HAB" << 0 << "type";
    QTest::newRow("plant-1 SUPPAN") << "SUPER1\\SDBF\\SUPPAN" << 0 << "HYUN";
    QTest::newRow("plant-1 day template") << "SUPER1\\DATA\\SUP_SONG.DBF" << 0 << "JANS3G4";
    QTest::newRow("plant-2 day template") << "SUPER2\\DATA\\SUP_SONG.DBF" << 0 << "GULG4S2";
    QTest::newRow("plant-2 production template") << "SUPER2\\PDATA\\DS000000.dbf" << 0 << "BATCH";
    QTest::newRow("song_prt") << "SODBF\\SONG_PRT" << 1 << "carnum";
    QTest::newRow("song2_prt") << "SODBF\\SONG2_PRT" << 1 << "chkman";
    QTest::newRow("song3_prt") << "SODBF\\SONG3_PRT" << 1 << "F_CARNO";
    // This table is not in the list of programFolderTables(), so localTables() takes its layout
    // from imSongFields().
    QTest::newRow("im_song template") << "SEDBF\\IM_SONG.DBF" << 0 << "법인코드";
    QTest::newRow("im_song copy") << "SODBF\\IM_SONG.DBF" << 0 << "RECYCLEQTY";
    QTest::newRow("day list") << "DAT\\FNAME" << 0 << "fname";
}

void TstDemoFolder::localTables()
{
    QFETCH(QString, path);
    QFETCH(int, rows);
    QFETCH(QString, someField);
    // Opening fails if the path does not lead to a table, so every check below works on a real
    // file.
    eng::LocalTable t(eng::resolvePath(m_full, path));
    QCOMPARE(t.recordCount(), rows);
    QVERIFY2(t.fieldIndex(someField) >= 0, qPrintable(someField));
    // Its layout is the one of data/local_layouts (same names, types, widths).
    eng::FieldList want;
    // Resolved paths are compared instead of the names, because a row and the list may spell the
    // same table differently. If nothing matches, the wanted layout stays empty and the field
    // count below fails.
    for (const LocalTableSpec &s : programFolderTables())
        if (eng::LocalTable::tablePath(eng::resolvePath(m_full, s.path)) == t.path())
            want = s.fields;
    if (path.startsWith(QLatin1String("SODBF\\IM_SONG")))
        want = imSongFields();
    // The count is compared first, so the loop can use one index for both lists.
    QCOMPARE(t.fieldCount(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        const eng::FieldDef &f = t.fields()[i];
        // Field names are compared without regard to case; type, width and decimals must match
        // exactly.
        QCOMPARE(f.name.toUpper(), want[i].name.toUpper());
        QCOMPARE(f.type, want[i].type);
        QCOMPARE(f.width, want[i].width);
        QCOMPARE(f.decimals, want[i].decimals);
    }
    // The installation's first-row values (the charts' kinds).
    for (const LocalTableSpec &s : programFolderTables())
        if (eng::LocalTable::tablePath(eng::resolvePath(m_full, s.path)) == t.path())
            for (const auto &[field, value] : s.firstRow) {
                // Starting values belong to the first record. The text is trimmed because a
                // character field comes padded to its width.
                t.go(1);
                QCOMPARE(t.value(field).toText().trimmed(), value);
            }
    // Blank rows are blank: a queue row is free (code 0) with s_prt 0. On
    // the full day the plant-1 queue holds the sample orders first, waiting
    // (not issued).
    if (path.contains(QLatin1String("ch_ip"), Qt::CaseInsensitive)) {
        // Only the plant-1 queue has sample orders. For plant 2 the list is empty, so all twelve
        // rows must be free.
        const QList<demo::QueueOrder> orders = path.endsWith(QLatin1String("ch_ip1")) ? demo::sampleQueueOrders()
                                                                                        : QList<demo::QueueOrder>{};
        // Rows count from 1, so with n orders at the top the first free one is n + 1, and 1 in an
        // empty queue.
        QCOMPARE(firstFreeRow(t), int(orders.size()) + 1);
        for (int r = 1; r <= rows; ++r) {
            t.go(r);
            // Past the last order a default QueueOrder is the expected value. One loop thus checks
            // both the filled rows and the blank ones.
            const demo::QueueOrder o = r <= orders.size() ? orders[r - 1] : demo::QueueOrder{};
            QCOMPARE(t.value(u"code").toNumber(), double(o.code));
            // Holds for filled rows too: a sample order is waiting and no slip has been issued for
            // it.
            QCOMPARE(t.value(u"s_prt").toNumber(), 0.0);
            QCOMPARE(t.value(u"cno").toText().trimmed(), o.cno.trimmed());
        }
    }
}

void TstDemoFolder::slipLayoutsFollowServerSchema()
{
    // The slip fields, the print buffers and IM_SONG carry the server slip
    // columns with their widths, so copies by name lose nothing.
    const eng::Schema schema = eng::Schema::load(QDir(m_full).filePath(QStringLiteral("schema/tables.txt")));
    const eng::TableDef *songjang = schema.table(QStringLiteral("SONGJANG"));
    QVERIFY(songjang);
    // Columns are compared by position, so the order has to agree too, not just the set of names.
    QCOMPARE(slipFields().size(), songjang->columns.size());
    for (int i = 0; i < slipFields().size(); ++i) {
        QCOMPARE(slipFields()[i].name, songjang->columns[i].name);
        QCOMPARE(slipFields()[i].type, songjang->columns[i].type);
        // Dates are left out of the width check, since a local table stores a date in a fixed
        // eight places whatever the server says.
        if (songjang->columns[i].type != 'D')
            QCOMPARE(slipFields()[i].width, songjang->columns[i].width);
        QCOMPARE(slipFields()[i].decimals, songjang->columns[i].decimals);
    }
    for (const eng::FieldList &buffer : {songPrtFields(), song2PrtFields(), song3PrtFields()})
        for (const eng::FieldDef &f : buffer) {
            // A negative index means that the slip has no such column. Only the two names listed
            // below may be in that position; any other would be lost when a record is copied by
            // name.
            const int i = eng::findField(slipFields(), f.name);
            if (i < 0) {
                QVERIFY2(QStringList({"F_CARNO", "CARNUM"}).contains(f.name.toUpper()), qPrintable(f.name));
                continue;
            }
            // A narrower field would cut text on its way between buffer and slip, so equal widths
            // are required.
            QCOMPARE(f.width, slipFields()[i].width);
        }
    // HOCHING's shipper and marks fit the slip columns they are copied to.
    const eng::FieldList h = hochingFields();
    // These fields change their names on the way, so no copy by name pairs them and the pairs are
    // listed here.
    const QList<QPair<QString, QString>> copies = {{"출하자", "CHULMAN"}, {"MixOld", "MIXOLD"}, {"MixNew", "MIXNEW"},
                                                   {"RecycleQty", "RECYCLEQTY"}, {"MixRecycle", "MIXRECYCLE"}};
    // Both names must exist in their lists, since the position found is used as an index straight
    // away.
    for (const auto &[from, to] : copies)
        QCOMPARE(h[eng::findField(h, from)].width, slipFields()[eng::findField(slipFields(), to)].width);
}

void TstDemoFolder::settingsRows()
{
    // Opened for exclusive use, which works only while nothing else holds the table, so no other
    // slot may leave it open.
    eng::LocalTable etc(eng::resolvePath(m_full, QStringLiteral("MADBF\\etc.dbf")), eng::LocalTable::Mode::Exclusive);
    etc.go(1);
    QCOMPARE(etc.value(u"edit1").toText(), QStringLiteral("Y"));
    QCOMPARE(etc.value(u"yejung").toText(), QStringLiteral("Y"));
    QCOMPARE(etc.value(u"prt_ini").toText().trimmed(), QString());
    // The limits are stored as text, the same form that applySettingsRow() turns into numbers. 150
    // and 170 make the temperature band of the demo plant.
    QCOMPARE(etc.value(u"mminon").toText().trimmed(), QStringLiteral("150"));
    QCOMPARE(etc.value(u"mmaxon").toText().trimmed(), QStringLiteral("170"));
    QCOMPARE(etc.value(u"miniwei").toText().trimmed(), QStringLiteral("20"));
    QVERIFY(etc.value(u"name_tel").toText().contains(QStringLiteral("곰달")));

    // The second settings table supplies the shipper and the cement text, two of the fields the
    // text slip prints, so neither may be blank on a new folder.
    eng::LocalTable h(eng::resolvePath(m_full, QStringLiteral("MADBF\\HOCHING")));
    h.go(1);
    QCOMPARE(h.value(u"출하자").toText().trimmed(), QStringLiteral("김민수"));
    QVERIFY(!h.value(u"MixOld").toText().trimmed().isEmpty());
    QVERIFY(!h.value(u"시멘c").toText().trimmed().isEmpty());
}

void TstDemoFolder::configFiles()
{
    QFile chu(QDir(m_full).filePath(QStringLiteral("config.chu")));
    QVERIFY(chu.open(QIODevice::ReadOnly));
    const QByteArray c = chu.readAll();
    // The exact length matters because the readers cut the file by position. Offsets below count
    // from 0, so offset 10 is position 11.
    QCOMPARE(c.size(), 126);
    QCOMPARE(c.left(4), QByteArray("0000"));     // no serial block in use
    QCOMPARE(c.mid(6, 1), QByteArray("1"));      // one plant panel
    // The serial blocks are filled in although their flags are 0, so a port can be switched on
    // later by its flag alone.
    QCOMPARE(c.mid(10, 9), QByteArray("19600 N81"));
    QCOMPARE(c.mid(46, 9), QByteArray("49600 N81"));
    QCOMPARE(c.mid(57, 4), QByteArray("CHUL"));
    QCOMPARE(c.mid(62, 1), QByteArray(" "));     // sha_d blank: G:
    QCOMPARE(c.mid(65, 60).trimmed(), QByteArray());

    QFile vom(QDir(m_full).filePath(QStringLiteral("config.vom")));
    QVERIFY(vom.open(QIODevice::ReadOnly));
    const QByteArray v = vom.readAll();
    // The status station's file has its own length and positions, with the user name at offset 73
    // and the password at 88.
    QCOMPARE(v.size(), 100);
    QCOMPARE(v.mid(5, 4), QByteArray("VOMU"));
    QCOMPARE(v.mid(73, 15).trimmed(), QByteArray("tavo"));
    QCOMPARE(v.mid(88, 10).trimmed(), QByteArray()); // no password stored
}

void TstDemoFolder::batchRecordData()
{
    // Both plants' settings as a first run needs them.
    for (int p = 1; p <= 2; ++p) {
        eng::LocalTable etc(eng::resolvePath(m_full, QStringLiteral("SUPER%1\\SDBF\\ETC").arg(p)));
        // A new table stands on its first record, so these one-row tables are read without a go().
        // The two times span the whole day, from 0000 to 2359.
        QCOMPARE(etc.value(u"stime").toText(), QStringLiteral("0000"));
        QCOMPARE(etc.value(u"etime").toText(), QStringLiteral("2359"));
        QCOMPARE(etc.value(u"admult").toText().trimmed(), QStringLiteral("1"));
        QCOMPARE(etc.value(u"admult1").toText().trimmed(), QStringLiteral("1"));
        eng::LocalTable rand(eng::resolvePath(m_full, QStringLiteral("SUPER%1\\SDBF\\RAND").arg(p)));
        QCOMPARE(rand.value(u"kan").toNumber(), 60.0);
        // Goes through the shared list of materials, so a material added there also needs its
        // value in both plants' rows.
        for (const BatchMaterial &m : batchMaterials())
            QVERIFY2(rand.value(m.unitField).toNumber() > 0, qPrintable(m.unitField));
        eng::LocalTable pp(eng::resolvePath(m_full, QStringLiteral("SUPER%1\\SDBF\\PP").arg(p)));
        QCOMPARE(pp.value(u"time").toText(), QStringLiteral("0000"));
        QVERIFY(pp.value(u"sms1").toNumber() > 0);
        // A batch split for every load of the plant's deliveries.
        eng::LocalTable batch(eng::resolvePath(m_full, QStringLiteral("SUPER%1\\SDBF\\BATCH").arg(p)));
        // Holds the load sizes that have a split. Lookup in the set is by exact value, so the size
        // searched for is rounded to two decimals first.
        QSet<double> split;
        for (batch.goTop(); !batch.eof(); batch.skip())
            split << batch.value(u"BM3").toNumber();
        // Leaves out voids (1) and trip-only corrections (5). Batch numbers 1 and 3 belong to
        // plant 1 and the others to plant 2, and the comparison with p == 1 picks the plant of
        // this pass.
        for (const demo::BatchDaySlip &s : m_made.batchSlips)
            if (s.chek != 1 && s.chek != 5 && (s.bno == u"1" || s.bno == u"3") == (p == 1))
                QVERIFY2(split.contains(eng::roundHalfAway(s.lube - s.mollube, 2)), qPrintable(QString::number(s.lube)));
    }
    // A design per demo mix, series "0", codes 1 to 8.
    eng::LocalTable md(eng::resolvePath(m_full, QStringLiteral("QCDBF\\MDESIGN.DBF")));
    QCOMPARE(md.recordCount(), 8);
    for (int code = 1; code <= 8; ++code) {
        // The record number serves as the code, so the designs have to be stored in code order
        // without gaps.
        md.go(code);
        QCOMPARE(md.value(u"CODE").toNumber(), double(code));
        QCOMPARE(md.value(u"MSX").toText(), QStringLiteral("0"));
    }
    // The slips of the day before: voids, a trip-only correction, plant-2
    // mortar; plant 1's day file holds the slips that count, completed.
    int counted = 0;
    // One flag for each special case that the sample day must contain. They only ever turn true,
    // so a single slip of each sort is enough.
    bool voided = false, tripOnly = false, mortar = false;
    for (const demo::BatchDaySlip &s : m_made.batchSlips) {
        voided |= s.chek == 1;
        tripOnly |= s.chek == 5;
        mortar |= s.mollube > 0 && (s.bno == u"2" || s.bno == u"4");
        // Adds 1 for each plant-1 slip that is neither void nor a trip-only correction, the same
        // choice that the day file must have made.
        counted += s.chek != 1 && s.chek != 5 && (s.bno == u"1" || s.bno == u"3");
    }
    QVERIFY(voided && tripOnly && mortar);
    // The name holds the day as two digits each of year, month and day: 6 March 2026 gives 260306.
    eng::LocalTable day(eng::resolvePath(m_full, QStringLiteral("SUPER1\\DATA\\DA260306.DBF")));
    // The equal count shows that no void or correction got in and that no delivery was left out.
    QCOMPARE(day.recordCount(), counted);
    for (day.goTop(); !day.eof(); day.skip()) {
        QCOMPARE(day.value(u"DATE").toDate(), QDate(2026, 3, 6));
        QCOMPARE(day.value(u"BNO").toText(), QStringLiteral("1"));
        // An amount above 0 tells a completed record from one that was only copied from its slip.
        QVERIFY(day.value(u"MOISS1").toNumber() > 0);
    }
    // Plant 2's file for that day must not exist yet, so a run for that plant starts without one.
    QVERIFY(!QFile::exists(eng::resolvePath(m_full, QStringLiteral("SUPER2\\DATA\\DA260306.DBF"))));
    QVERIFY(QFile::exists(eng::resolvePath(m_full, QStringLiteral("print\\SUPREC.frx"))));
}

void TstDemoFolder::pictures()
{
    const QDir d(m_full);
    QImage jpg;
    // The format is named, so the content has to be a real JPEG whatever the extension says.
    QVERIFY(jpg.load(d.filePath(QStringLiteral("회사전경.jpg")), "JPEG"));
    QVERIFY(jpg.width() > 100);
    QImage ico;
    QVERIFY(ico.load(d.filePath(QStringLiteral("tools.ico")), "ICO"));
    // Loading an icon file needs Qt's ICO plugin; the size then shows that the 32 by 32 image was
    // the one read.
    QCOMPARE(ico.size(), QSize(32, 32));
    for (const QString &sub : demo::dataFolders())
        QVERIFY2(d.exists(sub), qPrintable(sub));
    QVERIFY(d.exists(QStringLiteral("container.json")));
}

void TstDemoFolder::schedulesAgreeWithSlips()
{
    auto c = open(m_full, QStringLiteral("shipping"));
    // The order of the columns fixes the indexes used in the loop, from 0 for the code to 6 for
    // the entity.
    const eng::SqlRows ye = c->query(QStringLiteral(
        "SELECT \"code\", \"ye\", \"ch\", \"jan\", \"nuge\", \"hon\", \"법인코드\" FROM \"yejung\" WHERE \"date\" = ? ORDER BY \"code\""),
                                     {m_made.workDay});
    QVERIFY(ye.rows.size() >= 10);
    // Rows come sorted by code and are matched to the summary by position, so the summary has to
    // be in code order too.
    QCOMPARE(int(ye.rows.size()), m_made.schedules.size());
    QSet<int> hons;
    QSet<QString> entities;
    int shipped = 0;
    for (size_t i = 0; i < ye.rows.size(); ++i) {
        const auto &r = ye.rows[i];
        const int code = r[0].toInt();
        const double YE = r[1].toDouble(), CH = r[2].toDouble(), JAN = r[3].toDouble();
        const int NUGE = r[4].toInt();
        hons << r[5].toInt();
        entities << r[6].toString();
        // What remains is the planned amount less the shipped one: 100.00 less 60.35 must give
        // 39.65. Without the rounding the difference could miss the stored value by a tiny
        // fraction.
        QCOMPARE(JAN, eng::roundHalfAway(YE - CH, 2));
        // Every slip but a void counts as a trip, corrections included. COALESCE turns the missing
        // sum of a schedule without slips into 0, so it can be compared as well.
        const eng::SqlRows sums = c->query(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(\"lube\"), 0) FROM \"songjang\" "
                           "WHERE \"date\" = ? AND \"code\" = ? AND \"hon\" = ? AND \"chek\" <> 1"),
            {m_made.workDay, code, r[5].toInt()});
        QCOMPARE(sums.rows[0][0].toInt(), NUGE);
        QCOMPARE(eng::roundHalfAway(sums.rows[0][1].toDouble(), 2), CH);
        // Counts schedules with something shipped. The day needs at least four of them and at
        // least one still untouched.
        if (CH > 0)
            ++shipped;
        // The summary handed to callers says the same.
        const demo::DemoSchedule &s = m_made.schedules[int(i)];
        QCOMPARE(s.code, code);
        QCOMPARE(s.ch, CH);
        QCOMPARE(s.nuge, NUGE);
    }
    // All four kinds occur, and the next line asks for both entities and for schedules without
    // one, so rules that depend on either have data to work on.
    QCOMPARE(hons, (QSet<int>{0, 1, 2, 3}));
    QCOMPARE(entities, (QSet<QString>{QStringLiteral("001"), QStringLiteral("002"), QString()}));
    QVERIFY(shipped >= 4 && shipped < int(ye.rows.size()));
    QCOMPARE(m_made.firstScheduleCode(), 1);
    // Slip numbers are unique per day, product kind and entity ("" counts as 001).
    const eng::SqlRows dup = c->query(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT \"date\", \"hon\", CASE WHEN \"법인코드\" = '' THEN '001' ELSE \"법인코드\" END AS e, \"cono\" "
        "FROM \"songjang\" GROUP BY 1, 2, 3, 4 HAVING COUNT(*) > 1)"));
    // Counts groups of slips that share day, kind, entity and number. A single group would mean
    // that a number was given out twice.
    QCOMPARE(dup.rows[0][0].toInt(), 0);
    // Has no condition on the status, so voids count too, as they do in slipCount.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ?");
    QCOMPARE(c->query(count, {m_made.workDay}).rows[0][0].toInt(), m_made.slipCount);
    // The truck lists' rules each have a slip of the work day: a void, a
    // return trip, a reissue, a trip-only correction, and a truck under two
    // driver names.
    QStringList statuses;
    // Status and its text are joined into one word, such as 1 and 삭제. The sort order of the query
    // fixes the order of the list compared below.
    for (const auto &r : c->query(QStringLiteral("SELECT DISTINCT \"chek\", \"chek_cont\" FROM \"songjang\" WHERE \"date\" = ? AND \"chek\" <> 0 ORDER BY 1, 2"),
                                  {m_made.workDay}).rows)
        statuses << r[0].toString() + r[1].toString().trimmed();
    QCOMPARE(statuses, (QStringList{"1삭제", "1회차", "2재발", "5탕수"}));
    // Grouping leaves one row per name, so two rows mean that the truck ran under two drivers,
    // however many trips each made.
    const eng::SqlRows names = c->query(QStringLiteral("SELECT \"name\" FROM \"songjang\" WHERE \"date\" = ? AND \"cno\" = '4087' GROUP BY \"name\" ORDER BY 1"),
                                        {m_made.workDay});
    QCOMPARE(int(names.rows.size()), 2);
    // The day before, for the batch-record printouts.
    QCOMPARE(m_made.batchDay, eng::addDays(m_made.workDay, -1));
    QCOMPARE(c->query(count, {m_made.batchDay}).rows[0][0].toInt(), int(m_made.batchSlips.size()));
    // The schedules of other days (the batch day, the public order's
    // earlier shipment) agree with their slips as well.
    const eng::SqlRows other = c->query(QStringLiteral(
        "SELECT y.\"ch\", y.\"nuge\", (SELECT COALESCE(SUM(s.\"lube\"), 0) FROM \"songjang\" s WHERE s.\"date\" = y.\"date\""
        " AND s.\"code\" = y.\"code\" AND s.\"chek\" <> 1), (SELECT COUNT(*) FROM \"songjang\" s WHERE s.\"date\" = y.\"date\""
        " AND s.\"code\" = y.\"code\" AND s.\"chek\" <> 1) FROM \"yejung\" y WHERE y.\"date\" <> ?"),
        {m_made.workDay});
    // Without this check the loop would pass on an empty result and prove nothing.
    QVERIFY(!other.rows.empty());
    for (const auto &r : other.rows) {
        // Sum and count come after the stored values in the row. The subqueries match on day and
        // code but not on kind, so a code used for two kinds on one of these days would add up
        // both.
        QCOMPARE(eng::roundHalfAway(r[2].toDouble(), 2), r[0].toDouble());
        QCOMPARE(r[3].toInt(), r[1].toInt());
    }
}

void TstDemoFolder::containerViewsOpen()
{
    // The stations reach the sample data only through the container: every
    // view opens on the folder, and the work day's views see the day.
    const eng::Settings st = eng::Settings::load(QDir(m_full).filePath(QStringLiteral("stations.ini")), m_full);
    // Builds the sources from the settings and the container file, the same two pieces that the
    // demo folder supplies for the stations.
    eng::DataSources ds(st, eng::Container::load(st.containerFile()));
    const QString day = m_made.workDay;
    // Answers every parameter with the work day, whatever its name, so any view that takes a
    // parameter is asked for that day.
    auto params = [&](const QString &) { return eng::Value(day); };
    // The names come from the container itself, so a view added there is opened here without a
    // change to the test.
    for (const QString &name : ds.container().viewNames()) {
        auto v = ds.openView(name, params);
        QVERIFY2(v->isOpen(), qPrintable(name));
        if (name == QStringLiteral("예정")) {
            QCOMPARE(v->recordCount(), m_made.schedules.size());
            v->goTop();
            // After goTop() the first record must be the lowest code, which shows that the view is
            // sorted.
            QCOMPARE(int(v->value(u"CODE").toNumber()), m_made.firstScheduleCode());
        } else if (name == QStringLiteral("송장") || name == QStringLiteral("송장누계")) {
            // Equal to the count of all slips of the day, so neither view may leave out voids.
            QCOMPARE(v->recordCount(), m_made.slipCount);
        } else if (name == QStringLiteral("차량") || name == QStringLiteral("거래") || name == QStringLiteral("배합")
                   || name == QStringLiteral("현장") || name == QStringLiteral("담당자") || name == QStringLiteral("골재")
                   || name == QStringLiteral("시멘") || name == QStringLiteral("혼화")) {
            // Lists that do not depend on the day only need to have rows. Views named in none of
            // the branches just have to open.
            QVERIFY2(v->recordCount() > 0, qPrintable(name));
        }
    }
    ds.closeAll();
}

void TstDemoFolder::emptyDay()
{
    demo::DemoOptions o;
    o.workDay = kDay;
    // Schedules and slips are left out, while the trucks are still written.
    o.day = demo::DemoOptions::Day::Empty;
    const QString f = m_tmp.filePath(QStringLiteral("empty"));
    const demo::DemoFolder made = demo::makeProgramFolder(f, o);
    // 0 is the answer when there is no schedule, which keeps it apart from the real codes that
    // start at 1.
    QCOMPARE(made.firstScheduleCode(), 0);
    auto c = open(f, QStringLiteral("shipping"));
    // Asks without a date, so the batch day and earlier days must be empty too, not just the work
    // day.
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
    QVERIFY(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"car\"")).toInt() > 0);
}

void TstDemoFolder::masterData()
{
    auto sales = open(m_full, QStringLiteral("sales"));
    // Customers of all three classes, codes six digits with the class first.
    const eng::SqlRows cust = sales->query(QStringLiteral("SELECT \"d11_code\" FROM \"ztlm110\""));
    // Collects the first digit of each code. Comparing sets shows that all three classes occur and
    // that no other does.
    QSet<QChar> classes;
    for (const auto &r : cust.rows) {
        QCOMPARE(r[0].toString().size(), 6);
        classes << r[0].toString()[0];
    }
    QCOMPARE(classes, (QSet<QChar>{u'1', u'2', u'6'}));
    // Mix texts are 85 bytes made of their parts; temperature bands present.
    const eng::SqlRows mix = sales->query(
        QStringLiteral("SELECT \"type\", \"d14_name\", \"minondo1\", \"maxondo1\", \"d14_code\" FROM \"ztlm140\""));
    QVERIFY(mix.rows.size() >= 6);
    for (const auto &r : mix.rows) {
        // Encoded first because the width is meant in bytes; counted in characters, a text with
        // Korean in it would come out shorter.
        const QByteArray type = eng::cp949::encode(r[0].toString());
        QCOMPARE(type.size(), 85);
        // The first 20 bytes hold the name, padded with blanks. They can be decoded alone only if
        // no character lies across byte 20.
        QCOMPARE(eng::cp949::decode(type.left(20)).trimmed(), r[1].toString().trimmed());
        // Equal limits are allowed; a lower limit above the upper one would leave no temperature
        // to propose.
        QVERIFY(r[2].toInt() <= r[3].toInt());
        QCOMPARE(r[4].toString().trimmed().size(), 4);
    }
    // Every site's customer exists.
    QCOMPARE(sales->scalar(QStringLiteral("SELECT COUNT(*) FROM \"ztlm165\" s WHERE NOT EXISTS "
                                          "(SELECT 1 FROM \"ztlm110\" c WHERE c.\"d11_code\" = s.\"d11_code\")"))
                 .toInt(),
             0);
    auto ship = open(m_full, QStringLiteral("shipping"));
    const eng::SqlRows cars = ship->query(QStringLiteral("SELECT \"cno\", \"bincar\" FROM \"car\""));
    for (const auto &r : cars.rows) {
        // Truck numbers are exactly four characters, the width that the slip rules use when they
        // answer with four blanks.
        QCOMPARE(r[0].toString().size(), 4);
        QVERIFY(r[1].toDouble() > 5);
    }
}

void TstDemoFolder::refusesNonEmptyFolder()
{
    // The build directory comes from a macro, so the command must have been built before this slot
    // runs.
    const QString tool = QStringLiteral(TAVO_BINARY_DIR "/tools/demo/tavo-demo");
    QProcess p;
    // Asks for the day after the existing one. Had the command written anything, schedules under
    // the new date would give it away.
    p.start(tool, {QStringLiteral("make"), m_full, QStringLiteral("--date"), QStringLiteral("2026.03.08")});
    // Also false when the program could not be started, so the exit code below is from a real run.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    // The message has to name the option that allows it, so the user learns how to go on.
    QVERIFY(p.readAllStandardError().contains("--force"));
    // Nothing was touched: the old work day's schedules are still there.
    auto c = open(m_full, QStringLiteral("shipping"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"date\" = '2026.03.08'")).toInt(), 0);
    QVERIFY(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"date\" = '2026.03.07'")).toInt() > 0);

    // The library refuses too; with force it makes the folder again.
    demo::DemoOptions o;
    o.workDay = kDay;
    const QString other = m_tmp.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // One empty file of any name is enough to make the folder count as not empty.
    QFile junk(QDir(other).filePath(QStringLiteral("x.txt")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.close();
    // The same options, with force off, must be refused here; only the flag set below lets the
    // second call through.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, demo::makeProgramFolder(other, o));
    o.force = true;
    o.day = demo::DemoOptions::Day::Empty;
    demo::makeProgramFolder(other, o);
    auto c2 = open(other, QStringLiteral("shipping"));
    // Read from the folder made by force, so it shows that the maker went through to a working
    // database.
    QCOMPARE(c2->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);

    // A fresh folder through the command.
    const QString fresh = m_tmp.filePath(QStringLiteral("cmd"));
    // The finished process object is used again; start() needs the run before it to be over. The
    // folder does not exist yet, so no force is needed.
    p.start(tool, {QStringLiteral("make"), fresh, QStringLiteral("--empty-day")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Checks one file deep in the tree, as the exit code alone does not show that anything was
    // written.
    QVERIFY(QFile::exists(QDir(fresh).filePath(QStringLiteral("MADBF/ch_ip1.dbf"))));
}

void TstDemoFolder::serialDevice()
{
    demo::DemoOptions o;
    o.workDay = kDay;
    // Changing devices touches only the configuration, so an empty day is enough and quicker to
    // make.
    o.day = demo::DemoOptions::Day::Empty;
    const QString f = m_tmp.filePath(QStringLiteral("serial"));
    demo::makeProgramFolder(f, o);
    // Takes the folder, the port number and the device. It changes two files, the path in
    // stations.ini and the port's flag in config.chu.
    demo::useSerialDevice(f, 1, QStringLiteral("/dev/pts/7"));
    demo::useSerialDevice(f, 4, QStringLiteral("/dev/pts/9"));
    demo::useSerialDevice(f, 1, QStringLiteral("/dev/pts/8")); // replaces, no second key
    // Loaded after all three calls, so the values come from the file and not from memory.
    const eng::Settings st = eng::Settings::load(QDir(f).filePath(QStringLiteral("stations.ini")), f);
    QCOMPARE(st.serialPort(1), QStringLiteral("/dev/pts/8"));
    QCOMPARE(st.serialPort(4), QStringLiteral("/dev/pts/9"));
    // A port that was not set keeps its default: port 3 is ttyS2, as the system counts from 0.
    QCOMPARE(st.serialPort(3), QStringLiteral("/dev/ttyS2"));
    QFile chu(QDir(f).filePath(QStringLiteral("config.chu")));
    QVERIFY(chu.open(QIODevice::ReadOnly));
    const QByteArray c = chu.readAll();
    QCOMPARE(c.size(), 126);
    // Flags 1 and 4 went from 0 to 1 and the two between them stayed. The size above shows that
    // the file was changed in place.
    QCOMPARE(c.left(4), QByteArray("1001"));
    // A device that is only pointed at leaves its block unused.
    demo::useSerialDevice(f, 3, QStringLiteral("/dev/pts/4"), false);
    QCOMPARE(eng::Settings::load(QDir(f).filePath(QStringLiteral("stations.ini")), f).serialPort(3),
             QStringLiteral("/dev/pts/4"));
    // Closed and opened again to read from the start, since the first readAll() left the position
    // at the end.
    chu.close();
    QVERIFY(chu.open(QIODevice::ReadOnly));
    QCOMPARE(chu.readAll().left(4), QByteArray("1001"));
    // There are flags for ports 1 to 4 only, so a fifth is an error and is not ignored.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, demo::useSerialDevice(f, 5, QStringLiteral("/dev/pts/1")));
}

// --history: the past days hold slips of every status, both plants, both
// entities and none, every kind, a night truck past midnight and water-truck
// runs (a void one too); the day the batch records made stays as it was; the
// same options make the same rows; every layout of the installation is in
// the folder's print folder.
void TstDemoFolder::history()
{
    // Both folders come from identical options and differ only in their name, so any difference
    // between their rows would come from chance or the clock.
    auto make = [&](const QString &name) {
        demo::DemoOptions o;
        o.workDay = kDay;
        o.historyDays = 9;
        return demo::makeProgramFolder(m_tmp.filePath(name), o);
    };
    const demo::DemoFolder a = make(QStringLiteral("history-a"));
    const demo::DemoFolder b = make(QStringLiteral("history-b"));
    QCOMPARE(a.historyDays, 8); // the day before is the batch records'
    // A lower bound and not the exact number, so the mix of the sample days can change without
    // breaking this test.
    QVERIFY(a.historySlips > 150);
    auto c = open(a.folder, QStringLiteral("shipping"));
    // Returns the first column of each row as trimmed text, so padded columns and numbers can be
    // compared with plain lists.
    auto values = [&](const QString &sql) {
        QStringList out;
        for (const auto &r : c->query(sql).rows)
            out << r.value(0).toString().trimmed();
        return out;
    };
    // Stops short of 6 March, the batch-record day, so these checks see only the slips added as
    // history. It ends inside the WHERE clause, which lets a query add a further condition.
    const QString before = QStringLiteral(" FROM songjang WHERE date < '2026.03.06'");
    QCOMPARE(values(QStringLiteral("SELECT DISTINCT chek") + before + QStringLiteral(" ORDER BY 1")),
             QStringList({"0", "1", "2", "3", "4", "5"}));
    // History uses batch numbers 1 and 2 only, one for each plant.
    QCOMPARE(values(QStringLiteral("SELECT DISTINCT bno") + before + QStringLiteral(" ORDER BY 1")), QStringList({"1", "2"}));
    QCOMPARE(values(QStringLiteral("SELECT DISTINCT hon") + before + QStringLiteral(" ORDER BY 1")),
             QStringList({"0", "1", "2", "3"}));
    QCOMPARE(values(QStringLiteral("SELECT DISTINCT TRIM(\"법인코드\")") + before + QStringLiteral(" ORDER BY 1")),
             QStringList({"", "001", "002"}));
    // A time after midnight keeps counting past 24, as with 2420 for twenty past twelve, and stays
    // with the work day before. Times are four digits, so comparing them as text gives the right
    // order.
    QVERIFY(!values(QStringLiteral("SELECT time") + before + QStringLiteral(" AND time >= '2400'")).isEmpty());
    QCOMPARE(values(QStringLiteral("SELECT DISTINCT chek FROM wator ORDER BY 1")), QStringList({"0", "1"}));
    // The number is from the folder made without history, so equality shows that the history left
    // that day alone.
    QCOMPARE(values(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date = '2026.03.06'")),
             QStringList({QString::number(m_made.batchSlips.size())}));
    // Deterministic: both folders hold the same rows.
    auto dump = [&](const QString &folder) {
        auto conn = open(folder, QStringLiteral("shipping"));
        QStringList out;
        // Sorted by id, so the rows must have been inserted in the same order too, not just be the
        // same set.
        for (const char *sql : {"SELECT date, code, cono, time, cno, lube, chek, bno FROM songjang ORDER BY id",
                                "SELECT wdate, wtime, code, cno, chek FROM wator ORDER BY id"})
            for (const auto &r : conn->query(QString::fromLatin1(sql)).rows) {
                QStringList cells;
                for (const QVariant &v : r)
                    cells << v.toString();
                // A row becomes one line of text, so a failed comparison shows the first row that
                // differs.
                out << cells.join(u'|');
            }
        return out;
    };
    QCOMPARE(dump(a.folder), dump(b.folder));
    // Every layout of the installation.
    const QStringList shipped = QDir(QStringLiteral(TAVO_SOURCE_DIR "/install/print")).entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by name and compared whole: a layout that was not copied fails here,
    // and so does an extra file.
    QCOMPARE(QDir(QDir(a.folder).filePath(QStringLiteral("print"))).entryList(QDir::Files, QDir::Name), shipped);
    // Guards against two empty lists, which would compare as equal, by asking for two layouts
    // known to be installed.
    QVERIFY(shipped.contains(QStringLiteral("ger_SONG.frx")) && shipped.contains(QStringLiteral("time_son.frt")));
}

// Creates a full application object, unlike the smaller test programs, because the picture test
// loads images through Qt's plugins.
QTEST_MAIN(TstDemoFolder)
#include "tst_demo_folder.moc"
