// The material pickers' add on a real shipping server: SQLite
// (tst_material_server_sqlite) and PostgreSQL through ODBC
// (tst_material_server_pg): one bound insert with its zero shares, and a
// failed insert that says why.
#include "server/serverfixture.h"

#include "masters/master_codes.h"
#include "masters/material_picker.h"

using namespace st;

class TstMaterialServer : public QObject {
    Q_OBJECT
    tst::Backend m_backend{kPg};
    // Opened once and shared by the tests; it also serves as the independent view that counts what
    // an insert left behind.
    std::unique_ptr<eng::Connection> m_c;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so no test runs with m_c still null.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
    }
    // Qt calls this before every data row. The exact counts of 1 and 0 below rely on each row
    // starting with empty tables.
    void init() { tst::Backend::clear(*m_c, {QStringLiteral("GOLJAE"), QStringLiteral("SIMENT"), QStringLiteral("HONHWA")}); }

    void added_data();
    void added();
    void lostConnection();
};

void TstMaterialServer::added_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("check");
    QTest::newRow("aggregate") << int(Material::Aggregate)
                               << QStringLiteral("SELECT COUNT(*) FROM \"goljae\" WHERE \"gno\" = '05' AND TRIM(\"gol\") = ?");
    // The binder row also checks its shares: fly and slag are stored as text of three characters,
    // "  0", while sc and silc are numeric zeros. TRIM lets a blank-padded name match.
    QTest::newRow("binder") << int(Material::Binder)
                            << QStringLiteral("SELECT COUNT(*) FROM \"siment\" WHERE \"sno\" = '05' AND TRIM(\"siment\") = ? "
                                              "AND \"fly\" = '  0' AND \"slag\" = '  0' AND \"sc\" = 0 AND \"silc\" = 0");
    QTest::newRow("admixture") << int(Material::Admixture)
                               << QStringLiteral("SELECT COUNT(*) FROM \"honhwa\" WHERE \"hno\" = '05' AND TRIM(\"honhwa\") = ?");
}

void TstMaterialServer::added()
{
    QFETCH(int, material);
    QFETCH(QString, check);
    const QString name = QStringLiteral("쇄석 25mm");
    // An empty string means success; any other text is the reason for the failure. The typed 5
    // passes through materialCode(), which is why the checks look for '05'.
    QCOMPARE(insertMaterial(m_c.get(), Material(material), materialCode(QStringLiteral("5")), name), QString());
    // The insert must not leave a transaction open on the shared connection.
    QVERIFY(!m_c->inTransaction());
    QCOMPARE(m_c->scalar(check, {name}).toInt(), 1);
}

void TstMaterialServer::lostConnection()
{
    // A second connection is closed here, so that m_c stays usable for the counts at the end.
    auto c = m_backend.open();
    c->close();
    const QString why = insertMaterial(c.get(), Material::Binder, QStringLiteral("07"), QStringLiteral("유화아스팔트"));
    QVERIFY(!why.isEmpty());
    // A null connection gives this fixed message instead of a crash.
    QCOMPARE(insertMaterial(nullptr, Material::Aggregate, QStringLiteral("07"), QStringLiteral("모래")),
             QStringLiteral("출하 서버에 연결되어 있지 않습니다."));
    // Both failed inserts had a table of their own, and each must still be empty.
    QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"siment\"")).toInt(), 0);
    QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"goljae\"")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TstMaterialServer)
#include "tst_material_server.moc"
