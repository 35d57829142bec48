// A station killed in the middle of a table write, and two processes writing
// one table at once: what was stored before must still be there, once, and
// the file must open again.
#include "engine/error.h"
#include "engine/local_table.h"
#include "dbf_testutil.h"
#include "support/kill_at_write.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <QTest>
#include <map>
#include <csignal>
#include <functional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;
using testutil::readAll;
using testutil::writeAll;
using tst::canTrace;
using tst::runKilledAtWrite;
using tst::runStoppedAtWrite;

namespace {

FieldList queueFields()
{
    return {FieldDef{QStringLiteral("ID"), 'N', 6, 0}, FieldDef{QStringLiteral("STATE"), 'C', 8, 0},
            FieldDef{QStringLiteral("NOTE"), 'M', 4, 0}};
}

// Every visible row's ID with how often it is there; deleted rows count
// under their negative ID.
std::map<int, int> idsOf(const QString &path)
{
    const bool hidden = Cursor::deletedHidden();
    Cursor::setDeletedHidden(false);
    std::map<int, int> out;
    LocalTable t(path);
    for (t.goTop(); !t.eof(); t.skip()) {
        const int id = int(t.value(u"ID").toNumber());
        ++out[t.isDeleted() ? -id : id];
    }
    Cursor::setDeletedHidden(hidden);
    return out;
}

// The file as it is after the first n bytes of a write of `after` over
// `before` at offset: the kernel stored a prefix, the station died.
QByteArray cut(const QByteArray &before, const QByteArray &after, qint64 offset, qint64 n)
{
    QByteArray out = before;
    if (out.size() < offset + n)
        out.resize(offset + n, '\0');
    std::memcpy(out.data() + offset, after.constData() + offset, size_t(n));
    return out;
}


} // namespace

class TstTableCrash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void appendCutAtEveryByte();
    void packKilledAtEveryWrite_data();
    void packKilledAtEveryWrite();
    void zapKilledAtEveryWrite();
    void replaceKilledAtEveryWrite();
    void appendFromKilledAtEveryWrite();
    void twoProcessesAppendAndReplace();
    void copyFileOntoTableOpenedMeanwhile();
    void openWhileAnotherAppends();

private:
    QString make(int rows);
    QTemporaryDir m_dir;
    QString m_path;
};

void TstTableCrash::init()
{
    if (QByteArray(QTest::currentTestFunction()) != "appendCutAtEveryByte"
        && QByteArray(QTest::currentTestFunction()) != "twoProcessesAppendAndReplace" && !canTrace())
        QSKIP("this machine does not let a test trace its child process");
    LocalTable::setLockRetries(100000, 10);
    m_path = m_dir.filePath(QStringLiteral("queue.dbf"));
}

QString TstTableCrash::make(int rows)
{
    LocalTable::create(m_path, queueFields());
    LocalTable t(m_path, LocalTable::Mode::Exclusive);
    for (int i = 1; i <= rows; ++i) {
        t.appendBlank();
        t.replace(u"ID", Value(double(i)));
        t.replace(u"STATE", Value(QStringLiteral("WAIT")));
        t.replace(u"NOTE", Value(QStringLiteral("note %1").arg(i)));
    }
    return m_path;
}

// An append writes the new record and then the count: wherever it is cut,
// the old rows are there and the next append works.
void TstTableCrash::appendCutAtEveryByte()
{
    make(3);
    const QByteArray before = readAll(m_path);
    {
        LocalTable t(m_path);
        t.appendBlank();
    }
    const QByteArray after = readAll(m_path);
    const qint64 recStart = before.size() - 1; // over the old end mark
    const qint64 recBytes = after.size() - recStart;
    QByteArray countOld = before; // record written, count not yet
    for (qint64 n = 0; n <= recBytes; ++n) {
        QVERIFY(writeAll(m_path, cut(before, after, recStart, n)));
        const std::map<int, int> ids = idsOf(m_path);
        QCOMPARE(ids, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
        LocalTable t(m_path);
        t.appendBlank();
        t.replace(u"ID", Value(4.0));
        t.close();
        QCOMPARE(idsOf(m_path), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    }
}

void TstTableCrash::packKilledAtEveryWrite_data()
{
    QTest::addColumn<QList<int>>("deleted");
    QTest::newRow("one in the middle") << QList<int>{2};
    QTest::newRow("two together") << QList<int>{2, 3};
    QTest::newRow("a deleted row stands where the new end goes") << QList<int>{2, 5};
    QTest::newRow("every other") << QList<int>{1, 3, 5};
}

// A pack killed before any of its writes: every kept row is still there
// and no deleted row comes back.
void TstTableCrash::packKilledAtEveryWrite()
{
    QFETCH(QList<int>, deleted);
    for (int k = 1;; ++k) {
        make(6);
        {
            LocalTable t(m_path, LocalTable::Mode::Exclusive);
            for (int r : deleted) {
                t.go(r);
                t.deleteRecord();
            }
        }
        const bool finished = runKilledAtWrite(k, [&] {
            LocalTable t(m_path, LocalTable::Mode::Exclusive);
            t.pack();
        });
        std::map<int, int> ids;
        try {
            ids = idsOf(m_path);
        } catch (const EngineError &e) {
            QFAIL(qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(e.message())));
        }
        for (int id = 1; id <= 6; ++id) {
            if (deleted.contains(id))
                QVERIFY2(!ids.count(id), qPrintable(QStringLiteral("deleted row %1 came back, killed at write %2").arg(id).arg(k)));
            else
                QVERIFY2(ids.count(id), qPrintable(QStringLiteral("row %1 lost, killed at write %2").arg(id).arg(k)));
        }
        if (finished)
            break;
        QVERIFY(k < 50);
    }
}

// A zap killed at any of its writes leaves a table (and memo file) that
// opens: empty or as before.
void TstTableCrash::zapKilledAtEveryWrite()
{
    for (int k = 1;; ++k) {
        make(3);
        const bool finished = runKilledAtWrite(k, [&] {
            LocalTable t(m_path, LocalTable::Mode::Exclusive);
            t.zap();
        });
        try {
            const std::map<int, int> ids = idsOf(m_path);
            QVERIFY2(ids.empty() || ids == (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}), qPrintable(QString::number(k)));
            LocalTable t(m_path);
            t.appendBlank();
            t.replace(u"NOTE", Value(QStringLiteral("after")));
        } catch (const EngineError &e) {
            QFAIL(qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(e.message())));
        }
        if (finished)
            break;
        QVERIFY(k < 50);
    }
}

// A replace of a memo and a text field killed anywhere: the row has its old
// or its new values, the others are untouched.
void TstTableCrash::replaceKilledAtEveryWrite()
{
    for (int k = 1;; ++k) {
        make(3);
        const bool finished = runKilledAtWrite(k, [&] {
            LocalTable t(m_path);
            t.go(2);
            t.replace(u"NOTE", Value(QStringLiteral("a longer note that takes more than one memo block, %1").arg(QString(80, QLatin1Char('x')))));
            t.replace(u"STATE", Value(QStringLiteral("DONE")));
        });
        try {
            LocalTable t(m_path);
            QCOMPARE(t.recordCount(), 3);
            for (int r = 1; r <= 3; ++r) {
                t.go(r);
                QCOMPARE(int(t.value(u"ID").toNumber()), r);
                const QString note = t.value(u"NOTE").toText();
                if (r != 2 || !note.startsWith(QLatin1String("a longer")))
                    QCOMPARE(note, QStringLiteral("note %1").arg(r));
            }
        } catch (const EngineError &e) {
            QFAIL(qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(e.message())));
        }
        if (finished)
            break;
        QVERIFY(k < 50);
    }
}

// An append of another table's rows killed anywhere: the old rows are there
// once, and the new ones all or not at all.
void TstTableCrash::appendFromKilledAtEveryWrite()
{
    const QString other = m_dir.filePath(QStringLiteral("other.dbf"));
    for (int k = 1;; ++k) {
        make(4);
        QFile::remove(other);
        QFile::remove(m_dir.filePath(QStringLiteral("other.fpt")));
        QVERIFY(QFile::copy(m_path, other));
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("queue.fpt")), m_dir.filePath(QStringLiteral("other.fpt"))));
        const bool finished = runKilledAtWrite(k, [&] {
            LocalTable t(m_path);
            t.appendFrom(other);
        });
        try {
            const std::map<int, int> ids = idsOf(m_path);
            const std::map<int, int> once{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
            const std::map<int, int> twice{{1, 2}, {2, 2}, {3, 2}, {4, 2}};
            QVERIFY2(ids == once || ids == twice, qPrintable(QStringLiteral("killed at write %1").arg(k)));
            QVERIFY(!finished || ids == twice);
        } catch (const EngineError &e) {
            QFAIL(qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(e.message())));
        }
        if (finished)
            break;
        QVERIFY(k < 50);
    }
}

// Two processes append rows to a shared queue and mark rows done at the
// same time: every row is there once, with its own values.
void TstTableCrash::twoProcessesAppendAndReplace()
{
    make(0);
    constexpr int kEach = 150;
    auto work = [&](int base) {
        LocalTable t(m_path);
        for (int i = 0; i < kEach; ++i) {
            t.appendBlank();
            t.replace(u"ID", Value(double(base + i)));
            t.replace(u"NOTE", Value(QStringLiteral("memo %1").arg(base + i)));
            t.replace(u"STATE", Value(QStringLiteral("DONE")));
        }
    };
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            work(1000);
        } catch (const EngineError &e) {
            qWarning("child: %s", qPrintable(e.message()));
            code = 1;
        }
        ::_exit(code);
    }
    bool parentOk = true;
    try {
        work(2000);
    } catch (const EngineError &e) {
        parentOk = false;
        qWarning("%s", qPrintable(e.message()));
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(parentOk);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    LocalTable t(m_path);
    QCOMPARE(t.recordCount(), 2 * kEach);
    std::map<int, int> seen;
    for (t.goTop(); !t.eof(); t.skip()) {
        const int id = int(t.value(u"ID").toNumber());
        ++seen[id];
        QCOMPARE(t.value(u"STATE").toText().trimmed(), QStringLiteral("DONE"));
        QCOMPARE(t.value(u"NOTE").toText(), QStringLiteral("memo %1").arg(id));
    }
    QCOMPARE(int(seen.size()), 2 * kEach);
    for (const auto &[id, n] : seen)
        QVERIFY2(n == 1 && ((id >= 1000 && id < 1000 + kEach) || (id >= 2000 && id < 2000 + kEach)), qPrintable(QString::number(id)));
}

// Another station opens the target while a copy is on its way (after the
// copy checked that nobody had it open): the copy must not write over a table
// that is open.
void TstTableCrash::copyFileOntoTableOpenedMeanwhile()
{
    make(3);
    const QString target = m_dir.filePath(QStringLiteral("target.dbf"));
    QVERIFY(QFile::copy(m_path, target));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("queue.fpt")), m_dir.filePath(QStringLiteral("target.fpt"))));
    {
        LocalTable t(target, LocalTable::Mode::Exclusive);
        t.go(1);
        t.deleteRecord(); // the target differs from the source
    }
    std::unique_ptr<LocalTable> other;
    int openError = 0;
    int copyCode = -1;
    // The copy's first change of the target: another handle opens it then.
    runStoppedAtWrite(
        1, [&] { LocalTable::copyFile(m_path, target); },
        [&] {
            try {
                other = std::make_unique<LocalTable>(target);
            } catch (const EngineError &e) {
                openError = e.number();
            }
            return false;
        },
        &copyCode);
    if (other) {
        // The open won: the copy must have been refused, the table unchanged.
        QVERIFY2(copyCode != 0, "the copy wrote over a table that was open");
        other->requery();
        QCOMPARE(other->recordCount(), 3);
    } else {
        QCOMPARE(openError, int(ErrFileInUse));
        QCOMPARE(copyCode, 0);
    }
}

// A table opened while another station appends a row, the append landing
// between the reader's first look at the file and its reading the header:
// the table opens with its rows, not as damaged.
void TstTableCrash::openWhileAnotherAppends()
{
    make(3);
    int code = -1;
    runStoppedAtWrite(
        1,
        [&] {
            LocalTable t(m_path);
            if (t.recordCount() != 4)
                ::_exit(2);
        },
        [&] {
            LocalTable t(m_path);
            t.appendBlank();
            t.replace(u"ID", Value(4.0));
            return false;
        },
        &code, SYS_pread64);
    QCOMPARE(code, 0);
}

QTEST_GUILESS_MAIN(TstTableCrash)
#include "tst_table_crash.moc"
