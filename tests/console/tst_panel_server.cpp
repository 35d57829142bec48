// The production-entry panel's server side: the order check against the
// delivery table and the server copy of a queue row. Runs on SQLite
// (tst_panel_server_sqlite) and PostgreSQL (..._pg, with scripts/test).
#include "server/serverfixture.h"

#include "console/panel_server.h"
#include "data/local_layouts.h"
#include "engine/cursor.h"
#include "engine/error.h"

using namespace st;

namespace {

// The rows that orderCheck inserts and the orders it asks for share this day. The one row dated
// the day before exists to show that a sequence number alone doesn't match.
const QString kDay = QStringLiteral("2024.03.07");

} // namespace

class TstPanelServer : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_c;

private Q_SLOTS:
    void initTestCase()
    {
        // QSKIP leaves this function before m_c is set. Qt then runs no test function, so init()
        // never dereferences the null connection.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL test cluster not configured");
        m_c = m_backend.open();
    }

    // Runs before each test function and each data row of orderCheck. Without it the rows that
    // orderCheck inserts would pile up from one data row to the next.
    void init() { tst::Backend::clear(*m_c, {QStringLiteral("DELIVERY"), QStringLiteral("CH_IP1"), QStringLiteral("CH_IP2")}); }

    void orderCheck_data()
    {
        QTest::addColumn<QString>("scode");
        QTest::addColumn<QString>("hcode");
        QTest::addColumn<double>("seq");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("order stands") << "100085" << "0898" << 3.0 << QString();
        // Sequence 4 is stored with gubun "2 ", so the cancelled mark must be recognised despite
        // its trailing blank.
        QTest::newRow("cancelled") << "100085" << "0898" << 4.0 << kOrderCancelled;
        QTest::newRow("first row decides") << "100085" << "0898" << 5.0 << QString();
        QTest::newRow("missing") << "100085" << "0898" << 6.0 << kOrderMissing;
        // The trailing blank in the customer code must not exempt the order from the check: the
        // result is the same as for "100085".
        QTest::newRow("padded codes") << "100085 " << "0898" << 6.0 << kOrderMissing;
        // Sequence 4 is cancelled in the table, yet no refusal is expected, because the check
        // applies to the pair 100085 and 0898 only. The next row changes the other half of the
        // pair.
        QTest::newRow("other customer") << "100086" << "0898" << 4.0 << QString();
        QTest::newRow("other site") << "100085" << "0899" << 6.0 << QString();
    }

    void orderCheck()
    {
        QFETCH(QString, scode);
        QFETCH(QString, hcode);
        QFETCH(double, seq);
        const QString insert =
            QStringLiteral("INSERT INTO \"delivery\" (\"gubun\", \"deli_ymd\", \"deli_seq\") VALUES (?, ?, ?)");
        m_c->exec(insert, {QStringLiteral("1"), kDay, 3});
        m_c->exec(insert, {QStringLiteral("2 "), kDay, 4});
        // Sequence 5 gets two rows, first "1" and then "2". The expected empty refusal holds only
        // if the second row is not consulted.
        m_c->exec(insert, {QStringLiteral("1"), kDay, 5});
        m_c->exec(insert, {QStringLiteral("2"), kDay, 5});
        // Sequence 6 only on another day.
        m_c->exec(insert, {QStringLiteral("1"), QStringLiteral("2024.03.06"), 6});
        QTEST(orderRefusal(*m_c, scode, hcode, kDay, seq), "refusal");
    }

    // The first call must return without a query. The second, with the checked customer, must
    // throw on the same closed connection; this proves that the silence of the first call means
    // something.
    void otherSchedulesAskNothing()
    {
        // A closed connection would throw on any query.
        auto c = m_backend.open();
        c->close();
        QCOMPARE(orderRefusal(*c, QStringLiteral("100001"), QStringLiteral("0898"), kDay, 1), QString());
        bool asked = false;
        try {
            orderRefusal(*c, QStringLiteral("100085"), QStringLiteral("0898"), kDay, 1);
        } catch (const eng::EngineError &) {
            asked = true;
        }
        QVERIFY(asked);
    }

    void copyOfAQueueRow()
    {
        eng::MemCursor q(QStringLiteral("ch_ip2"), queueFields());
        for (int r = 1; r <= kQueueRows; ++r)
            q.appendBlank();
        q.go(4);
        q.replace(u"code", 7);
        q.replace(u"saho", QStringLiteral("한빛건설"));
        q.replace(u"hyun", QStringLiteral("신도시 3공구"));
        q.replace(u"bhap", QStringLiteral("WC-1 밀입도 표층"));
        q.replace(u"bno", QStringLiteral("4"));
        q.replace(u"cno", QStringLiteral("1234"));
        // Deliberately more than two decimals: the server copy is expected to hold 5.0, and
        // QCOMPARE on doubles is strict enough to tell that from 5.004.
        q.replace(u"lube", 5.004);
        q.replace(u"s_lube", 6.0);
        q.replace(u"t_bcode", QStringLiteral("0001"));
        q.replace(u"t_bhap", QStringLiteral("WC-1"));
        // The arguments are plant 2, the cursor and row 4; an empty string reports success.
        QCOMPARE(copyQueueRow(*m_c, 2, q, 4), QString());
        const eng::SqlRows rows = m_c->query(QStringLiteral(
            "SELECT \"code\", \"saho\", \"hyun\", \"bhap\", \"slmp\", \"bno\", \"cno\", \"lube\", \"s_lube\", \"t_bcode\", "
            "\"t_bhap\" FROM \"ch_ip2\""));
        QCOMPARE(int(rows.rows.size()), 1);
        const QVector<QVariant> &r = rows.rows.front();
        QCOMPARE(r[0].toInt(), 7);
        // Text is trimmed before comparing because fixed-width character columns can come back
        // padded with blanks.
        QCOMPARE(r[1].toString().trimmed(), QStringLiteral("한빛건설"));
        QCOMPARE(r[2].toString().trimmed(), QStringLiteral("신도시 3공구"));
        QCOMPARE(r[3].toString().trimmed(), QStringLiteral("WC-1 밀입도 표층"));
        // The test never sets slmp on the queue row; the 4 expected here equals the row number
        // passed to copyQueueRow.
        QCOMPARE(r[4].toInt(), 4);
        QCOMPARE(r[5].toString().trimmed(), QStringLiteral("4"));
        QCOMPARE(r[6].toString().trimmed(), QStringLiteral("1234"));
        QCOMPARE(r[7].toDouble(), 5.0);
        QCOMPARE(r[8].toDouble(), 6.0);
        QCOMPARE(r[9].toString().trimmed(), QStringLiteral("0001"));
        QCOMPARE(r[10].toString().trimmed(), QStringLiteral("WC-1"));
        // Plant 2 must write to its own table only.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"ch_ip1\"")).toInt(), 0);
        // Committed: another session sees it.
        QCOMPARE(m_backend.open()->scalar(QStringLiteral("SELECT COUNT(*) FROM \"ch_ip2\"")).toInt(), 1);

        // A refused copy is reported with the server's reason.
        auto dead = m_backend.open();
        dead->close();
        const QString failed = copyQueueRow(*dead, 1, q, 4);
        // The text must begin with the fixed message and be longer than it, so that a reason
        // follows.
        QVERIFY2(failed.startsWith(kQueueCopyFailed) && failed.size() > kQueueCopyFailed.size(), qPrintable(failed));
    }
};

QTEST_GUILESS_MAIN(TstPanelServer)
#include "tst_panel_server.moc"
