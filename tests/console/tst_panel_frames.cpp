// The plant-1 panel's frames byte for byte: the order record, the site
// field and the 109-byte batch-data frame over the edge cases of the link
// (free rows, mix codes with blanks, the two 21-byte site names, leading
// blanks, quantities below 1 t and the refused ones), the switch frames and
// the check byte.
#include "console/panel_frames.h"
#include "engine/cp949.h"
#include "engine/error.h"

#include <QtTest>

using namespace st;

namespace {

QByteArray cp(const QString &s)
{
    return eng::cp949::encode(s);
}

const QByteArray kFree = QByteArray(11, '0');
const QByteArray kBlankSite = QByteArray(21, ' ');

QByteArray frameOf(const QByteArray &r1, const QByteArray &r2, const QByteArray &r3, const QByteArray &s1,
                   const QByteArray &s2 = kBlankSite, const QByteArray &s3 = kBlankSite)
{
    return "\x02" + r1 + "0000000000 " + r2 + r3 + s1 + s2 + s3 + "\x03";
}

} // namespace

Q_DECLARE_METATYPE(st::PanelRow)

class TstPanelFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frame_data();
    void frame();
    void refusedQuantities_data();
    void refusedQuantities();
    void switchFramesAndCheckByte();
};

void TstPanelFrames::frame_data()
{
    QTest::addColumn<st::PanelRow>("row1");
    QTest::addColumn<QByteArray>("frame");
    // Rows 2 and 3 stay free in every case: the cases differ in row 1.
    QTest::newRow("three free rows") << PanelRow{} << frameOf(kFree, kFree, kFree, kBlankSite);
    QTest::newRow("mix 1234, 6.00 t, truck 12")
        << PanelRow{"1234 ", 6.0, "12  ", cp(QStringLiteral("서울"))}
        << frameOf("12346000012", kFree, kFree, cp(QStringLiteral("서울")) + QByteArray(17, ' '));
    QTest::newRow("mix 1 2") << PanelRow{"1 2  ", 1.25, "4501", {}} << frameOf("10021254501", kFree, kFree, kBlankSite);
    QTest::newRow("blank first character")
        << PanelRow{" 234 ", 9.99, "  7 ", {}} << frameOf("02349990007", kFree, kFree, kBlankSite);
    QTest::newRow("0.50 t") << PanelRow{"2001 ", 0.5, "1234", {}} << frameOf("20010501234", kFree, kFree, kBlankSite);
    // Byte 21 is the first byte of the eleventh character: it goes, a blank
    // takes its place.
    const QString eleven = QStringLiteral("가나다라마바사아자차카");
    QTest::newRow("eleven double-byte characters")
        << PanelRow{"1234 ", 6.0, "12", cp(eleven)}
        << frameOf("12346000012", kFree, kFree, cp(eleven.left(10)) + " ");
    // One single-byte character and ten double-byte ones: 21 bytes, all kept.
    const QString oneAndTen = QStringLiteral("A가나다라마바사아자차");
    QTest::newRow("one single-byte and ten double-byte")
        << PanelRow{"1234 ", 6.0, "12", cp(oneAndTen)} << frameOf("12346000012", kFree, kFree, cp(oneAndTen));
    QTest::newRow("leading blanks")
        << PanelRow{"1234 ", 6.0, "12", cp(QStringLiteral("   대전 현장"))}
        << frameOf("12346000012", kFree, kFree, cp(QStringLiteral("대전 현장")) + QByteArray(12, ' '));
}

void TstPanelFrames::frame()
{
    QFETCH(st::PanelRow, row1);
    QFETCH(QByteArray, frame);
    const std::optional<QByteArray> record = orderRecord(row1);
    QVERIFY(record);
    QCOMPARE(record->size(), kOrderRecordBytes);
    const FrameRow free{siteField({}), *orderRecord(PanelRow{})};
    const QByteArray built = batchDataFrame({FrameRow{siteField(row1.hyun), *record}, free, free});
    QCOMPARE(built.size(), kBatchFrameBytes);
    QCOMPARE(built, frame);
}

void TstPanelFrames::refusedQuantities_data()
{
    QTest::addColumn<double>("lube");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("reason");
    QTest::newRow("10.00") << 10.0 << false << QStringLiteral("2번 생산량 10.00 톤 (9.99 톤까지)");
    QTest::newRow("20.00, the proposal") << 20.0 << false << QStringLiteral("2번 생산량 20.00 톤 (9.99 톤까지)");
    QTest::newRow("9.995 rounds to 10.00") << 9.995 << false << QStringLiteral("2번 생산량 10.00 톤 (9.99 톤까지)");
    QTest::newRow("below 0") << -0.5 << false << QStringLiteral("2번 생산량 -0.50 톤 (9.99 톤까지)");
    QTest::newRow("9.99") << 9.99 << true << QString();
    QTest::newRow("0") << 0.0 << true << QString();
}

void TstPanelFrames::refusedQuantities()
{
    QFETCH(double, lube);
    QFETCH(bool, fits);
    QFETCH(QString, reason);
    QCOMPARE(panelQuantityFits(lube), fits);
    QCOMPARE(orderRecord(PanelRow{"1234", lube, "12", {}}).has_value(), fits);
    if (!fits)
        QCOMPARE(quantityRefusal(2, lube), reason);
    // A frame row of another width never becomes a frame.
    const FrameRow free{siteField({}), *orderRecord(PanelRow{})};
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, batchDataFrame({FrameRow{siteField({}), QByteArray()}, free, free}));
}

void TstPanelFrames::switchFramesAndCheckByte()
{
    QCOMPARE(linkSwitchFrame(true), QByteArray::fromHex("02383103"));
    QCOMPARE(linkSwitchFrame(false), QByteArray::fromHex("02383203"));
    QCOMPARE(cal_bcc({}), QByteArray(1, '\0'));
    QCOMPARE(cal_bcc("AB"), QByteArray(1, char(0x83)));
    QCOMPARE(cal_bcc(QByteArray(3, char(0xFF))), QByteArray(1, char(0xFD))); // 765 mod 256
}

QTEST_GUILESS_MAIN(TstPanelFrames)
#include "tst_panel_frames.moc"
