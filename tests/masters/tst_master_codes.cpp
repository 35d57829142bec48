// The next codes of the master lists and the site picker's customer-cell
// input, as tables.
#include "masters/hyun_picker.h"
#include "masters/master_codes.h"
#include "masters/material_picker.h"

#include <QTest>

using namespace st;

// Each list has a _data() slot with the codes in use and the expected next code, and Qt pairs it
// with its test by name. An empty expected code stands for a refusal throughout.
class TstMasterCodes : public QObject {
    Q_OBJECT
private slots:
    void customer_data();
    void customer();
    void site_data();
    void site();
    void customerCell_data();
    void customerCell();
    void mix_data();
    void mix();
    void material_data();
    void material();
};

void TstMasterCodes::customer_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code"); // empty: refused
    // Classes 1, 2 and 6 are present. The class is the first digit, so the highest code of class 1
    // is 100002 and the next one is 100003.
    const QStringList some{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("200001"),
                           QStringLiteral("600001"), QStringLiteral("600002"), QStringLiteral("600003")};
    QTest::newRow("class 1") << some << "1" << "100003";
    QTest::newRow("class 6: the next carrier") << some << "6" << "600004";
    // Only the first digit of the typed text selects the class: 23 falls in class 2, where 200001
    // leads to 200002.
    QTest::newRow("typed 23, no class 2 but 200001") << some << "23" << "200002";
    // With no code in the class, the typed digits start it: 23 becomes 230001, as 1 becomes 100001
    // in the next row.
    QTest::newRow("typed 23, no class 2") << QStringList{QStringLiteral("100001")} << "23" << "230001";
    QTest::newRow("typed 1, none at all") << QStringList{} << "1" << "100001";
    // The highest code is found as text: "1500" beats "100010" at the second character, and 1500 +
    // 1 gives 1501.
    QTest::newRow("text order: 1500 above 100010") << QStringList{QStringLiteral("100010"), QStringLiteral("1500")} << "1"
                                                    << "1501";
    QTest::newRow("blanks around codes") << QStringList{QStringLiteral("100007 ")} << " 1 " << "100008";
    // 199999 + 1 is 200000, which starts with 2, so it is refused rather than handed out in
    // another class.
    QTest::newRow("199999 would leave the class") << QStringList{QStringLiteral("199999")} << "1" << "";
    QTest::newRow("699999: no carrier left") << QStringList{QStringLiteral("699999")} << "6" << "";
    QTest::newRow("999999: seven digits") << QStringList{QStringLiteral("999999")} << "9" << "";
    QTest::newRow("a letter is no class") << QStringList{} << "a" << "";
    QTest::newRow("empty box") << some << "" << "";
}

void TstMasterCodes::customer()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    const CodeProposal p = nextCustomerCode(codes, typed);
    QCOMPARE(p.code, code);
    QCOMPARE(p.ok(), !code.isEmpty());
    // A typed 6 and the separate carrier function must agree, including on the refusal after
    // 699999.
    if (typed.trimmed() == QLatin1String("6"))
        QCOMPARE(nextCarrierCode(codes).code, code);
}

void TstMasterCodes::site_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("code");
    QTest::newRow("none") << QStringList{} << "0001";
    QTest::newRow("blank codes only") << QStringList{QStringLiteral("    ")} << "0001";
    QTest::newRow("0123") << QStringList{QStringLiteral("0007"), QStringLiteral("0123")} << "0124";
    // "1" sorts above "0200" as text, so the next code is 1 + 1. It comes out as "2", not filled
    // to four digits, unlike the mix codes.
    QTest::newRow("text order") << QStringList{QStringLiteral("0200"), QStringLiteral("1")} << "2";
    QTest::newRow("9999 used up") << QStringList{QStringLiteral("9999")} << "";
}

void TstMasterCodes::site()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, code);
    const CodeProposal p = nextSiteCode(codes);
    QCOMPARE(p.code, code);
    QCOMPARE(p.ok(), !code.isEmpty());
    // A refusal has to name the site code, so the user can tell which list is used up.
    if (!p.ok())
        QVERIFY(p.refusal.contains(QStringLiteral("현장 코드")));
}

// Five or six digits with a value above zero are taken as a code; other input goes into the name.
// One of the two results is always empty in these rows.
void TstMasterCodes::customerCell_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("six digits") << "100085" << "100085" << "";
    QTest::newRow("five digits") << "10085" << "10085" << "";
    QTest::newRow("blanks around") << " 100085 " << "100085" << "";
    QTest::newRow("Korean") << "가나" << "" << "가나";
    QTest::newRow("two digits") << "12" << "" << "12";
    QTest::newRow("zero") << "0" << "" << "0";
    // The length would fit a code, but the value is zero, so the text is kept as a name with all
    // its zeros.
    QTest::newRow("five zeros") << "00000" << "" << "00000";
    QTest::newRow("seven digits") << "1000851" << "" << "1000851";
}

void TstMasterCodes::customerCell()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, name);
    const CustomerCellInput in = customerCellInput(typed);
    QCOMPARE(in.code, code);
    QCOMPARE(in.name, name);
}

void TstMasterCodes::mix_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("code");
    QTest::newRow("0011") << QStringList{QStringLiteral("0001"), QStringLiteral("0011"), QStringLiteral("0005")} << "0012";
    QTest::newRow("empty set") << QStringList{} << "0001";
    // The stored "7" is short, but its successor is filled to four digits.
    QTest::newRow("four digits") << QStringList{QStringLiteral("7")} << "0008";
    QTest::newRow("9999 used up") << QStringList{QStringLiteral("9999")} << "";
    // As text "12" is above "0013", so the successor is 0013, which the list already holds. The
    // proposal is refused instead of giving a duplicate.
    QTest::newRow("the successor is taken") << QStringList{QStringLiteral("0013"), QStringLiteral("12")} << "";
}

void TstMasterCodes::mix()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, code);
    const CodeProposal p = nextMixCode(codes);
    QCOMPARE(p.code, code);
    QCOMPARE(p.ok(), !code.isEmpty());
}

void TstMasterCodes::material_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QStringList{} << "01";
    QTest::newRow("07") << QStringList{QStringLiteral("01"), QStringLiteral("07")} << "08";
    QTest::newRow("19") << QStringList{QStringLiteral("19"), QStringLiteral("05")} << "20";
    // "5" is above "10" as text, so the next code is 5 + 1, filled to "06", although 10 is the
    // larger number.
    QTest::newRow("a stored 5 above 10") << QStringList{QStringLiteral("10"), QStringLiteral("5")} << "06";
    QTest::newRow("99 used up") << QStringList{QStringLiteral("99")} << "";
}

void TstMasterCodes::material()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, code);
    const CodeProposal p = nextMaterialCode(codes);
    QCOMPARE(p.code, code);
    QCOMPARE(p.ok(), !code.isEmpty());
    // A typed code goes zero-filled in all three pickers.
    QCOMPARE(materialCode(QStringLiteral("5")), QStringLiteral("05"));
    // Blanks are trimmed before filling, so a code that already has two digits comes back
    // unchanged.
    QCOMPARE(materialCode(QStringLiteral(" 12 ")), QStringLiteral("12"));
    QCOMPARE(materialSpec(Material::Admixture).caption, QStringLiteral("시멘트관리"));
}

QTEST_GUILESS_MAIN(TstMasterCodes)
#include "tst_master_codes.moc"
