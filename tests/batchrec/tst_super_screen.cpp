// The batch-record main screen SUPER1/SUPER2 and its settings screen ss1:
// what loading reads and opens, the mix designs' restriction, order and
// numbering, the grids of the batch split, the bands and the mix designs by
// keys, the day to print, the settings as stored, shown and stored again,
// and the dispatcher's path from the status menu through the running
// status station.
#include "screen_fixture.h"
#include "batchrec/batch_tables.h"
#include "batchrec/mix_designs.h"
#include "batchrec/open.h"
#include "batchrec/settings_form.h"
#include "batchrec/super_form.h"
#include "batchrec/super_load.h"
#include "data/local_layouts.h"
#include "engine/local_table.h"
#include "status/vomu_form.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTest>

using namespace st;
using namespace st::batchrec;
namespace ID = ui::ID;

namespace {

// The texts of the boxes the tests answer. kQuitTitle serves both the main screen's question and
// the one that ends the program, and kAddTitle also heads the refusal of a code past 9999.
const QString kQuit = QStringLiteral(" 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("종료 확인");
const QString kAdd = QStringLiteral(" 시방배합 자료를 추가하시겠습니까? ");
const QString kAddTitle = QStringLiteral("자료 추가");

SuperForm *openScreen(Station &st, int plant)
{
    // The form is taken from the global, as openBatchRecord's own result is not used. Null means
    // that no SuperForm is registered there.
    openBatchRecord(st, plant);
    return qobject_cast<SuperForm *>(st.g().super_name.get().data());
}

// A table of the plant's folder as the file holds it now (a second handle).
std::unique_ptr<eng::LocalTable> fileOf(Station &st, const QString &winPath)
{
    // Each call opens a new handle, so the tests see what has reached the file and not what the
    // screen's cursor holds. In a one-line use the handle is gone at the end of the statement and
    // does not stand in the way of a later opening. Several tests read value() straight away,
    // which relies on a new handle standing on the first record.
    return std::make_unique<eng::LocalTable>(st.path(winPath));
}

void setFirst(Station &st, const QString &winPath, const QList<std::pair<QString, eng::Value>> &values)
{
    // Prepares stored values before the screen loads them. The first record has to exist, since
    // nothing is appended. The handle closes on return, leaving the file free for the screen.
    eng::LocalTable t(st.path(winPath));
    t.goTop();
    for (const auto &[field, v] : values)
        t.replace(field, v);
}

// The mix-design table in memory, in the demo's layout.
struct Design {
    int code;
    // Both are text, like the fields they fill. For GMAX this matters to the order: "00" comes
    // before "13" and "13" before "25".
    const char *msx, *gmax;
    double hcgd, slmp;
};
std::unique_ptr<eng::MemCursor> designs(const QList<Design> &rows)
{
    // Builds the table without a file, so the ordering and numbering rules can be tried without a
    // station or a screen.
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("MDESIGN"), mixDesignFields());
    const eng::FieldList f = mixDesignFields();
    for (const Design &d : rows) {
        // A row starts from the blank of every field, so the fields that Design does not carry
        // have a proper empty value of their kind. The five known ones are then set by position,
        // looked up by name, so a reordered layout does not upset the tests.
        QVector<eng::Value> v(f.size());
        for (int i = 0; i < f.size(); ++i)
            v[i] = f[i].blank();
        v[eng::findField(f, u"CODE")] = double(d.code);
        v[eng::findField(f, u"MSX")] = QString::fromLatin1(d.msx);
        v[eng::findField(f, u"GMAX")] = QString::fromLatin1(d.gmax);
        v[eng::findField(f, u"HCGD")] = d.hcgd;
        v[eng::findField(f, u"SLMP")] = d.slmp;
        c->appendRow(v);
    }
    c->goTop();
    return c;
}

QList<int> codesShown(eng::Cursor &c)
{
    // Follows visibleRows(), so it reflects the restriction and the order in effect. It reads by
    // row number rather than by moving through the table, as seriesOrder afterwards checks which
    // record is current.
    QList<int> out;
    for (int r : c.visibleRows())
        out << int(c.valueAt(r, c.fieldIndex(u"CODE")).toNumber());
    return out;
}

QList<int> codesInGrid(ui::Grid *g)
{
    // Reads the codes from the grid's model, thus what the user sees and not what the table holds.
    // Column 0 shows CODE, the first name mixGridFields gives; a text that is no number would come
    // out as 0.
    QList<int> out;
    for (int r = 0; r < g->gridModel()->rowCount(); ++r)
        out << g->gridModel()->index(r, 0).data().toString().toInt();
    return out;
}

ui::ComboBox *seriesBox(SuperForm *s) { return s->control<ui::ComboBox>(QStringLiteral("mda_Cbo")); }

// Chooses a series in the closed box by arrow keys and leaves it (Tab).
void chooseSeries(SuperForm *s, const QString &series)
{
    ui::ComboBox *box = seriesBox(s);
    box->setFocus();
    // The entries are single digits in rising order, so comparing them as text gives the
    // direction: from "0" to "3" it presses Down three times. The loop also ends on the last
    // entry, so a series beyond it cannot keep the loop running.
    while (box->value() != series && box->currentIndex() < box->count() - 1)
        QTest::keyClick(box, box->value() < series ? Qt::Key_Down : Qt::Key_Up);
    // Leaving the box is what puts the series into effect; the arrows alone do not write it to PP.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Types into whatever has the focus, key by key: the first key opens a
// grid cell's editor, the rest go to it.
void typeKeys(const QString &text)
{
    // The focus is asked for anew at each character, because the first one moves it from the grid
    // to the cell's editor. Asked once before the loop, it would send the whole text to the grid.
    for (const QChar ch : text)
        tst::typeText(QApplication::focusWidget(), QString(ch));
}

} // namespace

// Lets a test data column carry a list of designs. The macro has to stand at global scope, hence
// its place after the anonymous namespace.
Q_DECLARE_METATYPE(QList<Design>)

class TstSuperScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Run by Qt Test before each test function and data row, which gives them all the same retry
    // setting.
    void init() { eng::LocalTable::setLockRetries(3, 0); }
    void loading_data();
    void loading();
    void habEmptiedAtEveryOpening();
    void seriesOrder_data();
    void seriesOrder();
    void gridFieldsByPosition();
    void numbering_data();
    void numbering();
    void seriesBoxAndOrderOnScreen_data();
    void seriesBoxAndOrderOnScreen();
    void addingDesigns();
    void bandAndBatchGrids();
    void plant2WritesTheCell();
    void dayToPrint_data();
    void dayToPrint();
    void settings_data();
    void settings();
    void fromTheStatusMenu();
};

void TstSuperScreen::loading_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("comName");
    QTest::addColumn<QString>("shaName");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("share");
    // The first 36 bytes are filler to the test. After them come the drive letter at offset 36,
    // two more characters, the folder in 20 bytes from offset 39, and one closing byte: 36 + 3 +
    // 20 + 1 = 60.
    const QByteArray head(36, 'x');
    // The padding of the folder is dropped and a backslash added, so WORK and 16 blanks become
    // "WORK\". The drive letter gets its colon.
    QTest::newRow("G and WORK padded") << true << head + "G00" + QByteArray("WORK").leftJustified(20, ' ') + " "
                                       << "OFFICE" << "D" << "G:" << "WORK\\" << "OFFICE" << "D";
    // A blank drive letter falls back to I:, and a blank folder stays empty without gaining a
    // backslash.
    QTest::newRow("blank drive and folder") << true << head + " 00" + QByteArray(21, ' ') << "OFFICE" << "D" << "I:" << ""
                                            << "OFFICE" << "D";
    // The same fallback as for blank fields, but here loading also has to report the missing file.
    QTest::newRow("missing file: the message, I:") << false << QByteArray() << "OFFICE" << "D" << "I:" << "" << "OFFICE"
                                                   << "D";
    // The file ends just before the drive letter. It counts as found, so no message comes, yet the
    // values are the fallback ones.
    QTest::newRow("36 bytes") << true << head << "OFFICE" << "D" << "I:" << "" << "OFFICE" << "D";
    // One byte short of the full 60, but the folder is complete: all 20 characters are taken, with
    // no blank at the end to mark where it stops.
    QTest::newRow("59 bytes") << true << head + "H00" + QByteArray("ABCDEFGHIJKLMNOPQRST") << "OFFICE" << "D" << "H:"
                              << "ABCDEFGHIJKLMNOPQRST\\" << "OFFICE" << "D";
    // One byte too long. What follows the folder's 20 bytes must not get into its name.
    QTest::newRow("61 bytes") << true << head + "H00" + QByteArray("DIR").leftJustified(20, ' ') + "yz" << "OFFICE"
                              << "D" << "H:" << "DIR\\" << "OFFICE" << "D";
    // The names come from the ETC table and not from the config file, and each has its own
    // fallback when blank.
    QTest::newRow("blank names: SHIPPING and C") << true << head + "G00" + QByteArray(21, ' ') << "" << "" << "G:" << ""
                                                 << "SHIPPING" << "C";
}

void TstSuperScreen::loading()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, config);
    QFETCH(QString, comName);
    QFETCH(QString, shaName);
    QFETCH(QString, drive);
    QFETCH(QString, folder);
    QFETCH(QString, computer);
    QFETCH(QString, share);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    QFile file(f->file(QStringLiteral("config.su1")));
    if (present) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
        file.close();
    } else {
        QVERIFY(file.remove());
    }
    // Has to be stored before the load, which reads the names and the mdes_chk flag from the first
    // ETC record into the globals checked below.
    setFirst(st, QStringLiteral("SUPER1\\SDBF\\ETC"), {{QStringLiteral("com_name"), comName},
                                                         {QStringLiteral("sha_name"), shaName},
                                                         {QStringLiteral("mdes_chk"), 1.0}});
    // Counts the calls of the callback instead of showing a box: one for a missing file, none for
    // a short or an overlong one.
    int messages = 0;
    const ScreenLoad load = loadBatchRecordScreen(st, 1, [&] { ++messages; });
    QCOMPARE(messages, present ? 0 : 1);
    QCOMPARE(load.share.found, present);
    QCOMPARE(f->g().PSHA_D.get(), drive);
    QCOMPARE(f->g().PDef_dir.get(), folder);
    QCOMPARE(f->g().PCOM_NAME.get(), computer);
    QCOMPARE(f->g().PSHA_NAME.get(), share);
    QCOMPARE(f->g().mmdes_chk.get(), 1.0);
    QVERIFY(load.habEmptied);
    QVERIFY(!load.noMixes);
    // Every table in its area; BATCH by load volume.
    const QList<std::pair<int, QString>> areas{{33, "REV"},   {35, "HAB"}, {38, "BATCH"}, {41, "ETC"},
                                               {43, "DAYHAB"}, {44, "MONHAB"}, {51, "RAND1"}, {52, "PP"},
                                               {53, "MDESIGN"}};
    // The area numbers are written out here instead of being taken from the area constants, so a
    // renumbered constant would make this check fail.
    for (const auto &[n, alias] : areas)
        QCOMPARE(st.areas().alias(n), alias);
    eng::Cursor &batch = st.areas().area(area::BATCH);
    // Starts below any load volume, so a first row of 0 passes too. Equal volumes may follow each
    // other; only a drop is an error.
    double last = -1;
    for (int r : batch.visibleRows()) {
        const double bm3 = batch.valueAt(r, batch.fieldIndex(u"BM3")).toNumber();
        QVERIFY(bm3 >= last);
        last = bm3;
    }
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// HAB is emptied at every opening, DAYHAB and MONHAB are not; while another
// handle holds HAB, Err_chk says so and HAB is opened shared, not emptied.
void TstSuperScreen::habEmptiedAtEveryOpening()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    const QString hab = QStringLiteral("SUPER1\\SDBF\\HAB");
    setFirst(st, QStringLiteral("SUPER1\\SDBF\\DAYHAB"), {{QStringLiteral("tm3"), 12.5}});
    setFirst(st, QStringLiteral("SUPER1\\SDBF\\MONHAB"), {{QStringLiteral("mtm3"), 300.0}});
    // Adds the row through the area that the last load opened, so it has to run after a load. The
    // row serves to tell an emptied HAB from one left alone.
    auto addHab = [&] {
        eng::Cursor &h = st.areas().area(area::HAB);
        h.appendBlank();
        h.replace(u"sno", 1101.0);
        h.replace(u"m3", 6.0);
    };
    QVERIFY(loadBatchRecordScreen(st, 1, {}).habEmptied);
    addHab();
    // Shows that the row has reached the file, so the zero after the next load comes from emptying
    // and not from a row that was never written.
    QCOMPARE(fileOf(st, hab)->count(), 1);
    QVERIFY(loadBatchRecordScreen(st, 1, {}).habEmptied);
    QCOMPARE(fileOf(st, hab)->count(), 0);
    // DAYHAB and MONHAB still carry the values stored before the first load, after two openings.
    QCOMPARE(st.areas().area(area::DAYHAB).value(u"tm3").toNumber(), 12.5);
    QCOMPARE(st.areas().area(area::MONHAB).value(u"mtm3").toNumber(), 300.0);

    addHab();
    {
        // This handle stays open to the end of the block, so the load cannot have HAB to itself.
        // The box is answered with Yes, after which loading goes on with the table shared.
        eng::LocalTable other(st.path(hab));
        f->boxes().expectContaining(QStringLiteral("프로그램이름: SUPER1"), QStringLiteral("에러 발생"), ID::Yes);
        const ScreenLoad load = loadBatchRecordScreen(st, 1, {});
        QVERIFY(!load.habEmptied);
        QCOMPARE(st.areas().alias(area::HAB), QStringLiteral("HAB"));
        // The one row is that of the last addHab: a table opened shared must keep its rows, as
        // another user may be working with them.
        QCOMPARE(st.areas().area(area::HAB).count(), 1);
        QVERIFY(!dynamic_cast<eng::LocalTable &>(st.areas().area(area::HAB)).isExclusive());
    }
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

void TstSuperScreen::seriesOrder_data()
{
    QTest::addColumn<QList<Design>>("rows");
    QTest::addColumn<QString>("series");
    QTest::addColumn<bool>("byGrade");
    QTest::addColumn<QList<int>>("codes");
    // The rows stand out of order on purpose, and 2101 belongs to series 2, so a pass needs both
    // the sorting and the restriction.
    const QList<Design> slumps{{1130, "1", "25", 24, 150}, {1110, "1", "25", 24, 80}, {1120, "1", "25", 24, 120},
                               {2101, "2", "13", 21, 80}};
    QTest::newRow("code order") << slumps << "1" << false << QList<int>{1110, 1120, 1130};
    // Slump has to be compared as a number. As text "120" and "150" would come before "80" and the
    // result would be 1120, 1130, 1110.
    QTest::newRow("slumps 80 120 150 in grade order") << slumps << "1" << true << QList<int>{1110, 1120, 1130};
    const QList<Design> mixed{{3, "1", "25", 30, 80}, {1, "1", "25", 24, 150}, {2, "1", "13", 30, 80},
                              {4, "1", "00", 0, 0}};
    // Size decides first: "00" gives 4, "13" gives 2. The two designs of size "25" are then split
    // by strength, 24 before 30, which gives 1 and 3. In code order the list would be 1, 2, 3, 4.
    QTest::newRow("size as text, then strength, then slump") << mixed << "1" << true << QList<int>{4, 2, 1, 3};
    // Compared as text these would come out as 1000, 900, 95.
    QTest::newRow("codes by value") << QList<Design>{{900, "1", "", 0, 0}, {1000, "1", "", 0, 0}, {95, "1", "", 0, 0}}
                                    << "1" << false << QList<int>{95, 900, 1000};
    // A design with a blank series belongs to series 0, so 102 is listed beside 101, while 103 of
    // series 1 is not.
    QTest::newRow("blank MSX under 0") << QList<Design>{{101, "0", "", 0, 0}, {102, " ", "", 0, 0}, {103, "1", "", 0, 0}}
                                       << "0" << false << QList<int>{101, 102};
    QTest::newRow("a series without designs") << slumps << "7" << false << QList<int>{};
    QTest::newRow("an empty table") << QList<Design>{} << "1" << true << QList<int>{};
}

void TstSuperScreen::seriesOrder()
{
    QFETCH(QList<Design>, rows);
    QFETCH(QString, series);
    QFETCH(bool, byGrade);
    QFETCH(QList<int>, codes);
    auto c = designs(rows);
    showMixSeries(*c, series, byGrade);
    QCOMPARE(codesShown(*c), codes);
    // showMixSeries also has to leave the cursor on the first row shown. With no rows shown there
    // is no such record to ask for.
    if (!codes.isEmpty())
        QCOMPARE(int(c->value(u"CODE").toNumber()), codes.first());
}

void TstSuperScreen::gridFieldsByPosition()
{
    const eng::FieldList f = mixDesignFields();
    // findField counts from 0 while the stored positions count from 1, hence the added one.
    const int g1 = eng::findField(f, u"G1") + 1;
    // The positions 0 and 99 name no field and must give empty names, so that the columns after
    // them keep their places.
    QStringList got = mixGridFields(f, {g1, g1 + 1, g1 + 2, 0, 99});
    // Four leading fields, the five chosen by position and twelve fixed ones make 21, the column
    // count the mix-design grid has on the screen.
    QCOMPARE(got.size(), 21);
    QCOMPARE(got.mid(0, 9), (QStringList{"CODE", "GMAX", "HCGD", "SLMP", "G1", "G2", "G3", "", ""}));
    QCOMPARE(got.mid(9), (QStringList{"SAND", "SAND2", "SAND3", "CEMENT", "CEMENT2", "CEMENT3", "WATER", "WATER2",
                                      "ADM", "ADM1", "ADM2", "ADM3"}));
    // A position may name any field, also one of another material.
    QCOMPARE(mixGridFields(f, {eng::findField(f, u"SAND") + 1, 1, 1, 1, 1}).at(4), QStringLiteral("SAND"));
}

void TstSuperScreen::numbering_data()
{
    QTest::addColumn<QList<Design>>("rows");
    QTest::addColumn<int>("deleted"); // a code marked deleted, 0 none
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("plant");
    QTest::addColumn<int>("code"); // 0: refused
    // Series 1 has gaps and its highest code is not the last row. The 9000 belongs to series 2 and
    // must not raise the numbers of series 1.
    const QList<Design> s1{{1101, "1", "", 0, 0}, {1150, "1", "", 0, 0}, {1120, "1", "", 0, 0}, {9000, "2", "", 0, 0}};
    // In plant 1 an empty series starts with its digit twice and then 01, as 3301 for series 3 and
    // 9901 for series 9. Series 0 is the exception and starts at 101.
    QTest::newRow("plant 1, empty series 3: 3301") << s1 << 0 << "3" << 1 << 3301;
    QTest::newRow("plant 1, series 0: 101") << s1 << 0 << "0" << 1 << 101;
    QTest::newRow("plant 1, series 9: 9901") << s1 << 0 << "9" << 1 << 9901;
    // The next code is the highest plus one. The free numbers between 1101 and 1120 are not
    // filled.
    QTest::newRow("highest 1150: 1151, lower codes free") << s1 << 0 << "1" << 1 << 1151;
    // With 1150 marked deleted the highest remaining code is 1120, so 1121 follows.
    QTest::newRow("the deleted highest given again") << s1 << 1150 << "1" << 1 << 1121;
    // A code of 0 is taken as no number at all; counting on from it would give 1 instead of the
    // series' start 4401.
    QTest::newRow("highest 0 counts as none") << QList<Design>{{0, "4", "", 0, 0}} << 0 << "4" << 1 << 4401;
    QTest::newRow("blank MSX counts in series 0") << QList<Design>{{105, " ", "", 0, 0}} << 0 << "0" << 1 << 106;
    // The next would be 10000, which is past the limit of 9999. The refused result carries the
    // code 0.
    QTest::newRow("9999 taken: refused") << QList<Design>{{9999, "9", "", 0, 0}} << 0 << "9" << 1 << 0;
    // Series 3 has no designs in these rows. In plant 2 the start is the digit times 1000 plus 1:
    // 3001 here, and 1 for series 0.
    QTest::newRow("plant 2, empty series 1: 1001") << s1 << 0 << "3" << 2 << 3001;
    QTest::newRow("plant 2, series 0: 1") << s1 << 0 << "0" << 2 << 1;
    // Once a series has designs both plants count alike: 1150 gives 1151.
    QTest::newRow("plant 2, next after 1150") << s1 << 0 << "1" << 2 << 1151;
}

void TstSuperScreen::numbering()
{
    QFETCH(QList<Design>, rows);
    QFETCH(int, deleted);
    QFETCH(QString, series);
    QFETCH(int, plant);
    QFETCH(int, code);
    auto c = designs(rows);
    if (deleted)
        for (int r = 0; r < c->recordCount(); ++r)
            if (int(c->valueAt(r, 0).toNumber()) == deleted) {
                // Rows count from 0 and record numbers from 1, so row r is record r + 1. The
                // record has to be current before it can be marked.
                c->go(r + 1);
                c->deleteRecord();
            }
    const NextMixCode next = nextMixCode(*c, series, plant);
    QCOMPARE(next.ok(), code != 0);
    QCOMPARE(next.code, code);
    if (!next.ok()) {
        // Nothing may be appended after a refusal, so the test ends here.
        QVERIFY(next.refusal.contains(QStringLiteral("10000")));
        return;
    }
    // Taken: the next one follows it.
    appendMixDesign(*c, series, next.code);
    QCOMPARE(c->value(u"GMAX").toText(), QStringLiteral("00"));
    QCOMPARE(c->value(u"MSX").toText(), series);
    QCOMPARE(nextMixCode(*c, series, plant).code, code + 1);
}

void TstSuperScreen::seriesBoxAndOrderOnScreen_data()
{
    QTest::addColumn<int>("plant");
    QTest::newRow("plant 1") << 1;
    QTest::newRow("plant 2") << 2;
}

// The box shows PP's series; a series chosen and left goes into every PP
// row and MMSX_org, and the grid shows it in the order the button stands
// for, also after another change of series.
void TstSuperScreen::seriesBoxAndOrderOnScreen()
{
    QFETCH(int, plant);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    {
        eng::LocalTable md(st.path(mixDesignPath(st)));
        // 1140 has the highest code but the smallest size, so it is last in code order and first
        // in grade order. That makes the two orders tell apart in the grid.
        for (const Design &d : {Design{1130, "1", "25", 24, 150}, Design{1110, "1", "25", 24, 80},
                                Design{1120, "1", "25", 24, 120}, Design{1140, "1", "19", 24, 80}}) {
            md.appendBlank();
            md.replace(u"CODE", double(d.code));
            md.replace(u"MSX", QString::fromLatin1(d.msx));
            md.replace(u"GMAX", QString::fromLatin1(d.gmax));
            md.replace(u"HCGD", d.hcgd);
            md.replace(u"SLMP", d.slmp);
        }
    }
    SuperForm *s = openScreen(st, plant);
    // The tests ask for the widget with the focus and send keys to it, and Qt has such a widget
    // only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    QCOMPARE(s->windowTitle(), QStringLiteral("동하중(%1) 관리").arg(plant));
    QCOMPARE(seriesBox(s)->value(), QStringLiteral("0"));
    QCOMPARE(seriesBox(s)->count(), 10);
    QCOMPARE(f->g().MMSX_org.get(), QStringLiteral("0"));
    // The demo's own eight designs are those of series 0; the four added above stay hidden until
    // series 1 is chosen.
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(s->Grid5()->columnCount(), 21);

    chooseSeries(s, QStringLiteral("1"));
    QCOMPARE(f->g().MMSX_org.get(), QStringLiteral("1"));
    QCOMPARE(s->I_MSX(), QStringLiteral("1"));
    // Read from the file after the box was left, so it shows that the series was written to all
    // rows of PP and not just to the current one.
    auto pp = fileOf(st, QStringLiteral("SUPER%1\\SDBF\\PP").arg(plant));
    for (int r = 0; r < pp->recordCount(); ++r)
        QCOMPARE(pp->valueAt(r, pp->fieldIndex(u"sx")).toText(), QStringLiteral("1"));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1110, 1120, 1130, 1140}));
    tst::pressByKey(s, QStringLiteral("Command2"));
    // The caption names the order that the next press will give. It offers the code order while
    // the grid is sorted by grade.
    QCOMPARE(s->control<ui::CommandButton>(QStringLiteral("Command2"))->text(), QStringLiteral(" CODE 순서로 정리 "));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1140, 1110, 1120, 1130}));
    // Series 3 is empty, so the grid is too. Going back to series 1 must bring the grade order
    // again, as changing the series leaves the chosen order alone.
    chooseSeries(s, QStringLiteral("3"));
    QCOMPARE(codesInGrid(s->Grid5()), QList<int>{});
    chooseSeries(s, QStringLiteral("1"));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1140, 1110, 1120, 1130}));
    tst::pressByKey(s, QStringLiteral("Command2"));
    QCOMPARE(s->control<ui::CommandButton>(QStringLiteral("Command2"))->text(), QStringLiteral(" 규 격 별 로 정 리 "));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1110, 1120, 1130, 1140}));

    // The next opening starts with series 1, in code order.
    f->boxes().expect(kQuit, kQuitTitle, ID::Yes);
    // Closes the form. The old pointer is not used after this; the next opening gives a new one.
    tst::pressByKey(s, QStringLiteral("Command6"));
    QCoreApplication::processEvents();
    QVERIFY(!st.g().super_name.get().isSet());
    s = openScreen(st, plant);
    // The box takes its series from PP, where leaving the box had stored "1" before the screen was
    // closed.
    QCOMPARE(seriesBox(s)->value(), QStringLiteral("1"));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1110, 1120, 1130, 1140}));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// "시방배합 추가": No changes nothing; Yes appends the next code of the series
// in effect with GMAX "00" and zero water and admixtures, current in the
// grid; blank sx counts as series 0 and the design goes there; a code past
// 9999 is refused.
void TstSuperScreen::addingDesigns()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    {
        eng::LocalTable pp(st.path(QStringLiteral("SUPER1\\SDBF\\PP")));
        // Blanks the series in all PP rows, as the screen must then fall back to series 0.
        pp.scan([](eng::Cursor &c) { c.replace(u"sx", QStringLiteral(" ")); });
        eng::LocalTable md(st.path(mixDesignPath(st)));
        md.go(8);
        md.replace(u"MSX", QStringLiteral(" ")); // code 8, blank series: counts under 0
        // With the highest code of series 0 now 150, the design added below has to become 151.
        // That also shows the blank-series row being counted.
        md.replace(u"CODE", 150.0);
    }
    SuperForm *s = openScreen(st, 1);
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    QCOMPARE(seriesBox(s)->value(), QStringLiteral("0"));
    QCOMPARE(codesInGrid(s->Grid5()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 150}));
    const int before = fileOf(st, mixDesignPath(st))->recordCount();
    f->boxes().expect(kAdd, kAddTitle, ID::No);
    tst::pressByKey(s, QStringLiteral("Command1"));
    QCOMPARE(fileOf(st, mixDesignPath(st))->recordCount(), before);

    f->boxes().expect(kAdd, kAddTitle, ID::Yes);
    tst::pressByKey(s, QStringLiteral("Command1"));
    auto md = fileOf(st, mixDesignPath(st));
    QCOMPARE(md->recordCount(), before + 1);
    // The second handle has no order set, so its bottom is the record appended last and not the
    // one with the highest code.
    md->goBottom();
    QCOMPARE(md->value(u"CODE").toNumber(), 151.0);
    QCOMPARE(md->value(u"MSX").toText(), QStringLiteral("0"));
    QCOMPARE(md->value(u"GMAX").toText(), QStringLiteral("00"));
    for (const char *n : {"WATER", "WATER2", "ADM", "ADM1", "ADM2", "ADM3"})
        QCOMPARE(md->value(QString::fromLatin1(n)).toNumber(), 0.0);
    // The grid must have the focus and stand on the new design, ready for its values to be typed.
    // The code is read from column 0 of the current grid row.
    QCOMPARE(QApplication::focusWidget(), s->Grid5());
    QCOMPARE(s->Grid5()->gridModel()->index(s->Grid5()->currentIndex().row(), 0).data().toString(), QStringLiteral("151"));

    // Series 9 holding 9999: refused, nothing appended.
    {
        eng::Cursor &mdesign = st.areas().area(area::MDESIGN);
        // Goes past the screen and its question, straight into the table, to bring series 9 to its
        // limit.
        appendMixDesign(mdesign, QStringLiteral("9"), 9999);
    }
    chooseSeries(s, QStringLiteral("9"));
    // Two boxes come one after the other: the question, answered Yes, and then the refusal. They
    // are registered in that order.
    f->boxes().expect(kAdd, kAddTitle, ID::Yes);
    f->boxes().expectContaining(QStringLiteral("10000"), kAddTitle, ID::OK);
    tst::pressByKey(s, QStringLiteral("Command1"));
    // One more from the accepted design 151 and one from the 9999 appended directly. The refused
    // request adds none.
    QCOMPARE(fileOf(st, mixDesignPath(st))->recordCount(), before + 2);
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// The batch split adds a row by Down past the last and deletes one by its
// mark; the band grid keeps at most ten rows (Down from the tenth goes to
// the first), takes 99.99 and refuses 100.
void TstSuperScreen::bandAndBatchGrids()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    SuperForm *s = openScreen(st, 1);
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    eng::Cursor &pp = st.areas().area(area::PP);
    auto *bands = s->control<ui::Grid>(QStringLiteral("Grid4"));
    QCOMPARE(bands->columnCount(), 27);
    QCOMPARE(bands->column(17).field, QStringLiteral("ejs1g1"));
    QCOMPARE(bands->column(8).field, QStringLiteral("ejg1s1"));
    bands->setFocus();
    QCOMPARE(pp.count(), 3);
    // The grid starts on the first of three rows. Two presses reach the third, and each of the
    // other seven adds a row: 3 + 7 = 10, with the cursor on the tenth.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(pp.count(), 10);
    QCOMPARE(pp.recno(), 10);
    // The limit of ten rows: this press adds nothing and goes round to the first row. Both the
    // table and the grid have to agree on that.
    QTest::keyClick(bands, Qt::Key_Down);
    QCOMPARE(pp.recno(), 1);
    QCOMPARE(bands->activeRow(), 1);
    QCOMPARE(fileOf(st, QStringLiteral("SUPER1\\SDBF\\PP"))->recordCount(), 10);
    // A moisture value: 99.99 taken, 100 refused with a message.
    bands->setActiveColumn(2);
    typeKeys(QStringLiteral("99.99"));
    // Leaving the cell is what checks and stores the value; until then it stands in the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(pp.value(u"smg1").toNumber(), 99.99);
    bands->setActiveColumn(2);
    // The message names the largest value allowed. It is registered before the typing, as leaving
    // the cell with Tab raises it.
    f->boxes().expectContaining(QStringLiteral("99.99"), QStringLiteral("입력 확인"), ID::OK);
    typeKeys(QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Drops the refused text from the editor, so that the cell goes back to the 99.99 stored
    // before and the following steps are not held up by it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(pp.value(u"smg1").toNumber(), 99.99);
    // Plant 1's grid leaves G4 alone.
    for (int c = 1; c <= bands->columnCount(); ++c)
        QVERIFY(!bands->column(c).field.contains(u'4'));

    // The batch split: a row added by Down past the last, deleted by Ctrl+T.
    auto *batch = s->control<ui::Grid>(QStringLiteral("Grid3"));
    eng::Cursor &b = st.areas().area(area::BATCH);
    const int rows = b.count();
    batch->setFocus();
    // The cursor is moved in the table behind the grid's back. The refresh brings the grid to the
    // same row; without it Down would start from the row the grid last knew.
    b.goBottom();
    batch->refresh();
    QTest::keyClick(batch, Qt::Key_Down);
    QCOMPARE(b.count(), rows + 1);
    typeKeys(QStringLiteral("6"));
    // Leaving the cell sends the new row to the file, where the second handle can count it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(fileOf(st, QStringLiteral("SUPER1\\SDBF\\BATCH"))->count(), rows + 1);
    QTest::keyClick(batch, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T only marks the row as deleted. count() leaves such rows out, so the number is back to
    // what it was.
    QCOMPARE(fileOf(st, QStringLiteral("SUPER1\\SDBF\\BATCH"))->count(), rows);
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// Plant 2: an edit of "W1" in the mix-design grid is in the file as the
// cell is left, before the row is; its band grid has 25 columns.
void TstSuperScreen::plant2WritesTheCell()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    SuperForm *s = openScreen(st, 2);
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    // Two columns fewer than the 27 of plant 1's band grid.
    QCOMPARE(s->control<ui::Grid>(QStringLiteral("Grid4"))->columnCount(), 25);
    ui::Grid *g5 = s->Grid5();
    // Grid columns count from 1. Column 16 is index 15 of the names mixGridFields gives, thus
    // WATER, the field read from the file at the end. Columns 13 and 12 are CEMENT and SAND3, and
    // SAND3 has no mask.
    QCOMPARE(g5->column(16).header, QStringLiteral("W1"));
    QCOMPARE(g5->column(16).inputMask, QStringLiteral("999.9"));
    QCOMPARE(g5->column(13).inputMask, QStringLiteral("9999"));
    QCOMPARE(g5->column(12).inputMask, QString());
    g5->setFocus();
    g5->setActiveColumn(16);
    typeKeys(QStringLiteral("45.5"));
    // Tab goes to the next cell and stays in the row. The record number checked next proves it, so
    // the value found in the file was written by leaving the cell alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(st.areas().area(area::MDESIGN).recno(), 1);
    auto md = fileOf(st, mixDesignPath(st));
    md->go(1);
    QCOMPARE(md->value(u"WATER").toNumber(), 45.5);
}

void TstSuperScreen::dayToPrint_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("startDate"); // afterwards
    QTest::addColumn<QString>("message");   // part of the box, empty: none
    // The demo's today is 2024.03.07 and the screen proposes the day before, 2024.03.06. A refused
    // entry has to end on that proposed day again.
    QTest::newRow("another day") << 1 << "20240301" << "2024.03.01" << "";
    QTest::newRow("not a date: refused, the day stays") << 1 << "20241301" << "2024.03.06" << "날자가 아닙니다";
    QTest::newRow("empty: refused") << 1 << "" << "2024.03.06" << "날자가 아닙니다";
    QTest::newRow("plant 1 takes today") << 1 << "20240307" << "2024.03.07" << "";
    // The warning is not a refusal: after OK plant 2 keeps today as the day to print, while plant
    // 1 takes it without a box.
    QTest::newRow("plant 2 warns on today, and takes it") << 2 << "20240307" << "2024.03.07" << "금일 작업은 안됨니다";
}

void TstSuperScreen::dayToPrint()
{
    QFETCH(int, plant);
    QFETCH(QString, typed);
    QFETCH(QString, startDate);
    QFETCH(QString, message);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    SuperForm *s = openScreen(st, plant);
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    auto *text5 = s->control<ui::TextBox>(QStringLiteral("Text5"));
    QCOMPARE(text5->value(), QStringLiteral("2024.03.06"));
    QCOMPARE(s->control<ui::TextBox>(QStringLiteral("Text2"))->value(), QStringLiteral("2024.03.07"));
    text5->setFocus();
    // Position 10 is the end of "2024.03.06". Ten times Backspace clears the digits, while the
    // dots belong to the mask and stay.
    text5->setCursorPosition(10);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(text5, Qt::Key_Backspace);
    QCOMPARE(text5->value(), QStringLiteral("    .  .  "));
    tst::typeText(text5, typed);
    // The day is checked as the box is left, so the message has to be registered before Tab is
    // pressed.
    if (!message.isEmpty())
        f->boxes().expectContaining(message, QStringLiteral("작업일자 확인"), ID::OK);
    QTest::keyClick(text5, Qt::Key_Tab);
    QCOMPARE(st.g().start_date.get(), startDate);
    // The box and the global must agree afterwards: a refused day is replaced in the box as well.
    QCOMPARE(text5->value(), startDate);
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

void TstSuperScreen::settings_data()
{
    QTest::addColumn<QString>("w1w2");
    QTest::addColumn<QString>("wqc");
    QTest::addColumn<int>("splitShown");
    QTest::addColumn<int>("waterShown");
    QTest::addColumn<QString>("w1w2Stored");
    QTest::addColumn<QString>("wqcStored");
    // The group for w1w2 shows 1 for W1/W2, 2 for W1 and 3 for W2; the one for wqc shows 1 for W1
    // and 2 for QC. The shorter w1w2 texts are stored with blanks up to five characters, the
    // length of W1/W2.
    QTest::newRow("W1/W2 keeps") << "W1/W2" << "QC" << 1 << 2 << "W1/W2" << "QC";
    QTest::newRow("W1 keeps") << "W1" << "W1" << 2 << 1 << "W1   " << "W1";
    QTest::newRow("W2 keeps") << "W2" << "QC" << 3 << 2 << "W2   " << "QC";
    // Nothing is selected for a blank w1w2, which the group reports as 0. Closing the screen then
    // stores W2.
    QTest::newRow("blank w1w2: none, then W2") << "" << "W1" << 0 << 1 << "W2   " << "W1";
    // Unlike w1w2, a blank wqc shows a choice at once, the first one, and W1 is what gets stored.
    QTest::newRow("blank wqc: WATER1, then W1") << "W1/W2" << "" << 1 << 1 << "W1/W2" << "W1";
}

// ss1 as stored, shown and stored again; the down arrow goes back to the
// first row and on to " W1/W2 "; Esc leaves it open; a position typed in
// Grid6 is in PP at once.
void TstSuperScreen::settings()
{
    QFETCH(QString, w1w2);
    QFETCH(QString, wqc);
    QFETCH(int, splitShown);
    QFETCH(int, waterShown);
    QFETCH(QString, w1w2Stored);
    QFETCH(QString, wqcStored);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    // Written before the main screen opens, because that screen then has PP open in its area and
    // ss1 shows the values from there.
    setFirst(st, QStringLiteral("SUPER1\\SDBF\\PP"), {{QStringLiteral("w1w2"), w1w2}, {QStringLiteral("wqc"), wqc}});
    SuperForm *s = openScreen(st, 1);
    QVERIFY(QTest::qWaitForWindowActive(st.window()));
    tst::pressByKey(s, QStringLiteral("Command7"));
    auto *ss = st.window()->findChild<SettingsForm *>(QStringLiteral("ss1"));
    QVERIFY(ss && ss->isVisible());
    QVERIFY(!s->isEnabled());
    QCOMPARE(ss->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->value(), splitShown);
    QCOMPARE(ss->control<ui::OptionGroup>(QStringLiteral("WATER"))->value(), waterShown);
    QCOMPARE(ss->Grid6()->columnCount(), 17);
    // PP holds three rows in the demo, but the settings apply to the first one and the grid shows
    // just that.
    QCOMPARE(ss->Grid6()->gridModel()->rowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), ss->Grid6());

    QTest::keyClick(ss->Grid6(), Qt::Key_Escape);
    QVERIFY(ss->isVisible());
    // One step right of the first column is the field g2, which the file is asked for below.
    QTest::keyClick(ss->Grid6(), Qt::Key_Right);
    tst::typeText(ss->Grid6(), QStringLiteral("9"));
    // Down in the one-row grid must not add a row or move on in PP. It stores the cell, keeps
    // record 1 and hands the focus to the first option button. The focus alone selects nothing:
    // the row with a blank w1w2 still ends up as W2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(st.areas().area(area::PP).recno(), 1);
    QCOMPARE(QApplication::focusWidget(), ss->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1));
    QCOMPARE(fileOf(st, QStringLiteral("SUPER1\\SDBF\\PP"))->value(u"g2").toNumber(), 9.0);

    // Closes ss1, which stores both choices and enables the main screen again.
    tst::pressByKey(ss, QStringLiteral("Command6"));
    QCoreApplication::processEvents();
    QVERIFY(s->isEnabled());
    auto pp = fileOf(st, QStringLiteral("SUPER1\\SDBF\\PP"));
    QCOMPARE(pp->value(u"w1w2").toText(), w1w2Stored);
    QCOMPARE(pp->value(u"wqc").toText(), wqcStored);
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// The dispatcher's path: the status menu's " 동하중(1)" by keys, the screen
// over the disabled status form with HAB empty, a series chosen, a design
// added, a position set on ss1, Esc and Yes back to the status form.
void TstSuperScreen::fromTheStatusMenu()
{
    tst::StationFixture f({.kind = StationKind::Status, .open = false});
    {
        // Puts a row into HAB before the station runs, so that finding the table empty later means
        // something. The block closes the handle, as the main screen can empty HAB only when it
        // has the file to itself.
        eng::LocalTable hab(f.station().path(QStringLiteral("SUPER1\\SDBF\\HAB")));
        hab.appendBlank();
        hab.replace(u"sno", 1.0);
    }
    // The boxes in the order the path brings them up: adding the design, leaving the main screen,
    // ending the program.
    f.boxes().expect(kAdd, kAddTitle, ID::Yes);
    f.boxes().expect(kQuit, kQuitTitle, ID::Yes);
    f.boxes().expect(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), kQuitTitle, ID::Yes);
    QStringList failed;
    // Collects failures instead of returning at the first one, so that the path always goes on to
    // the quit button and the running station ends.
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png;
    const int code = tst::runUntilMain(f.station(), [&](Station &st) {
        auto *vomu = qobject_cast<VomuForm *>(st.g().mirox.get().data());
        check(QTest::qWaitForWindowActive(st.window()), QStringLiteral("the window active"));
        f.clock().advance(2000); // the banner goes
        ui::ComboBox *menu = vomu->Combo1();
        menu->setFocus();
        // Arrows move through the entries and run none; Enter runs the one shown.
        QTest::keyClick(menu, Qt::Key_Down);
        check(!st.g().super_name.get().isSet(), QStringLiteral("nothing opened by an arrow key"));
        tst::chooseByKeyboard(menu, QStringLiteral(" 동하중(1)"));
        auto *s = qobject_cast<SuperForm *>(st.g().super_name.get().data());
        auto *quit = vomu->control<ui::CommandButton>(QStringLiteral("Command12"));
        check(s && s->isVisible(), QStringLiteral("SUPER1 open"));
        if (!s) {
            // Without the main screen nothing below can work. The program is still told to quit,
            // since the run has to come to its end before the failures can be reported.
            quit->setFocus();
            QTest::keyClick(quit, Qt::Key_Space);
            return;
        }
        check(s->objectName() == QLatin1String("SUPER1"), s->objectName());
        check(s->windowTitle() == QStringLiteral("동하중(1) 관리"), s->windowTitle());
        // The status form is locked while the main screen lies over it and has to be free again
        // once that is closed.
        check(!vomu->isEnabled(), QStringLiteral("vomu disabled"));
        check(st.g().work.get() == 1.0, QStringLiteral("work 1"));
        check(st.g().HOGI.get() == u"1", QStringLiteral("HOGI 1"));
        check(st.g().start_date.get() == QStringLiteral("2024.03.06"), st.g().start_date.get());
        check(fileOf(st, QStringLiteral("SUPER1\\SDBF\\HAB"))->count() == 0, QStringLiteral("HAB empty"));

        // Series 3 has no designs in the demo, so the one added next gets the starting code of
        // plant 1, 3301.
        chooseSeries(s, QStringLiteral("3"));
        auto pp = fileOf(st, QStringLiteral("SUPER1\\SDBF\\PP"));
        for (int r = 0; r < pp->recordCount(); ++r)
            check(pp->valueAt(r, pp->fieldIndex(u"sx")).toText() == u"3", QStringLiteral("sx 3 in row %1").arg(r + 1));
        tst::pressByKey(s, QStringLiteral("Command1"));
        auto md = fileOf(st, mixDesignPath(st));
        md->goBottom();
        check(md->value(u"CODE").toNumber() == 3301 && md->value(u"MSX").toText() == u"3"
                  && md->value(u"GMAX").toText() == u"00",
              QStringLiteral("design 3301 with GMAX 00"));

        tst::pressByKey(s, QStringLiteral("Command7"));
        auto *ss = st.window()->findChild<SettingsForm *>(QStringLiteral("ss1"));
        check(ss && QApplication::focusWidget() == ss->Grid6(), QStringLiteral("ss1 open on Grid6"));
        if (ss) {
            png = tst::savePng(st.window(), QStringLiteral("batchrec-ss1"));
            // Four steps right from the first column reach the fifth, the field g5 that is checked
            // in the file afterwards.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(ss->Grid6(), Qt::Key_Right);
            typeKeys(QStringLiteral("12"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tst::pressByKey(ss, QStringLiteral("Command6"));
            QCoreApplication::processEvents();
        }
        check(fileOf(st, QStringLiteral("SUPER1\\SDBF\\PP"))->value(u"g5").toNumber() == 12, QStringLiteral("g5 12 in PP"));
        check(s->isEnabled(), QStringLiteral("SUPER1 enabled again"));
        // Gives Esc a place to start from: pressed in the mix-design grid it has to reach the form
        // and bring up its question, which is answered Yes.
        s->Grid5()->setFocus();
        png = tst::savePng(st.window(), QStringLiteral("batchrec-super1"));
        QTest::keyClick(s->Grid5(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        check(!st.g().super_name.get().isSet(), QStringLiteral("SUPER1 closed"));
        check(vomu->isEnabled(), QStringLiteral("vomu enabled"));
        // Closing the screen leaves its tables in their areas, so PP can still be found under its
        // alias.
        check(st.areas().alias(area::PP) == u"PP", QStringLiteral("the tables stay open"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    // The collected failures come first, as they tell more than a wrong exit code would.
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QVERIFY(!png.isEmpty());
}

QTEST_MAIN(TstSuperScreen)
#include "tst_super_screen.moc"
