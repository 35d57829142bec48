// Files that are not tables: a FIFO, a link to /dev/zero or a folder named as
// a table or memo file is refused at once by the table open, appendFrom,
// copyFile and dbftool; dbftool check on a table another station is
// appending to reads it as it was. Every case runs under a time limit, so a
// read that blocks or never ends fails instead of hanging the suite.
#include "engine/error.h"
#include "engine/local_table.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace eng;

namespace {

const QString kTool = QStringLiteral(TAVO_BINARY_DIR "/tools/dbftool/dbftool");
constexpr int kLimitMs = 10000;

// Ends the test binary with a message when a case outlives its limit (a
// blocked open or an endless read cannot be interrupted from inside).
class Watchdog {
public:
    explicit Watchdog(const QString &what)
        : m_thread([this, what = what.toUtf8()] {
            std::unique_lock<std::mutex> l(m_mutex);
            if (!m_done.wait_for(l, std::chrono::milliseconds(kLimitMs), [this] { return m_finished; })) {
                std::fprintf(stderr, "%s: still running after %d ms\n", what.constData(), kLimitMs);
                std::_Exit(3);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

FieldList plainFields()
{
    return {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("QTY"), 'N', 8, 2}};
}

FieldList memoFields()
{
    return {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("NOTE"), 'M', 4, 0}};
}

// Makes path a FIFO, a link to /dev/zero or a folder.
bool makeHostile(const QString &path, const QString &kind)
{
    QFile::remove(path);
    const QByteArray p = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(p.constData(), 0600) == 0;
    if (kind == QLatin1String("zero"))
        return ::symlink("/dev/zero", p.constData()) == 0;
    return ::mkdir(p.constData(), 0700) == 0;
}

struct Outcome {
    int error = 0;
    QString message;
};

Outcome runTool(const QString &cmd, const QString &path)
{
    QProcess p;
    p.start(kTool, {cmd, path});
    if (!p.waitForFinished(kLimitMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("dbftool still running")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
}

} // namespace

class TstNotTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void refusedAtOnce_data();
    void refusedAtOnce();
    void checkWhileAnotherStationAppends();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstNotTables::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstNotTables::refusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");    // fifo, zero, folder
    QTest::addColumn<bool>("memo");       // the memo file is the hostile one
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("named");   // what the message names the file as
    const QStringList ops{QStringLiteral("dbftool dump"), QStringLiteral("dbftool check"), QStringLiteral("open read-only"),
                          QStringLiteral("open shared"),  QStringLiteral("appendFrom"),    QStringLiteral("copyFile")};
    const QList<std::pair<QString, QString>> kinds{{QStringLiteral("fifo"), QStringLiteral("FIFO")},
                                                   {QStringLiteral("zero"), QStringLiteral("장치")},
                                                   {QStringLiteral("folder"), QStringLiteral("폴더")}};
    for (const auto &[kind, named] : kinds) {
        for (const QString &op : ops)
            QTest::newRow(qPrintable(kind + QLatin1String(": ") + op)) << kind << false << op << named;
        // A hostile memo file behind a sound table (copyFile copies bytes and
        // refuses the memo file as well).
        for (const QString &op : ops)
            QTest::newRow(qPrintable(kind + QLatin1String(" memo: ") + op)) << kind << true << op << named;
    }
}

void TstNotTables::refusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(bool, memo);
    QFETCH(QString, op);
    QFETCH(QString, named);
    if (op.startsWith(QLatin1String("dbftool")) && !QFileInfo::exists(kTool))
        QSKIP("dbftool not built");
    const QString table = path(QStringLiteral("X.dbf"));
    QString hostile = table;
    if (memo) {
        {
            LocalTable t(LocalTable::create(table, memoFields()), LocalTable::Mode::Exclusive);
            t.appendBlank();
            t.replace(u"NOTE", QStringLiteral("메모"));
        }
        hostile = path(QStringLiteral("X.fpt"));
        QVERIFY(QFileInfo::exists(hostile));
    }
    QVERIFY(makeHostile(hostile, kind));
    const QString target = LocalTable::create(path(QStringLiteral("target")), memo ? memoFields() : plainFields());

    QElapsedTimer clock;
    clock.start();
    Outcome got;
    if (op.startsWith(QLatin1String("dbftool"))) {
        got = runTool(op.mid(8), table);
    } else {
        Watchdog dog(op);
        try {
            if (op == QLatin1String("open read-only")) {
                LocalTable t(table, LocalTable::Mode::Shared, LocalTable::Options{true, true});
            } else if (op == QLatin1String("open shared")) {
                LocalTable t(table);
            } else if (op == QLatin1String("appendFrom")) {
                LocalTable t(target);
                t.appendFrom(table);
            } else {
                LocalTable::copyFile(table, target);
            }
        } catch (const EngineError &e) {
            got = {e.number(), e.message()};
        }
    }
    QVERIFY2(clock.elapsed() < kLimitMs, qPrintable(got.message));
    QVERIFY2(got.error != 0 && got.error != -1, qPrintable(got.message));
    if (!op.startsWith(QLatin1String("dbftool")))
        QCOMPARE(got.error, int(ErrFileAccess));
    QVERIFY2(got.message.contains(QFileInfo(hostile).fileName()) && got.message.contains(named), qPrintable(got.message));
    // The target of appendFrom and copyFile is untouched.
    LocalTable t(target);
    QCOMPARE(t.recordCount(), 0);
}

void TstNotTables::checkWhileAnotherStationAppends()
{
    if (!QFileInfo::exists(kTool))
        QSKIP("dbftool not built");
    const QString table = LocalTable::create(path(QStringLiteral("busy")), memoFields());
    std::atomic<bool> stop{false};
    std::atomic<int> appended{0};
    // The other station: a handle of its own appending rows with memos as
    // fast as it can, each written with write(2) as it goes.
    std::thread station([&] {
        LocalTable t(table);
        while (!stop) {
            t.appendBlank();
            t.replace(u"NAME", QStringLiteral("차%1").arg(appended.load()));
            t.replace(u"NOTE", QStringLiteral("메모 %1").arg(appended.load()).repeated(20));
            ++appended;
        }
    });
    while (appended == 0)
        std::this_thread::yield();
    QStringList failures;
    const int before = appended;
    for (int i = 0; i < 20; ++i) {
        const Outcome got = runTool(QStringLiteral("check"), table);
        if (got.error != 0)
            failures << got.message;
    }
    const int during = appended - before;
    stop = true;
    station.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY2(during > 0, "the other station appended nothing while dbftool read");
    QCOMPARE(runTool(QStringLiteral("check"), table).error, 0);
}

QTEST_GUILESS_MAIN(TstNotTables)
#include "tst_not_tables.moc"
