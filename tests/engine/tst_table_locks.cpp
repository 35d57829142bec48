// Shared and exclusive opening and record locks between handles of one
// process and between two processes (a forked child holds the other handle).
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/work_areas.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;

namespace {

// Only EngineError is turned into a number; any other exception passes through to the caller. 0
// means nothing was thrown, so comparing the result with an expected error also fails when the
// call unexpectedly succeeds.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

// A child process that runs its part, reports one byte, waits for the parent's
// byte and then leaves (closing its handles by exiting).
class Child {
public:
    // Both pipes must exist before the fork so that the two processes share them. The child never
    // returns from this constructor: it leaves through _exit, so it neither goes on with the test
    // nor runs the destructors of objects copied from the parent, such as the temporary folder.
    explicit Child(const std::function<char()> &part)
    {
        if (::pipe(m_up) != 0 || ::pipe(m_down) != 0)
            qFatal("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            // Stays 'E' when part throws, so the parent reads a wrong letter instead of waiting
            // for a byte that never comes.
            char c = 'E';
            try {
                c = part();
            } catch (...) {
            }
            (void)!::write(m_up[1], &c, 1);
            // By now part has returned and its locals are gone. A handle that must stay open while
            // the child blocks here therefore has to be static inside part.
            char go;
            (void)!::read(m_down[0], &go, 1);
            ::_exit(0);
        }
    }
    // Blocks until the child has run its part, so whatever the child opened or locked is in place
    // once this returns.
    char report()
    {
        char c = 0;
        if (::read(m_up[0], &c, 1) != 1)
            return 0;
        return c;
    }
    void finish()
    {
        if (m_pid <= 0)
            return;
        const char go = 'G';
        (void)!::write(m_down[1], &go, 1);
        // Waiting for the exit matters: the child's handles are closed by then, so a lock
        // attempted right after finish() does not race with it.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Makes a second call do nothing, since the destructor calls finish() again after a test
        // has done so.
        m_pid = -1;
    }
    ~Child()
    {
        finish();
        for (int fd : {m_up[0], m_up[1], m_down[0], m_down[1]})
            ::close(fd);
    }

private:
    int m_up[2] = {-1, -1};
    int m_down[2] = {-1, -1};
    pid_t m_pid = -1;
};

} // namespace

class TstTableLocks : public QObject {
    Q_OBJECT
private slots:
    void init();
    // The retry setting is static, so the values from init() would otherwise outlast the test.
    void cleanup() { LocalTable::setLockRetries(1000, 1000); }
    void exclusiveAgainstSharedInOneProcess();
    void exclusiveAgainstSharedAcrossProcesses();
    void recordLocksInOneProcess();
    void recordLocksAcrossProcesses();
    void useTableInWorkAreas();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_table;
};

void TstTableLocks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_table = LocalTable::create(m_dir->filePath(QStringLiteral("ch_ip1")), {{QStringLiteral("N"), 'N', 4, 0}});
    // This exclusive handle ends with init(); if it lived longer, the opens in the tests would be
    // refused. It leaves records 1 to 3 with N equal to the record number.
    LocalTable t(m_table, LocalTable::Mode::Exclusive);
    for (int i = 1; i <= 3; ++i) {
        t.appendBlank();
        t.replace(u"N", i);
    }
    LocalTable::setLockRetries(5, 0);
}

void TstTableLocks::exclusiveAgainstSharedInOneProcess()
{
    LocalTable a(m_table);
    {
        // POSIX fcntl locks of a process are dropped when it closes any descriptor of the file,
        // which is the situation this short-lived handle creates.
        LocalTable third(m_table);
    } // closing a third handle must not free a's lock
    LocalTable b;
    QCOMPARE(errorOf([&] { b.open(m_table, LocalTable::Mode::Exclusive); }), int(ErrFileInUse));
    QVERIFY(!b.isOpen());
    a.close();
    b.open(m_table, LocalTable::Mode::Exclusive);
    LocalTable c;
    // While b is exclusive, even a shared open is refused.
    QCOMPARE(errorOf([&] { c.open(m_table); }), int(ErrFileInUse));
    QCOMPARE(errorOf([&] { c.open(m_table, LocalTable::Mode::Exclusive); }), int(ErrFileInUse));
    b.close();
    c.open(m_table);
    QCOMPARE(c.recordCount(), 3);
}

void TstTableLocks::exclusiveAgainstSharedAcrossProcesses()
{
    const QString path = m_table;
    {
        Child child([path]() {
            static LocalTable t; // stays open until the child exits
            t.open(path);
            return 'S';
        });
        QCOMPARE(child.report(), 'S');
        {
            LocalTable third(m_table);
        }
        LocalTable b;
        QCOMPARE(errorOf([&] { b.open(m_table, LocalTable::Mode::Exclusive); }), int(ErrFileInUse));
        LocalTable shared(m_table); // sharing is fine
        child.finish();
        // The child and this shared handle must both be gone before b can open exclusively.
        shared.close();
        b.open(m_table, LocalTable::Mode::Exclusive); // the child's exit freed its lock
        // Now the child cannot open it at all.
        Child second([path]() {
            LocalTable t;
            // The letter tells a refusal by the lock (R) from another engine error (X) and from an
            // open that succeeded (O).
            try {
                t.open(path);
            } catch (const EngineError &e) {
                return e.number() == ErrFileInUse ? 'R' : 'X';
            }
            return 'O';
        });
        QCOMPARE(second.report(), 'R');
    }
}

void TstTableLocks::recordLocksInOneProcess()
{
    LocalTable a(m_table), b(m_table);
    a.lockRecord(1);
    a.lockRecord(3); // several records at once
    QVERIFY(a.isRecordLocked(1) && a.isRecordLocked(3));
    b.go(1);
    QCOMPARE(errorOf([&] { b.replace(u"N", 10); }), int(ErrRecordLocked));
    QCOMPARE(b.value(u"N").toNumber(), 1.0); // the refused change is undone
    b.go(2);
    // b holds no lock of its own here; a write is refused only where another handle has locked
    // that record.
    b.replace(u"N", 20);
    b.go(3);
    QCOMPARE(errorOf([&] { b.deleteRecord(); }), int(ErrRecordLocked));
    QVERIFY(!b.isDeleted());
    // Unlike replace and deleteRecord, this reports the refusal by its result and throws nothing.
    QVERIFY(!b.tryLockRecord(3));
    a.go(1);
    a.replace(u"N", 11); // the holder writes
    // Frees record 1 alone; record 3 stays locked until unlockAll() below.
    a.unlockRecord(1);
    b.go(1);
    b.replace(u"N", 12);
    a.unlockAll();
    QVERIFY(b.tryLockRecord(3));
    // Rereads the table before checking b's writes: record 1 went from 1 to a's 11 and then b's
    // 12, record 2 from 2 to 20.
    a.requery();
    a.go(1);
    QCOMPARE(a.value(u"N").toNumber(), 12.0);
    a.go(2);
    QCOMPARE(a.value(u"N").toNumber(), 20.0);
}

void TstTableLocks::recordLocksAcrossProcesses()
{
    const QString path = m_table;
    Child child([path]() {
        static LocalTable t;
        t.open(path);
        t.lockRecord(2);
        return 'L';
    });
    QCOMPARE(child.report(), 'L');
    LocalTable a(m_table);
    a.go(2);
    QCOMPARE(errorOf([&] { a.replace(u"N", 99); }), int(ErrRecordLocked));
    a.go(1);
    // The child's lock covers record 2 alone, so its neighbour can be written meanwhile.
    a.replace(u"N", 5);
    child.finish();
    a.go(2);
    a.replace(u"N", 99);
    a.requery();
    a.go(2);
    QCOMPARE(a.value(u"N").toNumber(), 99.0);
}

void TstTableLocks::useTableInWorkAreas()
{
    QTemporaryDir dir;
    const QString p = LocalTable::create(dir.filePath(QStringLiteral("ondo")), {{QStringLiteral("T"), 'N', 5, 1}});
    WorkAreas a;
    // Created as ondo and used as ONDO: the case of the file name does not have to match.
    LocalTable &t = a.useTable(25, dir.filePath(QStringLiteral("ONDO")), QStringLiteral("ondo"), true);
    QCOMPARE(&a.area(QStringLiteral("ondo")), static_cast<Cursor *>(&t));
    QVERIFY(t.isExclusive());
    // A second exclusive use fails and leaves its area as it was.
    a.open(26, std::make_unique<MemCursor>(QStringLiteral("keep")), QStringLiteral("keep"));
    QCOMPARE(errorOf([&] { a.useTable(26, p, QStringLiteral("again"), true); }), int(ErrFileInUse));
    QCOMPARE(a.alias(26), QStringLiteral("keep"));
    // Ends the exclusive hold, so t must not be used from here on.
    a.close(25);
    a.useTable(26, p, QStringLiteral("again"), true); // closing the area freed the table
    QCOMPARE(a.alias(26), QStringLiteral("again"));
}

QTEST_GUILESS_MAIN(TstTableLocks)
#include "tst_table_locks.moc"
