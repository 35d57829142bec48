// Layouts as dBase tables in the program folder's print folder: read and
// changed as tables, named without regard to case, printed by name, the
// layouttool command, and the shipped delivery-slip layout.
#include "fixtures.h"

#include "engine/error.h"
#include "engine/local_table.h"
#include "report/layout_file.h"
#include "report/layout_json.h"
#include "report/layout_table.h"
#include "report/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace rpt;

namespace {

const QString kShipped = QStringLiteral(TAVO_SOURCE_DIR "/install/print/SONG100.frx");
const QString kDefinition = QStringLiteral(TAVO_SOURCE_DIR "/tools/layouttool/layouts/SONG100.json");
// The path is joined to the literal at compile time, so the build must define TAVO_BINARY_DIR as a
// quoted string. The tool has to be built before the layouttool test can start it.
const QString kTool = QStringLiteral(TAVO_BINARY_DIR "/tools/layouttool/layouttool");

// The closing "-" sends the text to standard output, where it is read back. A program that cannot
// start yields an empty string rather than an error, so callers look for pdftotext first.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct ToolRun {
    int code;
    QString out, err;
};

// Runs the command as a separate process, so exit codes and both output channels are tested as a
// user would meet them.
ToolRun tool(const QStringList &args)
{
    QProcess p;
    p.start(kTool, args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The slip needs tform7 for its firm title; slipErrorsReported first runs without these globals to
// get the error. tform8 lets shippedSlipPrints check that the paper title stays off the slip.
Variables slipGlobals()
{
    Variables v;
    v.set(QStringLiteral("tform7"), eng::Value("곰달 아스콘 (주)"));
    v.set(QStringLiteral("tform8"), eng::Value("A4 (210 X 297)"));
    return v;
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one program folder.
// layoutAsTable writes the GROUPS layout that copyLayout uses later, and changedExprInTable puts
// SONG100 back for the tests after it. Keep that in mind when moving a slot.
class TstReportFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAsTable();
    void changedExprInTable();
    void missingLayout();
    void shippedSlipMatchesDefinition_data();
    void shippedSlipMatchesDefinition();
    void shippedSlipPrints();
    void slipErrorsReported();
    void previewByName();
    void copyLayout();
    void layouttool();

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tst_report_files-XXXXXX")};
    QString m_buffer; // SODBF\SONG_PRT.dbf with one slip
};

// Sets up the program folder the other tests work in: print with the shipped SONG100 and SODBF
// with a one-record buffer. If a check fails here, Qt Test does not run the remaining functions.
void TstReportFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // TAVO_KEEP_TEST_FILES=1 keeps the program folder and PDFs for a look.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("TAVO_KEEP_TEST_FILES"));
    eng::LocalTable::setLockRetries(3, 0);
    QDir(m_dir.path()).mkpath(QStringLiteral("print"));
    QDir(m_dir.path()).mkpath(QStringLiteral("SODBF"));
    // A layout is a pair of files: records in frx, memo texts such as the expressions in frt. Both
    // must be copied.
    for (const QString &ext : {QStringLiteral("frx"), QStringLiteral("frt")})
        QVERIFY(QFile::copy(QStringLiteral(TAVO_SOURCE_DIR "/install/print/SONG100.") + ext,
                            m_dir.filePath(QStringLiteral("print/SONG100.") + ext)));
    // create takes the path without an extension and returns the name of the file it made, which
    // the tests open later.
    m_buffer = eng::LocalTable::create(m_dir.filePath(QStringLiteral("SODBF/SONG_PRT")), fixtures::songPrtFields());
    eng::LocalTable t(m_buffer, eng::LocalTable::Mode::Exclusive);
    // replace writes into the current record, so a blank one has to exist first.
    t.appendBlank();
    const QVector<eng::Value> row = fixtures::songPrtRow();
    for (int i = 0; i < row.size(); ++i)
        t.replace(i, row[i]);
}

void TstReportFiles::layoutAsTable()
{
    // Saved as NAME.frx with its memo in NAME.frt.
    Layout l = fixtures::groupLayout();
    const QString path = saveLayoutFile(l, m_dir.filePath(QStringLiteral("print/GROUPS.frx")));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("print/GROUPS.frt"))));
    // The memo file takes the layout extension frt, not fpt, the usual one for FoxPro tables.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("print/GROUPS.fpt"))));
    // Opened as a table, as the maintenance forms do: field objects have
    // OBJTYPE 8 and their expressions in the memo EXPR.
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    // One record for each object, with none added for the layout's name or page setup.
    QCOMPARE(t.recordCount(), l.objects.size());
    QCOMPARE(t.fields().at(t.fieldIndex(u"EXPR")).type, 'M');
    QStringList exprs;
    t.scan([&](eng::Cursor &c) {
        if (int(c.value(u"OBJTYPE").toNumber()) == 8)
            exprs << c.value(u"EXPR").toText();
    });
    // Records follow the order of l.objects, and the page number is the first field object in
    // groupLayout.
    QCOMPARE(exprs.first(), QStringLiteral("_PAGENO"));
    QVERIFY(exprs.contains(QStringLiteral("'그룹 ' + GRP")));
    // Ends the exclusive use, since loadLayout reads the same files next.
    t.close();
    // Names match without regard to case, with or without the folder.
    const Layout back = loadLayout(m_dir.path(), QStringLiteral("groups"));
    QCOMPARE(back.objects, l.objects);
    // A path in DOS style, with a backslash and other letter case, must lead to the same
    // print/GROUPS.frx.
    QCOMPARE(loadLayout(m_dir.path(), QStringLiteral("PRINT\\Groups.FRX")).objects.size(), l.objects.size());
}

// Renders the slip, changes one expression in the table and renders again. The second page must
// show the change, so a layout kept from the first render would fail the test.
void TstReportFiles::changedExprInTable()
{
    const QString path = layoutPath(m_dir.path(), QStringLiteral("song100"));
    // The lower-case name has to come back in the spelling the file has on disk.
    QVERIFY(path.endsWith(QStringLiteral("print/SONG100.frx")));
    eng::LocalTable buffer(m_buffer);
    ReportRequest r;
    r.programDir = m_dir.path();
    r.layout = QStringLiteral("SONG100");
    r.rows = RowSource::FirstRecord;
    r.vars = slipGlobals();
    QVERIFY(renderReport(r, buffer).pageTexts(0).contains(QStringLiteral("대한건설(주)")));
    {
        // The inner block ends before the next render, so the table is closed and its change
        // written by then.
        eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
        // Character fields are padded with blanks to their width, so NAME is trimmed before the
        // comparison.
        QVERIFY(t.locate([](const eng::Record &rec) { return rec.value(u"NAME").toText().trimmed() == u"SAHO"; }));
        QCOMPARE(int(t.value(u"OBJTYPE").toNumber()), 8);
        // The single quotes belong to the report expression. ALLTRIM drops the blanks that pad
        // saho to 30, so the sample row gives 거래처: 대한건설(주) / 100085.
        t.replace(u"EXPR", eng::Value("'거래처: ' + ALLTRIM(saho) + ' / ' + scode"));
    }
    const QStringList texts = renderReport(r, buffer).pageTexts(0);
    QVERIFY2(texts.contains(QStringLiteral("거래처: 대한건설(주) / 100085")), qPrintable(texts.join(u'|')));
    // Put the shipped layout back for the other cases.
    for (const QString &ext : {QStringLiteral("frx"), QStringLiteral("frt")}) {
        // QFile::copy does not overwrite, so the changed file has to go first.
        QFile::remove(m_dir.filePath(QStringLiteral("print/SONG100.") + ext));
        QVERIFY(QFile::copy(QStringLiteral(TAVO_SOURCE_DIR "/install/print/SONG100.") + ext,
                            m_dir.filePath(QStringLiteral("print/SONG100.") + ext)));
    }
}

void TstReportFiles::missingLayout()
{
    eng::LocalTable buffer(m_buffer);
    ReportRequest r;
    r.programDir = m_dir.path();
    r.layout = QStringLiteral("SONG131");
    r.rows = RowSource::FirstRecord;
    r.destination = Destination::Pdf;
    r.pdfPath = m_dir.filePath(QStringLiteral("never.pdf"));
    try {
        // Must throw: going on to the next line means that no error was raised.
        runReport(r, buffer);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrReport));
        QVERIFY2(e.message().contains(u"SONG131"), qPrintable(e.message()));
    }
    // The missing layout has to be noticed before output starts, so no PDF may be left behind.
    QVERIFY(!QFile::exists(r.pdfPath));
}

void TstReportFiles::shippedSlipMatchesDefinition_data()
{
    // Every definition of tools/layouttool/layouts has its table in install/print.
    QTest::addColumn<QString>("name");
    const QDir defs(QStringLiteral(TAVO_SOURCE_DIR "/tools/layouttool/layouts"));
    // chopped(5) cuts ".json", so SONG100.json gives the name SONG100. The full file name remains
    // as the row's tag in the test log.
    for (const QString &f : defs.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f)) << f.chopped(5);
    // A wrong or empty folder would add no rows at all; this asks for one definition that must be
    // there.
    QVERIFY(defs.entryList({QStringLiteral("*.json")}).contains(QStringLiteral("SONG100.json")));
}

// Reads both sides from the source tree, not from the test's program folder, so changes made by
// other tests have no effect here.
void TstReportFiles::shippedSlipMatchesDefinition()
{
    QFETCH(QString, name);
    const QString definition = QStringLiteral(TAVO_SOURCE_DIR "/tools/layouttool/layouts/") + name + QStringLiteral(".json");
    const QString table = QStringLiteral(TAVO_SOURCE_DIR "/install/print/") + name + QStringLiteral(".frx");
    QFile def(definition);
    QVERIFY(def.open(QIODevice::ReadOnly));
    const Layout fromDef = layoutFromJson(def.readAll(), name);
    const Layout shipped = loadLayoutFile(table, name);
    // The sizes must agree before the loop, which uses one index for both lists.
    QCOMPARE(shipped.objects.size(), fromDef.objects.size());
    // Object order counts as part of the layout. The message numbers records from 1 and gives the
    // command that builds the table anew.
    for (int i = 0; i < shipped.objects.size(); ++i)
        QVERIFY2(shipped.objects[i] == fromDef.objects[i],
                 qPrintable(QStringLiteral("record %1 differs: run layouttool build %2 %3").arg(i + 1).arg(definition, table)));
}

void TstReportFiles::shippedSlipPrints()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils missing (scripts/install-deps installs it)");
    eng::LocalTable buffer(m_buffer);
    ReportRequest r;
    r.programDir = m_dir.path();
    r.layout = QStringLiteral("SONG100");
    r.rows = RowSource::FirstRecord;
    r.vars = slipGlobals();
    r.destination = Destination::Pdf;
    r.pdfPath = m_dir.filePath(QStringLiteral("slip.pdf"));
    QVERIFY(runReport(r, buffer));
    QString text = pdfText(r.pdfPath);
    // Blanks between wide syllables depend on pdftotext's spacing, so all white space goes. The
    // expected texts are therefore written without any: 곰달 아스콘 (주) is looked for as 곰달아스콘(주).
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    // In reading order: firm, title, number, date, time, customer, site,
    // mix, truck, driver, load, trip, cumulative load, temperature, shipper.
    const QStringList expected = {QStringLiteral("곰달아스콘(주)"), QStringLiteral("납품서"), QStringLiteral("127"),
                                  QStringLiteral("2026.12.27"), QStringLiteral("09:35"), QStringLiteral("대한건설(주)"),
                                  QStringLiteral("02-555-1234"), QStringLiteral("서울강남구역삼동신축현장"),
                                  QStringLiteral("A13밀입도13mm(WC-1)"), QStringLiteral("3456"), QStringLiteral("김기사"),
                                  QStringLiteral("18.50톤"), QStringLiteral("(7회차)"), QStringLiteral("131.25톤"),
                                  QStringLiteral("162℃"), QStringLiteral("12.30톤"), QStringLiteral("이출하")};
    // The paper title tform8 is no part of a slip.
    QVERIFY2(!text.contains(QStringLiteral("A4(210X297)")), qPrintable(text));
    // Starting at -1 lets the first search begin at position 0. Each later one begins behind the
    // start of the last hit, so the texts must appear in the listed order. A text not found gives
    // -1, which is never greater than at.
    qsizetype at = -1;
    for (const QString &e : expected) {
        const qsizetype i = text.indexOf(e, at + 1);
        QVERIFY2(i > at, qPrintable(QStringLiteral("%1 not after %2 in %3").arg(e).arg(at).arg(text)));
        at = i;
    }
}

// Meets two errors in turn: first the missing global, then, with the globals set, the unknown
// printer. The first must come before the printer is reported at all.
void TstReportFiles::slipErrorsReported()
{
    eng::LocalTable buffer(m_buffer);
    ReportRequest r;
    r.programDir = m_dir.path();
    r.layout = QStringLiteral("SONG100");
    r.rows = RowSource::FirstRecord;
    r.destination = Destination::Printer;
    r.printer = QStringLiteral("없는프린터-xyz");
    // Without its globals the slip does not print (the firm title is missing).
    try {
        runReport(r, buffer);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QVERIFY2(e.message().contains(u"SONG100") && e.message().contains(u"TFORM7"), qPrintable(e.message()));
    }
    r.vars = slipGlobals();
    try {
        runReport(r, buffer);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        // With the globals present the run gets as far as the device, so the error number is now
        // ErrDevice.
        QCOMPARE(e.number(), int(eng::ErrDevice));
        QVERIFY(e.message().contains(u"없는프린터-xyz"));
    }
}

void TstReportFiles::previewByName()
{
    eng::LocalTable buffer(m_buffer);
    ReportRequest r;
    r.programDir = m_dir.path();
    r.layout = QStringLiteral("song100");
    r.rows = RowSource::FirstRecord;
    r.vars = slipGlobals();
    r.destination = Destination::Preview;
    QString seen;
    // runReport does not return while the modal preview is open, so the check is queued
    // beforehand. The timer fires once the window's event loop runs, and closing the window lets
    // runReport go on.
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        seen = w->objectName();
        w->close();
    });
    QVERIFY(!runReport(r, buffer)); // closed without printing
    // seen stays empty unless the timer found a window, so this also shows that the preview did
    // open.
    QCOMPARE(seen, QStringLiteral("reportPreview"));
}

void TstReportFiles::copyLayout()
{
    const QString from = layoutPath(m_dir.path(), QStringLiteral("SONG100"));
    const QString to = m_dir.filePath(QStringLiteral("print/song10.frx"));
    saveLayoutFile(fixtures::groupLayout(), to); // an older copy, replaced without asking
    copyLayoutFiles(from, to);
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("print/song10.frt"))));
    // The target held the group layout a moment ago, so equal objects show that both its records
    // and its memo were replaced.
    QCOMPARE(loadLayout(m_dir.path(), QStringLiteral("SONG10")).objects, loadLayout(m_dir.path(), QStringLiteral("SONG100")).objects);
    // Refused while the target is open elsewhere; the target stays as it was.
    {
        eng::LocalTable open(to);
        // The table opened above still holds the target, so the copy must throw.
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, copyLayoutFiles(layoutPath(m_dir.path(), QStringLiteral("GROUPS")), to));
    }
    // Still the object count of SONG100, so nothing of GROUPS got through.
    QCOMPARE(loadLayout(m_dir.path(), QStringLiteral("song10")).objects.size(), loadLayout(m_dir.path(), QStringLiteral("SONG100")).objects.size());
    try {
        // Here the source is missing; the message has to name it rather than the target.
        copyLayoutFiles(m_dir.filePath(QStringLiteral("print/song30.frx")), to);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrReport));
        QVERIFY(e.message().contains(u"song30"));
    }
}

// Walks through the command's uses in order: build a table, list it, render it with globals, then
// wrong input. Later steps use the files built by earlier ones.
void TstReportFiles::layouttool()
{
    // build: a definition into a layout table.
    const QString frx = m_dir.filePath(QStringLiteral("print/SLIPCOPY.frx"));
    ToolRun t = tool({QStringLiteral("build"), kDefinition, frx});
    QVERIFY2(t.code == 0, qPrintable(t.err));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("print/SLIPCOPY.frt"))));
    // list: the objects, field objects with their type code 8 and expression.
    t = tool({QStringLiteral("list"), QStringLiteral("slipcopy"), QStringLiteral("--root"), m_dir.path()});
    QVERIFY2(t.code == 0, qPrintable(t.err));
    QVERIFY(t.out.contains(QStringLiteral("paper A5L")));
    // Type code, kind, band, name and expression have to stand together, as .* does not run past
    // the end of a line.
    QVERIFY2(t.out.contains(QRegularExpression(QStringLiteral("\\n\\s*\\d+ 8 field\\s+detail .* SAHO \\[saho\\] bytes 30\\n"))), qPrintable(t.out));
    // render: against a dBase table, globals from --var.
    const QString pdf = m_dir.filePath(QStringLiteral("tool.pdf"));
    t = tool({QStringLiteral("render"), QStringLiteral("SLIPCOPY"), m_buffer, pdf, QStringLiteral("--first"), QStringLiteral("--root"),
              m_dir.path(), QStringLiteral("--var"), QStringLiteral("tform7=푸실 레미콘"), QStringLiteral("--var"),
              QStringLiteral("tform8=A4 (210 X 297)")});
    QVERIFY2(t.code == 0, qPrintable(t.err));
    QVERIFY(t.out.contains(QStringLiteral("1 page")));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QVERIFY(pdfText(pdf).contains(QStringLiteral("푸실 레미콘")));
    // Dates and numbers as globals.
    QFile def(m_dir.filePath(QStringLiteral("range.json")));
    QVERIFY(def.open(QIODevice::WriteOnly));
    // Neither field reads the data table: the dates and the total are globals that the render call
    // below passes with --date and --var.
    def.write(R"json({"paper": "A4", "objects": [
        {"type": "band", "band": "title", "height": 10},
        {"type": "field", "band": "title", "name": "RANGE", "rect": [0, 0, 120, 8], "expr": "DTOC(S_DATE) + ' - ' + DTOC(E_DATE)"},
        {"type": "field", "band": "title", "name": "TOTAL", "rect": [130, 0, 40, 8], "expr": "LUBE_TOTAL", "picture": "9,999,999.99"}]})json");
    // Closing writes out what is buffered, so the other process reads the whole definition.
    def.close();
    QCOMPARE(tool({QStringLiteral("build"), def.fileName(), m_dir.filePath(QStringLiteral("print/RANGE.frx"))}).code, 0);
    t = tool({QStringLiteral("render"), QStringLiteral("range"), m_buffer, pdf, QStringLiteral("--root"), m_dir.path(),
              QStringLiteral("--date"), QStringLiteral("S_DATE=2026.12.01"), QStringLiteral("--date"), QStringLiteral("E_DATE=2026.12.27"),
              QStringLiteral("--var"), QStringLiteral("LUBE_TOTAL=12345.6")});
    QVERIFY2(t.code == 0, qPrintable(t.err));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = pdfText(pdf);
        // The picture turns 12345.6 into 12,345.60.
        QVERIFY2(text.contains(QStringLiteral("12,345.60")), qPrintable(text));
        // Three spellings of 1 December 2026 are accepted. The dots in the pattern match any
        // separator.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("12/01/26|2026.12.01|26.12.01"))), qPrintable(text));
    }
    // 12월 is no full date, so the command line itself is refused with exit code 2.
    QCOMPARE(tool({QStringLiteral("render"), QStringLiteral("range"), m_buffer, pdf, QStringLiteral("--date"), QStringLiteral("S_DATE=12월")}).code, 2);

    // Errors: a clear message and exit code 1.
    t = tool({QStringLiteral("render"), QStringLiteral("NOSUCH"), m_buffer, pdf, QStringLiteral("--root"), m_dir.path()});
    QCOMPARE(t.code, 1);
    QVERIFY2(t.err.contains(QStringLiteral("NOSUCH")), qPrintable(t.err));
    t = tool({QStringLiteral("frobnicate")});
    // An unknown command is wrong usage and ends with 2, unlike the layout not found above, which
    // ends with 1.
    QCOMPARE(t.code, 2);
}

// The preview needs a QApplication, which this macro creates when Qt Widgets is in use.
QTEST_MAIN(TstReportFiles)
#include "tst_report_files.moc"
