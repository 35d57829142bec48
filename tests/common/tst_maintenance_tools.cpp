// The maintenance tools in the shipping station over a demo folder (the
// station fixture, the console open): the launcher edit0 with its file
// dialog scripted, the table tool DBF_확인 and the report tool FRX_확인 on
// copies of tables and layouts, the slip-layout copy forms run as modules,
// and drive_연결 with a recording connector.
#include "app/startup.h"
#include "common/dbf_tool.h"
#include "common/drive_connect.h"
#include "common/edit0.h"
#include "common/frx_tool.h"
#include "common/layout_copy.h"
#include "common/modules.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/local_table.h"
#include "engine/settings.h"
#include "report/layout_table.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace st;
using namespace tst::act;
using Fixture = tst::StationFixture;
namespace ID = ui::ID;

namespace {

const QString kFileEdit = QStringLiteral("fileNameEdit");
const QString kErrTitle = QStringLiteral("에러 발생");

// The file dialog answered with a path, or cancelled.
tst::ModalDriver::Action choose(const QString &path)
{
    return seq({type(kFileEdit, path), press(kFileEdit, Qt::Key_Return)});
}
tst::ModalDriver::Action cancel()
{
    return press({}, Qt::Key_Escape);
}

// A form of the station that is open now (not released), by name.
template <class T = ui::Form>
T *openForm(Station &s, const QString &name)
{
    for (ui::Form *f : s.window()->findChildren<ui::Form *>(name))
        if (!f->released())
            return qobject_cast<T *>(f);
    return nullptr;
}

// The console open, its window active (the keys go to the focus).
void openConsole(Station &s)
{
    openMainForm(s);
    s.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
}

// The offscreen platform does not give the activation back to the main
// window after a modal dialog, as a window system does.
void reactivate(Station &s)
{
    s.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
}

ui::Form *console(Station &s)
{
    return s.g().mirox.get().data();
}

// A table below the program folder with NO N(3), NAME C(10), QTY N(6,1),
// NOTE M: rows records, NO = record number, QTY = (rows + 1 - NO) / 2,
// the records in deleted marked deleted.
QString makeTable(Fixture &f, const QString &rel, int rows, const QList<int> &deleted = {})
{
    const QString p = eng::LocalTable::create(f.file(rel), {{QStringLiteral("NO"), 'N', 3, 0},
                                                            {QStringLiteral("NAME"), 'C', 10, 0},
                                                            {QStringLiteral("QTY"), 'N', 6, 1},
                                                            {QStringLiteral("NOTE"), 'M', 4, 0}});
    eng::LocalTable t(p, eng::LocalTable::Mode::Exclusive);
    for (int i = 1; i <= rows; ++i) {
        t.appendBlank();
        t.replace(0, i);
        t.replace(1, QStringLiteral("row%1").arg(i));
        t.replace(2, (rows + 1 - i) / 2.0);
        t.replace(3, QStringLiteral("memo %1").arg(i));
    }
    for (int d : deleted) {
        t.go(d);
        t.deleteRecord();
    }
    return p;
}

int records(const QString &path)
{
    eng::LocalTable t(path);
    return t.recordCount();
}

// A layout song30 with field objects naming SONG3_PRT, and a label.
void makeSong30(Fixture &f)
{
    const QString p = eng::LocalTable::create(f.file(QStringLiteral("print/song30.frx")), rpt::layoutTableFields());
    eng::LocalTable t(p, eng::LocalTable::Mode::Exclusive);
    const QList<QPair<int, QString>> objects = {{3, QStringLiteral("song3 출하전표")},
                                                {8, QStringLiteral("song3_prt.cno")},
                                                {8, QStringLiteral("SONG3_PRT.SAHO+' '+song3_prt.hyun")},
                                                {8, QStringLiteral("DATE()")}};
    for (const auto &[type, expr] : objects) {
        t.appendBlank();
        t.replace(u"OBJTYPE", type);
        t.replace(u"EXPR", expr);
    }
}

} // namespace

class TstMaintenanceTools : public QObject {
    Q_OBJECT
private slots:
    void byKeyboardFromTheConsole();
    void launcherCancelledFileKeepsItOpen();
    void launcherRestartAfterAnEdit_data();
    void launcherRestartAfterAnEdit();
    void launcherEditsATableChosenAsAnyFile();
    void launcherRunOfAnOtherFileOnlyCloses();
    void launcherRunsTheCopyForm();
    void launcherRunsAnInsertProgram();
    void launcherRefusesAnUnknownModule();
    void launcherClassLibrariesAndCancel();
    void tableToolCancelledChoiceClosesAtOnce();
    void tableToolCountsAndPositions();
    void tableToolPaging();
    void tableToolInsertAndAppend();
    void tableToolSort();
    void tableToolCopy();
    void tableToolDeletedRowsStayInItsArea();
    void tableToolRefusesATableHeldElsewhere();
    void reportTool();
    void driveConnect();
    void settingsConnector();
};

// The focus moved on by Tab until it reaches the widget named name.
bool tabTo(QWidget *top, const QString &name)
{
    // The forms share one window: the chain runs through the whole console
    // (input row, truck list) before it comes back to the tool.
    for (int i = 0; i < 100; ++i) {
        QWidget *w = QApplication::focusWidget();
        if (w && w->objectName() == name)
            return true;
        // A grid keeps Tab for its cells: Ctrl+Tab leaves it.
        QTest::keyClick(w ? w : top, Qt::Key_Tab, qobject_cast<ui::Grid *>(w) ? Qt::ControlModifier : Qt::NoModifier);
    }
    return false;
}

void TstMaintenanceTools::byKeyboardFromTheConsole()
{
    Fixture f;
    Station &s = f.station();
    s.g().eedit1 = QStringLiteral("Y");
    openConsole(s);
    const QString table = f.file(QStringLiteral("MADBF/kbd_copy.dbf"));
    QVERIFY(QFile::copy(f.file(QStringLiteral("MADBF/ch_ip1.dbf")), table));
    const int before = records(table);
    // The menu key on Command8 opens the launcher; the console is disabled.
    auto *command8 = console(s)->findChild<QWidget *>(QStringLiteral("Command8"));
    QVERIFY(command8->isEnabled());
    command8->setFocus();
    QTest::keyClick(command8, Qt::Key_Menu);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    QVERIFY(launcher);
    QVERIFY(!console(s)->isEnabled());
    tst::savePng(s.window(), QStringLiteral("edit0_from_console"));
    // "DBF" (the third kind) by the arrows and Enter, then the table.
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    QVERIFY(tool);
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    reactivate(s);
    QTRY_VERIFY(tool->findChild<QWidget *>(QStringLiteral("grid1"))->hasFocus());
    // "추가", Yes; then "종료".
    QVERIFY(tabTo(tool, QStringLiteral("_command1")));
    f.boxes().expect(QStringLiteral("자료 추가 합니까?"), QStringLiteral("자료추가"), ID::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(tabTo(tool, QStringLiteral("_command2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!openForm(s, QStringLiteral("DBF_확인")));
    QCOMPARE(records(table), before + 1);
    QVERIFY(console(s)->isEnabled());
    QVERIFY(!s.areas().isOpen(62));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::launcherRestartAfterAnEdit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("ended");
    // "수정후 돌아가기" on a path with RE1 edits, then ends the station.
    QTest::newRow("RE1 in the path") << QStringLiteral("TEMP/RE1/note.txt") << 2 << true << true;
    QTest::newRow("without") << QStringLiteral("TEMP/note.txt") << 2 << true << false;
    // "수정후 다시시작" ends without opening the file.
    QTest::newRow("restart") << QStringLiteral("TEMP/note.txt") << 3 << false << true;
}

void TstMaintenanceTools::launcherRestartAfterAnEdit()
{
    QFETCH(QString, file);
    QFETCH(int, action);
    QFETCH(bool, edited);
    QFETCH(bool, ended);
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString path = f.file(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("text\r\n");
    }
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(path));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(5)->click(); // "ETC"
    bool opened = false;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        opened = true;
        tst::closeWindow(w);
    });
    if (edited)
        f.boxes().expect(QStringLiteral("기타"), QStringLiteral("확인"), ID::OK);
    // In the station's own event loop, which the end ends with 0 (the entry
    // program then shuts down); otherwise the test leaves it with 7.
    QTimer::singleShot(0, qApp, [&] {
        launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(action)->click();
        if (console(s) && !console(s)->released())
            QCoreApplication::exit(7);
    });
    const int rc = QCoreApplication::exec();
    QCOMPARE(opened, edited);
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    QCOMPARE(rc, ended ? 0 : 7);
    // The end releases the console form; otherwise it is usable again.
    QCOMPARE(!console(s) || console(s)->released(), ended);
    if (!ended)
        QVERIFY(console(s)->isEnabled());
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::launcherCancelledFileKeepsItOpen()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    QVERIFY(launcher);
    QVERIFY(!console(s)->isEnabled());
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), cancel());
    auto *kinds = launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"));
    kinds->button(1)->setFocus();
    QTest::keyClick(kinds->button(1), Qt::Key_Return); // "FRM"
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(s.g().look_code.get(), QStringLiteral("FRM"));
    QVERIFY(openForm(s, QStringLiteral("edit0")));
    QVERIFY(!launcher->findChild<QWidget *>(QStringLiteral("Label2"))->isVisible());
    QVERIFY(!launcher->findChild<QWidget *>(QStringLiteral("Optrun1"))->isVisible());
    QVERIFY(!console(s)->isEnabled());
    tst::savePng(s.window(), QStringLiteral("edit0"));
    // The arrow keys only move between the kinds.
    reactivate(s);
    kinds->button(1)->setFocus();
    QTest::keyClick(kinds->button(1), Qt::Key_Right);
    QVERIFY(kinds->button(2)->hasFocus());
    QCOMPARE(s.g().look_code.get(), QStringLiteral("FRM"));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::launcherEditsATableChosenAsAnyFile()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString table = makeTable(f, QStringLiteral("TEMP/edit.dbf"), 3, {2});
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(5)->click(); // "ETC"
    QCOMPARE(s.g().look_code.get(), QStringLiteral("*"));
    QCOMPARE(launcher->chosenPath(), table);
    QCOMPARE(launcher->findChild<QLabel *>(QStringLiteral("Label2"))->text(),
             QStringLiteral("선택파일은『%1』입니다.").arg(table));
    QVERIFY(launcher->findChild<QWidget *>(QStringLiteral("Optrun1"))->isVisible());
    // Edit: the structure editor first (the table held exclusively meanwhile),
    // then the records in a browse window with the deleted one shown.
    bool grantedShared = true;
    int rowsShown = 0;
    bool marksShown = false;
    d.on(QStringLiteral("structure"), [&](QWidget *w) {
        tst::savePng(w, QStringLiteral("structure_editor"));
        try {
            eng::LocalTable other(table);
        } catch (const eng::EngineError &) {
            grantedShared = false;
        }
        click(QStringLiteral("Command3"))(w); // 확인, unchanged
    });
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *g = w->findChild<ui::Grid *>(QStringLiteral("browse"));
        rowsShown = g->gridModel()->rowCount();
        marksShown = g->deleteMark();
        tst::closeWindow(w);
    });
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(2)->click();
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(!grantedShared);
    QCOMPARE(rowsShown, 3);
    QVERIFY(marksShown);
    // Afterwards: area 62 empty, deleted rows hidden everywhere, the
    // launcher gone and the console usable.
    QVERIFY(!s.areas().isOpen(62));
    QVERIFY(eng::Cursor::deletedHidden());
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    QVERIFY(console(s)->isEnabled());
    QCOMPARE(records(table), 3);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::launcherRunOfAnOtherFileOnlyCloses()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    openEdit0(s);
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(f.file(QStringLiteral("stations.ini"))));
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(5)->click();
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click(); // run
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    QVERIFY(console(s)->isEnabled());
    QCOMPARE(s.g().look_code.get(), f.file(QStringLiteral("stations.ini")));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));

    // "취  소" in the actions returns to the first state.
    openEdit0(s);
    launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    d.on(QStringLiteral("getfile"), choose(f.file(QStringLiteral("stations.ini"))));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(5)->click();
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(4)->click();
    QVERIFY(openForm(s, QStringLiteral("edit0")));
    QVERIFY(!launcher->findChild<QWidget *>(QStringLiteral("Optrun1"))->isVisible());
    QVERIFY(!launcher->findChild<QWidget *>(QStringLiteral("Label2"))->isVisible());
    QVERIFY(!console(s)->isEnabled());
}

void TstMaintenanceTools::launcherRunsTheCopyForm()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    // The installation ships the stubs of the registered modules.
    for (const char *stub : {"FORM/송장파일정리_1호기.FRM", "FORM/송장파일정리_2호기.FRM", "PRG/drive_연결.PRG", "PRG/make_sql1.PRG"})
        QVERIFY2(QFile::exists(f.file(QString::fromUtf8(stub))), stub);

    // Without song30 the form's start reports the missing layout (the
    // installation's reissue layout SONG30 taken away first).
    QFile::remove(f.file(QStringLiteral("print/SONG30.frx")));
    QFile::remove(f.file(QStringLiteral("print/SONG30.frt")));
    tst::ModalDriver d;
    f.boxes().expectContaining(QStringLiteral("song30"), kErrTitle, ID::Yes);
    d.on(QStringLiteral("송장파일정리_2호기"), tst::act::close());
    runModuleFile(s, f.file(QStringLiteral("FORM/송장파일정리_2호기.FRM")));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));

    // With it, through the launcher: the copy over song20, then "파일정리".
    makeSong30(f);
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    d.on(QStringLiteral("getfile"), choose(f.file(QStringLiteral("FORM/송장파일정리_2호기.FRM"))));
    QString found, rewritten;
    d.on(QStringLiteral("송장파일정리_2호기"), [&](QWidget *w) {
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("Command3")), Qt::Key_Space);
        found = w->findChild<QPlainTextEdit *>(QStringLiteral("Edit1"))->toPlainText();
        rewritten = w->findChild<QPlainTextEdit *>(QStringLiteral("Edit2"))->toPlainText();
        tst::savePng(w, QStringLiteral("copy_form_2"));
        tst::closeWindow(w);
    });
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(1)->click(); // FRM
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click(); // run
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(console(s)->isEnabled());
    QCOMPARE(found, QStringLiteral("song3_prt.cno    2    0\nSONG3_PRT.SAHO+' '+song3_prt.hyun    3    4\nDATE()    4    0"));
    QCOMPARE(rewritten, QStringLiteral("song2_prt.cno    2\nSONG2_PRT.SAHO+' '+song2_prt.hyun    3"));
    eng::LocalTable song20(f.file(QStringLiteral("print/song20.frx")));
    QCOMPARE(song20.recordCount(), 4);
    song20.go(2);
    QCOMPARE(song20.value(u"EXPR").toText(), QStringLiteral("song2_prt.cno"));
    song20.go(1);
    QCOMPARE(song20.value(u"EXPR").toText(), QStringLiteral("song3 출하전표"));
    // Over the installation's SONG20 (names match without regard to case).
    QCOMPARE(QDir(f.file(QStringLiteral("print"))).entryList({QStringLiteral("song20.*")}, QDir::Files).size(), 2);
    // song30 itself is untouched.
    eng::LocalTable song30(f.file(QStringLiteral("print/song30.frx")));
    song30.go(2);
    QCOMPARE(song30.value(u"EXPR").toText(), QStringLiteral("song3_prt.cno"));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

// An insert program run from the launcher inserts the current row of the
// selected area through the one insert runner.
void TstMaintenanceTools::launcherRunsAnInsertProgram()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString stub = f.file(QStringLiteral("PRG/SQL/차량입력.PRG"));
    QVERIFY(QFileInfo::exists(stub));
    const QString rowTable = eng::LocalTable::create(f.file(QStringLiteral("TEMP/car_row.dbf")),
                                                     {{QStringLiteral("CNO"), 'C', 4, 0},
                                                      {QStringLiteral("NAME"), 'C', 10, 0},
                                                      {QStringLiteral("BINCAR"), 'N', 6, 2},
                                                      {QStringLiteral("CELLPHONE"), 'C', 15, 0},
                                                      {QStringLiteral("REM"), 'C', 20, 0}});
    eng::LocalTable &row = s.areas().useTable(61, rowTable, QStringLiteral("car_row"));
    row.appendBlank();
    row.replace(u"CNO", eng::Value(QStringLiteral("9911")));
    row.replace(u"NAME", eng::Value(QStringLiteral("정비시험")));
    row.replace(u"BINCAR", eng::Value(10.5));
    s.areas().select(61);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM \"car\" WHERE \"cno\" = '9911'");
    QCOMPARE(s.nhnd()->scalar(count).toInt(), 0);
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(stub));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(2)->click(); // "PRG"
    f.boxes().expect(QStringLiteral("         1"), QStringLiteral("확인"), ID::OK);
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click(); // run
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(s.nhnd()->scalar(count).toInt(), 1);
    QCOMPARE(s.areas().selected(), 61);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    s.areas().close(61);
}

void TstMaintenanceTools::launcherRefusesAnUnknownModule()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    // A program file of no module: nothing of it is read or run.
    QDir().mkpath(f.file(QStringLiteral("PRG")));
    QFile stub(f.file(QStringLiteral("PRG/unknown.PRG")));
    QVERIFY(stub.open(QIODevice::WriteOnly));
    stub.write("QUIT\r\n");
    stub.close();
    openEdit0(s);
    auto *launcher = openForm<Edit0Form>(s, QStringLiteral("edit0"));
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(stub.fileName()));
    f.boxes().expectContaining(QStringLiteral("unknown.PRG"), kErrTitle, ID::Yes);
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(2)->click(); // PRG
    QCOMPARE(s.g().look_code.get(), QStringLiteral("PRG"));
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1)->click();
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    // The console was enabled before the error.
    QVERIFY(console(s)->isEnabled());
}

void TstMaintenanceTools::launcherClassLibrariesAndCancel()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    openEdit0(s);
    f.boxes().expectContaining(QStringLiteral("클래스 라이브러리"), QStringLiteral("확인"), ID::OK);
    openForm<Edit0Form>(s, QStringLiteral("edit0"))->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(6)->click();
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    QVERIFY(console(s)->isEnabled());
    openEdit0(s);
    openForm<Edit0Form>(s, QStringLiteral("edit0"))->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(7)->click();
    QVERIFY(!openForm(s, QStringLiteral("edit0")));
    QVERIFY(console(s)->isEnabled());
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::tableToolCancelledChoiceClosesAtOnce()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    s.g().look_code = QStringLiteral("DBF");
    tst::ModalDriver d;
    QString startFolder;
    d.on(QStringLiteral("getfile"), [&](QWidget *w) {
        startFolder = static_cast<QFileDialog *>(w)->directory().absolutePath();
        cancel()(w);
    });
    const QString cwd = QDir::currentPath();
    openDbfTool(s);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(!openForm(s, QStringLiteral("DBF_확인")));
    QCOMPARE(s.g().look_code.get(), QString());
    QCOMPARE(startFolder, f.file(QStringLiteral("MADBF")));
    QCOMPARE(QDir::currentPath(), cwd);
    // The main window as a closing tool leaves it.
    QCOMPARE(s.window()->pos(), QPoint(0, 0));
    QCOMPARE(s.window()->size(), QSize(1018, 715));
}

void TstMaintenanceTools::tableToolCountsAndPositions()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString table = makeTable(f, QStringLiteral("TEMP/counts.dbf"), 25, {3, 4, 20});
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    QVERIFY(tool);
    QVERIFY(s.areas().isOpen(62));
    QCOMPARE(s.areas().alias(62), QStringLiteral("dbf_FNAME"));
    QVERIFY(tool->table()->isExclusive());
    // The count includes the deleted records; the position list does not.
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text2"))->value(), QStringLiteral("    25"));
    QCOMPARE(int(tool->myResult1().size()), 22);
    QCOMPARE(tool->findChild<ui::Spinner *>(QStringLiteral("Spinner1"))->maximum(), 25.0);
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text5"))->value(), table);
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text5"))->width(), 16 * int(table.size()) + 1);
    auto *grid = tool->findChild<ui::Grid *>(QStringLiteral("grid1"));
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->columnWidths(), (QList<int>{31, 7 * 11 + 3, 7 * 7 + 3, 7 * 5 + 3}));
    QCOMPARE(grid->gridModel()->rowCount(), 22);
    auto *combo = tool->findChild<ui::ComboBox *>(QStringLiteral("Combo2"));
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->itemText(0), QStringLiteral("(NONE)"));
    QCOMPARE(combo->itemText(4), QStringLiteral("NOTE"));
    tst::savePng(tool, QStringLiteral("dbf_tool"));
    // A right-click on the grid lists the widths.
    f.boxes().expect(QStringLiteral("NO________: 31\rNAME______: 80\rQTY_______: 52\rNOTE______: 38"), QStringLiteral("확인"),
                     ID::OK);
    grid->rightClick(1);
    // A second table replaces the sort lists and the count.
    const QString other = makeTable(f, QStringLiteral("TEMP/other.dbf"), 2);
    eng::LocalTable::create(f.file(QStringLiteral("TEMP/two.dbf")), {{QStringLiteral("ONLY"), 'C', 3, 0}});
    d.on(QStringLiteral("getfile"), choose(f.file(QStringLiteral("TEMP/two.dbf"))));
    tool->_exe(QStringLiteral("_command5"));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text2"))->value(), QStringLiteral("     0"));
    // An empty table: the position box hands the focus on to "종료".
    reactivate(s);
    tool->findChild<QWidget *>(QStringLiteral("Spinner1"))->setFocus();
    QTRY_VERIFY(tool->findChild<QWidget *>(QStringLiteral("_command2"))->hasFocus());
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    Q_UNUSED(other)
}

void TstMaintenanceTools::tableToolPaging()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString table = makeTable(f, QStringLiteral("TEMP/paging.dbf"), 25);
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    auto *spin = tool->findChild<ui::Spinner *>(QStringLiteral("Spinner1"));
    auto *up = tool->findChild<QAbstractButton *>(QStringLiteral("Command1"));
    auto *down = tool->findChild<QAbstractButton *>(QStringLiteral("Command2"));
    struct Step {
        int from;
        QAbstractButton *button;
        int to;
    };
    // Up from 10 would pass 1: it stays; down within 18 of the end stays.
    for (const Step &st : {Step{10, up, 10}, Step{19, up, 1}, Step{10, down, 10}, Step{5, down, 23}, Step{7, down, 25}}) {
        spin->setValue(st.from); // typed and taken: the record at that row
        QCOMPARE(tool->table()->recno(), st.from);
        st.button->click();
        QCOMPARE(int(spin->value()), st.to);
        QCOMPARE(tool->table()->recno(), st.to);
        QCOMPARE(s.g().no_recno.get().toNumber(), double(st.to));
    }
    // The position box's up arrow goes one row back, the down arrow on.
    reactivate(s);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(tool->table()->recno(), 24);
    QVERIFY(tool->findChild<QWidget *>(QStringLiteral("grid1"))->hasFocus());
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(tool->table()->recno(), 25);
    QVERIFY2(d.ok(), qPrintable(d.report()));
}

void TstMaintenanceTools::tableToolInsertAndAppend()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString table = makeTable(f, QStringLiteral("TEMP/insert.dbf"), 4);
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    auto *spin = tool->findChild<ui::Spinner *>(QStringLiteral("Spinner1"));
    // "사이추가" at 1: a blank record 1, the others one place down with their memos.
    spin->setValue(1);
    f.boxes().expect(QStringLiteral("자료를 1사이에 추가 합니까?"), QStringLiteral("자료추가"), ID::Yes);
    tool->_exe(QStringLiteral("_command10"));
    QCOMPARE(tool->table()->recordCount(), 5);
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text2"))->value(), QStringLiteral("     5"));
    QCOMPARE(spin->maximum(), 5.0);
    QCOMPARE(tool->table()->valueAt(0, 0).toNumber(), 0.0);
    QCOMPARE(tool->table()->valueAt(1, 3).toText(), QStringLiteral("memo 1"));
    QCOMPARE(tool->table()->valueAt(4, 3).toText(), QStringLiteral("memo 4"));
    // No: nothing.
    f.boxes().expect(QStringLiteral("자료 추가 합니까?"), QStringLiteral("자료추가"), ID::No);
    tool->_exe(QStringLiteral("_command1"));
    QCOMPARE(tool->table()->recordCount(), 5);
    // "옮겨오기" from another table, field by field by name.
    const QString other = makeTable(f, QStringLiteral("TEMP/more.dbf"), 3);
    d.on(QStringLiteral("getfile"), choose(other));
    tool->_exe(QStringLiteral("_command9"));
    QCOMPARE(tool->table()->recordCount(), 8);
    QCOMPARE(tool->table()->valueAt(7, 1).toText().trimmed(), QStringLiteral("row3"));
    // Zap, then "사이추가" with 0 on the empty table: a plain append.
    f.boxes().expect(QStringLiteral("자료를 전부 삭제 합니까?"), QStringLiteral("자료삭제"), ID::Yes);
    tool->_exe(QStringLiteral("_command4"));
    QCOMPARE(tool->table()->recordCount(), 0);
    QCOMPARE(spin->value(), 0.0);
    f.boxes().expect(QStringLiteral("자료를 0사이에 추가 합니까?"), QStringLiteral("자료추가"), ID::Yes);
    tool->_exe(QStringLiteral("_command10"));
    QCOMPARE(tool->table()->recordCount(), 1);
    QCOMPARE(tool->table()->valueAt(0, 1).toText().trimmed(), QString());
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::tableToolSort()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    // QTY: 3.0 2.5 2.0 1.5 1.0 0.5 for records 1 to 6.
    const QString table = makeTable(f, QStringLiteral("TEMP/sort.dbf"), 6);
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    tool->findChild<ui::ComboBox *>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("QTY"));
    tool->_exe(QStringLiteral("_command6"));
    // The list orders by value; the grid by the whole-number text, rounded:
    // 3.0 and 2.5 are "3", 2.0 and 1.5 "2", 1.0 and 0.5 "1" (equal texts in
    // record order).
    QCOMPARE(tool->myResult1(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    std::vector<int> grid;
    for (int r : tool->table()->visibleRows())
        grid.push_back(r + 1);
    QCOMPARE(grid, (std::vector<int>{5, 6, 3, 4, 1, 2}));
    QVERIFY(QFile::exists(f.file(QStringLiteral("idx/A_IDX.idx"))));
    // The position box goes by the list while a sort stands.
    auto *spin = tool->findChild<ui::Spinner *>(QStringLiteral("Spinner1"));
    spin->setValue(2);
    QCOMPARE(tool->table()->recno(), 5);
    // "(NONE)" everywhere: stored order again.
    tool->findChild<ui::ComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(0);
    tool->_exe(QStringLiteral("_command6"));
    QCOMPARE(tool->myResult1(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY(!tool->table()->hasOrder());
    QVERIFY2(d.ok(), qPrintable(d.report()));
}

void TstMaintenanceTools::tableToolCopy()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString table = makeTable(f, QStringLiteral("TEMP/copy.dbf"), 3, {2});
    const QByteArray before = [&] {
        QFile file(table);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    // The dialog proposes the table's own path; taking it is refused.
    QString proposed;
    d.on(QStringLiteral("putfile"), [&](QWidget *w) {
        proposed = w->findChild<QLineEdit *>(kFileEdit)->text();
        press(kFileEdit, Qt::Key_Return)(w);
    });
    // The dialog's own question about replacing the existing file: Yes.
    d.on(QString(), [](QWidget *w) { static_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
    f.boxes().expectContaining(QStringLiteral("열려 있는 테이블 자신"), QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    QCOMPARE(proposed, QStringLiteral("copy.dbf"));
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // The same file by another spelling is refused too.
    d.on(QStringLiteral("putfile"), choose(f.file(QStringLiteral("TEMP/COPY.DBF"))));
    f.boxes().expectContaining(QStringLiteral("열려 있는 테이블 자신"), QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    // Another name: the visible records with the structure, then the name.
    const QString target = f.file(QStringLiteral("TEMP/copied.dbf"));
    d.on(QStringLiteral("putfile"), choose(target));
    f.boxes().expect(target, QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    QCOMPARE(records(target), 2);
    // Cancelled: the notice shows an empty name.
    d.on(QStringLiteral("putfile"), cancel());
    f.boxes().expect(QString(), QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::tableToolDeletedRowsStayInItsArea()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    // The console's plant-1 queue with a deleted row.
    eng::Cursor &queue = s.areas().area(QStringLiteral("ch_ip1"));
    queue.go(12);
    queue.deleteRecord();
    QCOMPARE(queue.count(), 11);
    const QString table = makeTable(f, QStringLiteral("TEMP/marks.dbf"), 5, {2, 4});
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(table));
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    auto *grid = tool->findChild<ui::Grid *>(QStringLiteral("grid1"));
    QCOMPARE(grid->gridModel()->rowCount(), 3);
    tst::clickWidget(tool->findChild<QWidget *>(QStringLiteral("Check1")));
    // The tool's table shows its deleted rows with their marks ...
    QCOMPARE(grid->gridModel()->rowCount(), 5);
    QVERIFY(grid->deleteMark());
    QCOMPARE(tool->table()->count(), 5);
    // ... and nothing else does.
    QVERIFY(eng::Cursor::deletedHidden());
    QCOMPARE(queue.count(), 11);
    eng::LocalTable other(f.file(QStringLiteral("TEMP/marks2.dbf")).isEmpty() ? QString() : makeTable(f, QStringLiteral("TEMP/marks2.dbf"), 3, {1}));
    QCOMPARE(other.count(), 2);
    // Ctrl+T in the grid recalls a marked row.
    tool->table()->go(2);
    grid->refresh();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!tool->table()->isDeleted());
    // Cleared: hidden again.
    tst::clickWidget(tool->findChild<QWidget *>(QStringLiteral("Check1")));
    QCOMPARE(grid->gridModel()->rowCount(), 4);
    // On again, then closed: the switch goes with the tool.
    tst::clickWidget(tool->findChild<QWidget *>(QStringLiteral("Check1")));
    QCOMPARE(grid->gridModel()->rowCount(), 5);
    tool->_exe(QStringLiteral("_command2"));
    QVERIFY(!openForm(s, QStringLiteral("DBF_확인")));
    QVERIFY(!s.areas().isOpen(62));
    QVERIFY(eng::Cursor::deletedHidden());
    QCOMPARE(queue.count(), 11);
    eng::LocalTable again(table);
    QCOMPARE(again.count(), 4);
    QVERIFY2(d.ok(), qPrintable(d.report()));
}

void TstMaintenanceTools::tableToolRefusesATableHeldElsewhere()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), choose(f.file(QStringLiteral("MADBF/ch_ip1.dbf"))));
    f.boxes().expectContaining(QStringLiteral("ch_ip1"), kErrTitle, ID::Yes);
    openDbfTool(s);
    auto *tool = openForm<DbfToolForm>(s, QStringLiteral("DBF_확인"));
    QVERIFY(tool);
    QVERIFY(!tool->table());
    QCOMPARE(tool->findChild<ui::Grid *>(QStringLiteral("grid1"))->gridModel()->rowCount(), 0);
    // The station's own queue is still open in its area.
    QVERIFY(s.areas().isOpen(1));
    tool->_exe(QStringLiteral("_command2"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstMaintenanceTools::reportTool()
{
    Fixture f;
    Station &s = f.station();
    openConsole(s);
    const QString layout = f.file(QStringLiteral("print/SONG100.frx"));
    tst::ModalDriver d;
    int objects = 0;
    d.on(QStringLiteral("getfile"), choose(layout));
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        objects = w->findChild<ui::Grid *>(QStringLiteral("browse"))->gridModel()->rowCount();
        tst::closeWindow(w);
    });
    s.g().look_code = QStringLiteral("FRX");
    s.g().message_chk = false;
    openFrxTool(s);
    auto *tool = openForm<FrxToolForm>(s, QStringLiteral("FRX_확인"));
    QVERIFY(tool);
    QVERIFY(s.g().message_chk.get());
    QVERIFY(objects > 5);
    QCOMPARE(tool->findChild<ui::TextBox *>(QStringLiteral("Text5"))->value(), layout);
    // Copy onto itself refused; under another name with its memo file.
    d.on(QStringLiteral("putfile"), choose(f.file(QStringLiteral("print/song100.FRX"))));
    f.boxes().expectContaining(QStringLiteral("레이아웃 자신"), QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    d.on(QStringLiteral("putfile"), choose(f.file(QStringLiteral("print/SONG199"))));
    f.boxes().expect(f.file(QStringLiteral("print/SONG199.frx")), QStringLiteral("확인"), ID::OK);
    tool->_exe(QStringLiteral("_command7"));
    QVERIFY(QFile::exists(f.file(QStringLiteral("print/SONG199.frx"))));
    QVERIFY(QFile::exists(f.file(QStringLiteral("print/SONG199.frt"))));
    // A cancelled choice leaves the tool open until "종료".
    d.on(QStringLiteral("getfile"), cancel());
    tool->_exe(QStringLiteral("_command5"));
    QCOMPARE(s.g().look_code.get(), QStringLiteral("종료"));
    QVERIFY(openForm(s, QStringLiteral("FRX_확인")));
    tool->_exe(QStringLiteral("_command2"));
    QVERIFY(!openForm(s, QStringLiteral("FRX_확인")));
    QCOMPARE(s.g().look_code.get(), QString());
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

namespace {

class RecordingConnector : public DriveConnector {
public:
    struct Call {
        QString share, drive, user, password;
    };
    QList<Call> calls;
    QStringList failing; // drives whose connection fails
    bool connect(const QString &share, const QString &drive, const QString &user, const eng::Secret &password) override
    {
        calls << Call{share, drive, user, password.reveal()};
        return !failing.contains(drive);
    }
};

void fillDrive(Fixture &f, const QList<QStringList> &rows)
{
    eng::LocalTable t(f.file(QStringLiteral("TDBF/DRIVE.dbf")), eng::LocalTable::Mode::Exclusive);
    for (const QStringList &r : rows) {
        t.appendBlank();
        for (int i = 0; i < r.size(); ++i)
            t.replace(i, r[i]);
    }
}

} // namespace

void TstMaintenanceTools::driveConnect()
{
    for (StationKind kind : {StationKind::Shipping, StationKind::Status}) {
        Fixture f(Fixture::Options{.kind = kind});
        Station &s = f.station();
        const QStringList passwords{QStringLiteral("pw-one-secret"), QStringLiteral("pw-two-secret"),
                                    QStringLiteral("pw-three-secret"), QStringLiteral("pw-four-secret")};
        fillDrive(f, {{QStringLiteral("운영"), QStringLiteral("host1"), QStringLiteral("F"), QStringLiteral("share1"),
                       QStringLiteral("u1"), passwords[0]},
                      {QStringLiteral("시험1"), QStringLiteral("host2"), QStringLiteral("H"), QStringLiteral("share2"),
                       QStringLiteral("u2"), passwords[1]},
                      {QStringLiteral("시험2"), QStringLiteral("host3"), QStringLiteral("J"), QStringLiteral("share3"),
                       QStringLiteral("u3"), passwords[2]},
                      {QStringLiteral(" 시험 "), QStringLiteral("host4"), QStringLiteral("K"), QStringLiteral("share4"),
                       QStringLiteral("u4"), passwords[3]}});
        const QString shaBefore = s.g().sha_d.get();
        tst::MessageCatcher log;
        RecordingConnector c;
        c.failing << QStringLiteral("J");
        f.boxes().expectContaining(QStringLiteral("\\\\host3\\share3"), QStringLiteral("확인"), ID::OK);
        drive_연결(s, c);
        QCOMPARE(c.calls.size(), 3);
        QCOMPARE(c.calls[0].share, QStringLiteral("\\\\host2\\share2"));
        QCOMPARE(c.calls[0].drive, QStringLiteral("H"));
        QCOMPARE(c.calls[0].user, QStringLiteral("u2"));
        QCOMPARE(c.calls[0].password, passwords[1]);
        QCOMPARE(c.calls[2].password, passwords[3]);
        // The last row that connected wins; the failed one changed nothing.
        QCOMPARE(s.g().sha_d.get(), QStringLiteral("K:"));
        QVERIFY(shaBefore != QLatin1String("K:"));
        if (kind == StationKind::Status)
            QCOMPARE(s.g().id_chk.get(), QStringLiteral("u4"));
        // The password is in no global, log line or message.
        for (st::GlobalBase *g : s.g().all())
            for (const QString &pw : passwords)
                QVERIFY2(!g->toValue().toText().contains(pw), qPrintable(g->name()));
        QVERIFY(!s.g().find(u"pw_chk"));
        for (const QString &pw : passwords) {
            QVERIFY(!log.contains(pw));
            for (const auto &box : f.boxes().seen())
                QVERIFY(!box.text.contains(pw));
        }
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // Run again (the launcher's second run): the same area, the same result.
        c.calls.clear();
        f.boxes().expectContaining(QStringLiteral("\\\\host3\\share3"), QStringLiteral("확인"), ID::OK);
        drive_연결(s, c);
        QCOMPARE(c.calls.size(), 3);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    }
    // No row of kind "시험": nothing connected, nothing changed.
    Fixture f;
    fillDrive(f, {{QStringLiteral("운영"), QStringLiteral("h"), QStringLiteral("G"), QStringLiteral("s"), QStringLiteral("u"),
                   QStringLiteral("p")}});
    const QString sha = f.g().sha_d.get();
    RecordingConnector c;
    drive_연결(f.station(), c);
    QVERIFY(c.calls.isEmpty());
    QCOMPARE(f.g().sha_d.get(), sha);
}

void TstMaintenanceTools::settingsConnector()
{
    QTemporaryDir dir;
    const QString share = dir.filePath(QStringLiteral("share"));
    QDir().mkpath(share);
    const eng::Settings settings = eng::Settings::parse(
        QStringLiteral("drive.G = %1\ndrive.H = %2\n").arg(share, dir.filePath(QStringLiteral("missing"))), dir.path());
    SettingsDriveConnector c(settings.drives());
    const eng::Secret pw(QStringLiteral("x"));
    QVERIFY(c.connect(QStringLiteral("\\\\host\\s"), QStringLiteral("G"), QStringLiteral("u"), pw));
    QVERIFY(c.connect(QStringLiteral("\\\\host\\s"), QStringLiteral("g"), QStringLiteral("u"), pw));
    QVERIFY(!c.connect(QStringLiteral("\\\\host\\s"), QStringLiteral("H"), QStringLiteral("u"), pw)); // no such folder
    QVERIFY(!c.connect(QStringLiteral("\\\\host\\s"), QStringLiteral("J"), QStringLiteral("u"), pw)); // not mapped
    QVERIFY(!c.connect(QStringLiteral("\\\\host\\s"), QString(), QStringLiteral("u"), pw));
}

QTEST_MAIN(TstMaintenanceTools)
#include "tst_maintenance_tools.moc"
