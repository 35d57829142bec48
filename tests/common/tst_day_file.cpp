// The day-file reader: the file's name from the configuration, files
// written by Debian's python3-dbf (dBase III, Korean text) and by the
// engine read the same, and every way a file can fail gives one message
// naming it and no table, with the file left as it was.
#include "../engine/dbf_testutil.h"
#include "common/day_file.h"
#include "engine/error.h"
#include "engine/field.h"
#include "engine/local_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace st;

namespace {

// Writes one small table of two rows as a day file, by Python or by the engine, and checks what
// readDayFile makes of it. Share builds the folder tree, maps drive G: to it and holds both
// writers, which take their rows from fixtureRows. The reading test compares values and then the
// file's bytes. The failure test starts from a good file, spoils one thing and expects a message
// and an unchanged file. The file has to be written and closed before it is read.
const char *kSpec = "CONO N(4,0); CODE N(2,0); SAHO C(30); 법인코드 C(3); LUBE N(5,2); DATE D";

// Both writers use these rows, but the engine writer sets DATE from its own constant, so a new
// date has to be changed there too. The failure test also looks for the bytes of "푸실", which stand
// in the second row alone.
QJsonArray fixtureRows()
{
    return QJsonArray{
        QJsonObject{{"CONO", 1}, {"CODE", 3}, {"SAHO", "곰달건설"}, {"법인코드", "001"}, {"LUBE", 18.5},
                    {"DATE", "2024-03-07"}},
        QJsonObject{{"CONO", 2}, {"CODE", 4}, {"SAHO", "푸실 도로"}, {"법인코드", "002"}, {"LUBE", 20.0},
                    {"DATE", "2024-03-07"}},
    };
}

// One day file below a mapped drive folder: drive G is root/share.
struct Share {
    // Deletes the whole tree when the Share goes, so tables opened from it should be closed by
    // then.
    QTemporaryDir dir;
    QString program() const { return dir.filePath("prog"); }
    QString share() const { return dir.filePath("share"); }
    eng::DriveMap drives() const { return {{QChar('G'), share()}}; }
    // The real file of the day file name "G:\DEXRUN\vanop\SODBF\SO240307.DBF".
    QString file() const { return share() + "/DEXRUN/VANOP/SODBF/SO240307.DBF"; }
    // Says vanop where the folder on disk is VANOP, so on a file system that minds case the reader
    // has to match the names itself.
    QString name() const { return slipDayFileName("G:", "DEXRUN\\", "240307"); }
    Share()
    {
        QDir().mkpath(program());
        QDir().mkpath(share() + "/DEXRUN/VANOP/SODBF");
    }
    // Returns false with the reason in error when the script fails; a failed rename also returns
    // false but leaves error empty. The script writes under a temporary name, and the rename gives
    // the file its upper-case name. error must not be null.
    bool writeWithPython(QString *error) const
    {
        const QString base = share() + "/DEXRUN/VANOP/SODBF/tmp_day";
        testutil::runPython("py_day_file.py",
                            {base, QString::fromUtf8(kSpec),
                             QString::fromUtf8(QJsonDocument(fixtureRows()).toJson(QJsonDocument::Compact))},
                            error);
        if (!error->isEmpty())
            return false;
        return QFile::rename(base + ".dbf", file());
    }
    void writeWithEngine() const
    {
        // The same layout as kSpec, written a second time for the engine; a changed field has to
        // be changed in both.
        const eng::FieldList f{{"CONO", 'N', 4, 0},      {"CODE", 'N', 2, 0}, {"SAHO", 'C', 30, 0},
                               {"법인코드", 'C', 3, 0}, {"LUBE", 'N', 5, 2}, {"DATE", 'D', 8, 0}};
        eng::LocalTable::create(file(), f);
        // The table closes at the end of this method, so the exclusive hold is gone before a
        // reader opens the file.
        eng::LocalTable t(file(), eng::LocalTable::Mode::Exclusive);
        for (const QJsonValue &v : fixtureRows()) {
            const QJsonObject o = v.toObject();
            // The new row becomes the current one, and the replace calls below fill it.
            t.appendBlank();
            t.replace(u"CONO", o["CONO"].toDouble());
            t.replace(u"CODE", o["CODE"].toDouble());
            t.replace(u"SAHO", o["SAHO"].toString());
            t.replace(u"법인코드", o["법인코드"].toString());
            t.replace(u"LUBE", o["LUBE"].toDouble());
            t.replace(u"DATE", QDate(2024, 3, 7));
        }
    }
};

} // namespace

class TstDayFile : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void reads_data();
    void reads();
    void failures_data();
    void failures();
};

// The configured folder brings its own trailing backslash, so an empty one adds nothing: "G:" and
// "" give G:\vanop, "G:" and "DEXRUN\" give G:\DEXRUN\vanop.
void TstDayFile::names_data()
{
    QTest::addColumn<QString>("shaD");
    QTest::addColumn<QString>("defDir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no folder") << "G:" << "" << "G:\\vanop\\SODBF\\SO240307.DBF";
    QTest::newRow("configured folder") << "G:" << "DEXRUN\\" << "G:\\DEXRUN\\vanop\\SODBF\\SO240307.DBF";
    QTest::newRow("local drive") << "C:" << "TAVO\\" << "C:\\TAVO\\vanop\\SODBF\\SO240307.DBF";
}

void TstDayFile::names()
{
    QFETCH(QString, shaD);
    QFETCH(QString, defDir);
    QFETCH(QString, expected);
    QCOMPARE(slipDayFileName(shaD, defDir, "240307"), expected);
}

void TstDayFile::reads_data()
{
    QTest::addColumn<bool>("python");
    QTest::newRow("python3-dbf, dBase III") << true;
    QTest::newRow("the engine's own") << false;
}

void TstDayFile::reads()
{
    QFETCH(bool, python);
    Share s;
    QVERIFY(s.dir.isValid());
    if (python) {
        QString error;
        QVERIFY2(s.writeWithPython(&error), qPrintable(error));
    } else {
        s.writeWithEngine();
    }
    // Taken before the first open, to compare with the file once the readers are done.
    const QByteArray before = testutil::readAll(s.file());

    DayFile d = readDayFile(s.program(), s.name(), s.drives());
    QVERIFY2(d.ok(), qPrintable(d.message));
    QVERIFY(d.message.isEmpty());
    QCOMPARE(d.path, s.file()); // names matched without regard to case
    eng::LocalTable &t = *d.table;
    QCOMPARE(t.count(), 2);
    QCOMPARE(t.value(u"CONO").toNumber(), 1.0);
    QCOMPARE(t.value(u"SAHO").toText().trimmed(), QStringLiteral("곰달건설"));
    // The table opens on its first row, so one step reaches the second.
    t.skip(1);
    QCOMPARE(t.value(u"CODE").toNumber(), 4.0);
    QCOMPARE(t.value(u"SAHO").toText().trimmed(), QStringLiteral("푸실 도로"));
    // Needs no trimming, as the code fills its three characters.
    QCOMPARE(t.value(u"법인코드").toText(), QStringLiteral("002"));
    QCOMPARE(t.value(u"LUBE").toNumber(), 20.0);
    QCOMPARE(t.value(u"DATE").toDate(), QDate(2024, 3, 7));

    // Read-only: no change reaches the file, and another reader still opens it.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, t.replace(u"LUBE", 1.0));
    DayFile second = readDayFile(s.program(), s.name(), s.drives());
    QVERIFY2(second.ok(), qPrintable(second.message));
    // Both tables are closed first, so a write made on closing would show in the comparison too.
    d.table.reset();
    second.table.reset();
    QCOMPARE(testutil::readAll(s.file()), before);
}

// The reason is a piece of the expected message. A bad header and cut records share one wording.
void TstDayFile::failures_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "화일이 없습니다";
    QTest::newRow("damaged header") << "header" << "손상";
    QTest::newRow("cut records") << "cut" << "손상";
    QTest::newRow("not CP949") << "bytes" << "CP949";
    QTest::newRow("unmapped drive") << "drive" << "드라이브 G:";
}

void TstDayFile::failures()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    Share s;
    s.writeWithEngine();
    QByteArray bytes = testutil::readAll(s.file());
    eng::DriveMap drives = s.drives();
    if (damage == "missing") {
        QFile::remove(s.file());
    } else if (damage == "header") {
        // The length is stored low byte first, so ff 7f reads as 0x7fff = 32767, far more than two
        // short records need.
        bytes[8] = char(0xff); // header length past the file
        bytes[9] = char(0x7f);
    } else if (damage == "cut") {
        // A record is 53 bytes, the delete flag plus 52 bytes of fields, so removing 40 cuts into
        // the second one while the header still counts two.
        bytes.chop(40);
    } else if (damage == "bytes") {
        // The second row's SAHO: a lead byte with no valid trail byte.
        const QByteArray saho = QByteArray::fromHex("c7aabdc7"); // "푸실" in CP949
        const qsizetype p = bytes.indexOf(saho);
        // indexOf gives -1 when the text is not found, and the writes below would then miss the
        // row.
        QVERIFY(p > 0);
        // Two bytes replace two bytes, so the header and record lengths still fit and the text
        // alone is at fault.
        bytes[p] = char(0xff);
        bytes[p + 1] = char(0x20);
    } else if (damage == "drive") {
        drives.clear();
    }
    // Writing here would bring the missing file back; for the unmapped drive the file itself is
    // not changed.
    if (damage != "missing" && damage != "drive")
        QVERIFY(testutil::writeAll(s.file(), bytes));
    // Taken after the damage, because the reader must leave even a broken file as it found it.
    const QByteArray before = testutil::readAll(s.file());

    const DayFile d = readDayFile(s.program(), s.name(), drives);
    QVERIFY(!d.ok());
    // The message has to give the name as the caller passed it, with drive letter and backslashes.
    QVERIFY2(d.message.contains(s.name()), qPrintable(d.message));
    QVERIFY2(d.message.contains(reason), qPrintable(d.message));
    QCOMPARE(testutil::readAll(s.file()), before);
}

// No widgets are used, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TstDayFile)
#include "tst_day_file.moc"
