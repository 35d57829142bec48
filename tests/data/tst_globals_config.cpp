/*
 * Checks how the global variables of the shipping and status stations start, and how the two
 * fixed-width configuration files and the settings row fill them. A Globals object is built for a
 * station kind and a date, and the kind decides which names exist and what they hold.
 * Configuration bytes go through cutConfig first, which stores the pieces, and then through
 * deriveConfig, which turns them into usable paths; the order matters because the second step
 * works on what the first one stored. Values are read back through typed members or by name with
 * lookup, and both must agree. Each test builds its own Globals, so nothing carries over.
 */
#include "data/config.h"
#include "data/globals.h"
#include "engine/cp949.h"
#include "engine/cursor.h"

#include <QTest>

using namespace st;
using eng::Value;

// Lets an eng::Value sit in a test data column, which stores its cells as QVariant. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(eng::Value)

namespace {
const QDate kToday(2024, 3, 7);

// A text of n bytes: the given pieces at their positions, blanks elsewhere.
QByteArray fixedText(int n, std::initializer_list<std::pair<int, QByteArray>> pieces)
{
    // Starts from n blanks, so every position without a piece reads as blank and not as a zero
    // byte.
    QByteArray b(n, ' ');
    // Positions count from 1: a piece at 5 starts at index 4. The span replaced is as long as the
    // piece, so the text keeps its n bytes as long as each piece fits.
    for (const auto &[pos, bytes] : pieces)
        b.replace(pos - 1, bytes.size(), bytes);
    return b;
}

QByteArray fullChu()
{
    // Four one-digit port flags come first, then one block per serial port every 12 bytes from
    // position 11, each with port digit, five places of speed, parity, data bits and stop bits.
    // The folder text starts at 66, and the X at 126 fixes the full length.
    return fixedText(126, {{1, "1001"}, {5, "2"}, {6, "C"}, {7, "2"},
                           {11, "19600 N81"}, {23, "2 9600N81"}, {35, "3 4800E71"}, {47, "49600 N81"},
                           {56, "R"}, {57, "1"}, {58, "CHUL"}, {62, "A"}, {63, "F"}, {64, "25"},
                           {66, "  TAVO\\DATA  "}, {126, "X"}});
}
} // namespace

// Covers start values, typed access, both configuration files and the settings row. No member is
// shared between the slots.
class TstGlobalsConfig : public QObject {
    Q_OBJECT
private slots:
    void startValues_data();
    void startValues();
    void unknownGlobalIsAnError();
    void typedGlobals();
    void chu_data();
    void chu();
    void serialText();
    void vomSkipsPassword();
    void settingsRow();
};

void TstGlobalsConfig::startValues_data()
{
    // name, shipping: exists, value; status: exists, value (an invalid Value = false-until-set)
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shipExists");
    QTest::addColumn<Value>("shipValue");
    QTest::addColumn<bool>("statExists");
    QTest::addColumn<Value>("statValue");
    // A global that exists but has not been assigned reads as false. The same value fills the cell
    // where a global does not exist; startValues() never compares that cell.
    const Value unset = Value(false);
    QTest::newRow("yydate") << "yydate" << true << Value("2024.03.07") << true << Value("2024.03.07");
    QTest::newRow("s_date") << "s_date" << true << Value(kToday) << true << Value(kToday);
    QTest::newRow("lcymd") << "lcymd" << false << unset << true << unset;
    // Exists at the status station only, so its shipping value is just a filler.
    QTest::newRow("o_date") << "o_date" << false << unset << true << Value(kToday);
    QTest::newRow("company_jong") << "company_jong" << true << Value(1) << true << Value(1);
    // The same name can start differently at the two stations, here with 1 and 4, so each kind is
    // checked on its own.
    QTest::newRow("jepum_jong") << "jepum_jong" << true << Value(1) << true << Value(4);
    QTest::newRow("swherecustcode") << "swherecustcode" << true << unset << true << unset;
    QTest::newRow("work") << "work" << true << Value(1) << true << Value(0);
    QTest::newRow("look_code") << "look_code" << true << Value("") << true << Value("");
    QTest::newRow("tform8") << "tform8" << true << Value("A4 (210 X 297)") << true << Value("A4 (210 X 297)");
    QTest::newRow("panno") << "panno" << true << unset << true << Value("1");
    QTest::newRow("bp1_on") << "bp1_on" << true << unset << true << Value(0);
    QTest::newRow("송장인쇄") << "송장인쇄" << true << unset << true << Value(1);
    QTest::newRow("입력수정") << "입력수정" << true << Value(0) << false << unset;
    QTest::newRow("com4_use") << "com4_use" << true << unset << false << unset;
    QTest::newRow("com2_port") << "com2_port" << true << unset << true << unset;
    QTest::newRow("com3_port") << "com3_port" << true << unset << false << unset;
    QTest::newRow("id_chk") << "id_chk" << false << unset << true << unset;
    QTest::newRow("pw_chk (kept nowhere)") << "pw_chk" << false << unset << false << unset;
    QTest::newRow("path_sodbf") << "path_sodbf" << true << unset << true << Value("SODBF\\");
    QTest::newRow("vomu") << "vomu" << false << unset << true << unset;
    QTest::newRow("moltal") << "moltal" << false << unset << true << Value(0);
    // Names are found whatever their case: this must reach the same global as the first row.
    QTest::newRow("case-insensitive") << "YYDATE" << true << Value("2024.03.07") << true << Value("2024.03.07");
    QTest::newRow("isediting (logical)") << "isEditing" << true << Value(false) << true << Value(false);
    QTest::newRow("head (number, 0: no station opens a picker on .F.)") << "HEAD" << true << Value(0) << true << Value(0);
    QTest::newRow("input_chk") << "INPUT_CHK" << true << Value(0) << true << Value(0);
    QTest::newRow("head1 (shipping only)") << "HEAD1" << true << unset << false << unset;
    QTest::newRow("car_RECNO (the console's Load creates it)") << "car_recno" << false << unset << true << unset;
    QTest::newRow("jiwon_chk") << "JIWON_CHK" << true << unset << true << unset;
    QTest::newRow("sFor_GerCode") << "sFor_GerCode" << true << Value("") << true << Value("");
    QTest::newRow("mirox (form reference)") << "mirox" << true << unset << true << unset;
}

// Globals the Parts type hold that type: what is assigned reads back as it,
// and expressions see it so.
void TstGlobalsConfig::typedGlobals()
{
    // Values are assigned through the members and read back by name, which shows that both ways
    // lead to the same storage.
    Globals g(StationKind::Shipping, kToday);
    g.head = 10;
    g.input_chk = 1;
    g.isediting = true;
    g.start_date = QStringLiteral("2024.03.06");
    g._carchk = false;
    QVERIFY(g.lookup(u"HEAD").sameAs(Value(10)));
    QVERIFY(g.lookup(u"INPUT_CHK").sameAs(Value(1)));
    QVERIFY(g.lookup(u"isEditing").sameAs(Value(true)));
    QVERIFY(g.lookup(u"start_date").sameAs(Value("2024.03.06")));
    QVERIFY(g.lookup(u"_carchk").sameAs(Value(false)));
    // A form reference that holds no form reads as .F.
    QVERIFY(g.lookup(u"form_chk").sameAs(Value(false)));
    // A form reference with no form is not set when asked directly, although a lookup by name
    // turns such a reference into false.
    QVERIFY(!g.ed_name.get().isSet());
}

void TstGlobalsConfig::startValues()
{
    QFETCH(QString, name);
    QFETCH(bool, shipExists);
    QFETCH(Value, shipValue);
    QFETCH(bool, statExists);
    QFETCH(Value, statValue);
    // Both stations are built anew for each row. They are const, so the comparison cannot create
    // or change a global.
    const Globals ship(StationKind::Shipping, kToday), stat(StationKind::Status, kToday);
    // find() answers null for a name the station does not have, which makes it the way to ask
    // without an exception.
    QCOMPARE(ship.find(name) != nullptr, shipExists);
    QCOMPARE(stat.find(name) != nullptr, statExists);
    // The value is read only when the global should exist, since lookup() throws for an unknown
    // name.
    if (shipExists)
        QVERIFY2(ship.lookup(name).sameAs(shipValue), qPrintable(ship.lookup(name).toDisplay()));
    if (statExists)
        QVERIFY2(stat.lookup(name).sameAs(statValue), qPrintable(stat.lookup(name).toDisplay()));
}

void TstGlobalsConfig::unknownGlobalIsAnError()
{
    Globals stat(StationKind::Status, kToday);
    // This global exists at the shipping station only. The status station must refuse it by name
    // and, on the next line, through the member as well, so a wrong use cannot pass as a false
    // value.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, stat.lookup(u"입력수정"));
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, stat.입력수정.get());
    Globals ship(StationKind::Shipping, kToday);
    // Arrays also depend on the station: the same member has 13 elements here and 6 at the status
    // station.
    QCOMPARE(ship.sj1_prt.get().size(), 13);
    QCOMPARE(stat.sj1_prt.get().size(), 6);
    QCOMPARE(stat.amsx.get().at(9).toText(), QStringLiteral("9"));
    // The console's Load creates lcymd later.
    QVERIFY(!ship.find(u"lcymd"));
    // The member is there from the start, but the name cannot be found until create() gives it a
    // value. From then on lookup() sees it like any other global.
    ship.lcymd.create(QStringLiteral("240307"));
    QCOMPARE(ship.lookup(u"lcymd").toText(), QStringLiteral("240307"));
}

void TstGlobalsConfig::chu_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("com1Use");
    QTest::addColumn<QString>("com4Port");
    QTest::addColumn<QString>("chVomu");
    QTest::addColumn<double>("company");
    QTest::addColumn<QString>("shaD");
    QTest::addColumn<QString>("defDir");
    // The stored folder has blanks around it. The result is trimmed and gets a closing backslash,
    // and the drive letter F gets its colon.
    QTest::newRow("full") << fullChu() << "1" << "4" << "CHUL" << 1.0 << "F:" << "TAVO\\DATA\\";
    // The cut falls right after CHUL, which fills positions 58 to 61. Everything before it is
    // still read, while the drive letter at 63 is gone and falls back to G:.
    QTest::newRow("61 bytes") << fullChu().left(61) << "1" << "4" << "CHUL" << 1.0 << "G:" << "";
    // No bytes at all must not fail: the company reads as 0 and the drive takes its default, G:.
    QTest::newRow("missing") << QByteArray() << "" << "" << "" << 0.0 << "G:" << "";
    QByteArray blankLetter = fullChu();
    // Index 62 is position 63, the drive letter, and index 56 is position 57, the company. The
    // blank letter falls back to G: and the blank company to 0, while the folder stays as it was.
    blankLetter[62] = ' ';
    blankLetter[56] = ' ';
    QTest::newRow("blank letter, blank company") << blankLetter << "1" << "4" << "CHUL" << 0.0 << "G:" << "TAVO\\DATA\\";
    QByteArray sixty = fullChu();
    // Blanks out positions 66 to 125, the whole folder text, and leaves the X at 126, so the
    // length does not change.
    sixty.replace(65, 60, QByteArray(60, ' '));
    QTest::newRow("sixty blanks") << sixty << "1" << "4" << "CHUL" << 1.0 << "F:" << "";
}

void TstGlobalsConfig::chu()
{
    QFETCH(QByteArray, file);
    Globals g(StationKind::Shipping, kToday);
    // Cutting comes first, since deriveConfig takes no bytes and has only the globals to work
    // from.
    cutConfig(StationKind::Shipping, file, g);
    deriveConfig(g);
    // QTEST compares with the named column of the current row, so these columns need no fetch of
    // their own.
    QTEST(g.com1_use.get(), "com1Use");
    QTEST(g.com4_port.get(), "com4Port");
    QTEST(g.ch_vomu.get(), "chVomu");
    QTEST(g.company.get(), "company");
    QTEST(g.sha_d.get(), "shaD");
    QTEST(g.def_dir.get(), "defDir");
}

void TstGlobalsConfig::serialText()
{
    Globals g(StationKind::Shipping, kToday);
    // deriveConfig is left out on purpose: the serial texts and the values below are ready after
    // the cut alone.
    cutConfig(StationKind::Shipping, fullChu(), g);
    // Each item exactly as stored, blanks included.
    QCOMPARE(serialSettings(g, 1), QStringLiteral("9600 ,N,8,1"));
    // Block 2 holds speed " 9600", then N, 8 and 1. The leading blank stays, just as the trailing
    // one does for port 1, because the speed is taken as five places without trimming.
    QCOMPARE(serialSettings(g, 2), QStringLiteral(" 9600,N,8,1"));
    QCOMPARE(serialSettings(g, 3), QStringLiteral(" 4800,E,7,1"));
    QCOMPARE(g.bpan.get(), QStringLiteral("2"));
    // Positions 64 and 65 hold the digits 25, which become a number, while bpan above stays text.
    QCOMPARE(g.t_majin.get(), 25.0);
}

void TstGlobalsConfig::vomSkipsPassword()
{
    Globals g(StationKind::Status, kToday);
    // The status station's file has 100 bytes and other positions than the shipping one: drive
    // letter at 11, folder from 14, user name from 74. The letter is lower case and keeps its case
    // when the colon is added.
    const QByteArray vom = fixedText(100, {{1, "1"}, {3, "2"}, {5, "1"}, {6, "VOMU"}, {11, "h"},
                                           {14, eng::cp949::encode(QStringLiteral(" 출하 "))}, {74, "  admin        "}, {89, "secret;}  "}});
    cutConfig(StationKind::Status, vom, g);
    deriveConfig(g);
    QCOMPARE(g.ch_vomu.get(), QStringLiteral("VOMU"));
    QCOMPARE(g.sha_d.get(), QStringLiteral("h:"));
    QCOMPARE(g.def_dir.get(), QStringLiteral("출하\\"));
    QCOMPARE(g.id_chk.get(), QStringLiteral("admin"));
    // Goes through every global of the station, not just the likely ones, so the text from
    // position 89 cannot turn up under some other name.
    for (const GlobalBase *gl : g.all())
        QVERIFY2(!gl->toValue().toDisplay().contains(QStringLiteral("secret")), qPrintable(gl->name()));
}

void TstGlobalsConfig::settingsRow()
{
    eng::MemCursor etc(QStringLiteral("etc"),
                       {{"name_tel", 'C', 40, 0}, {"edit1", 'C', 1, 0}, {"yejung", 'C', 1, 0}, {"dong", 'C', 1, 0},
                        {"prt_ini", 'C', 10, 0}, {"mminon", 'C', 5, 0}, {"mmaxon", 'C', 5, 0}, {"miniwei", 'C', 6, 0},
                        {"fdrv_name", 'C', 10, 0}, {"sdrv_name", 'C', 10, 0}, {"f_dir", 'C', 20, 0},
                        {"s_dir", 'C', 20, 0}, {"com_name", 'C', 10, 0}, {"sha_name", 'C', 10, 0}});
    // Only the first eight of the fourteen fields get a value. The drive, folder and name fields
    // stay blank, which the last two checks need.
    etc.appendRow({"  곰달 031-000-0000 ", "Y", "Y", "N", "DOS", " 150", "170", "20.5t"});
    Globals g(StationKind::Shipping, kToday);
    applySettingsRow(StationKind::Shipping, etc, g);
    QCOMPARE(g.nname_tel.get(), QStringLiteral("곰달 031-000-0000"));
    QCOMPARE(g.eedit1.get(), QStringLiteral("Y"));
    // The field is ten places wide, so only the start is compared and trailing blanks do not
    // matter.
    QVERIFY(g.prt_use.get().startsWith(QLatin1String("DOS")));
    // The limits are stored as text. " 150" with its leading blank must read as 150.
    QCOMPARE(g.minondo.get(), 150.0);
    QCOMPARE(g.maxondo.get(), 170.0);
    // Reading stops at the first character that is no part of the number, so 20.5t gives 20.5.
    QCOMPARE(g.iniweight.get(), 20.5);
    // The row leaves both names blank, so these are the defaults of the shipping station.
    QCOMPARE(g.ccom_name.get(), QStringLiteral("출하"));
    QCOMPARE(g.ssha_name.get(), QStringLiteral("C"));
}

// None of these tests needs an application object, so the main function creates none.
QTEST_APPLESS_MAIN(TstGlobalsConfig)
#include "tst_globals_config.moc"
