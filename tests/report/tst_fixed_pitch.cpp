// Printer text on fixed-pitch pages: the pages and lines of a printer file,
// the measured cell of NanumGothicCoding, and runs of characters drawn at
// their byte columns without a blank.
#include "engine/cp949.h"
#include "report/fixed_pitch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

using namespace rpt;

class TstFixedPitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data();
    void pages();
    void measuredCell();
    void runsAtByteColumns();
};

void TstFixedPitch::pages_data()
{
    // lines holds the expected line count of each page, so its length is the page count.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("empty") << QByteArray() << QList<int>{};
    QTest::newRow("one page") << QByteArray("a\nb\n") << QList<int>{2};
    // The CR LF behind the form feed belongs to the break and adds no line, leaving b and c.
    QTest::newRow("break") << QByteArray("a\n\f\r\nb\nc\n") << QList<int>{1, 2};
    // A closing form feed opens no further page.
    QTest::newRow("ends in FF") << QByteArray("a\n\f") << QList<int>{1};
    QTest::newRow("FF then a rule") << QByteArray("a\n\f---\n") << QList<int>{1, 1};
    // A leading form feed leaves an empty first page, which still counts.
    QTest::newRow("break first") << QByteArray("\f\r\na\n") << QList<int>{0, 1};
}

void TstFixedPitch::pages()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, lines);
    const QList<QList<QByteArray>> p = printerPages(text);
    QList<int> got;
    for (const QList<QByteArray> &page : p) {
        got << int(page.size());
        for (const QByteArray &l : page)
            QVERIFY(!l.contains('\r') && !l.contains('\n'));
    }
    QCOMPARE(got, lines);
}

void TstFixedPitch::measuredCell()
{
    // ASCII one cell, Hangul and ㎥ two: byte columns line up.
    const double em = cellEm(QStringLiteral("NanumGothicCoding"));
    QVERIFY2(std::abs(em - 0.5) < 0.01, qPrintable(QString::number(em)));
    QFont f(QStringLiteral("NanumGothicCoding"));
    // At 1000 px and half an em a cell is 500 px, so 골재1 with its five cells should advance about
    // 2500 px.
    f.setPixelSize(1000);
    const QFontMetricsF m(f);
    for (const QString &wide : {QStringLiteral("가"), QStringLiteral("㎥"), QStringLiteral("골재1")})
        QVERIFY2(std::abs(m.horizontalAdvance(wide) - eng::cp949::width(wide) * em * 1000) < 10, qPrintable(wide));
}

void TstFixedPitch::runsAtByteColumns()
{
    FixedPitch fp;
    fp.face = QStringLiteral("NanumGothicCoding");
    fp.cellMm = 2;
    fp.lineMm = 4;
    std::vector<DrawOp> ops;
    // Byte columns: 12:05 starts at 2, 골재1 at 9, x at 17 and y at 19. The tab and the control byte
    // take one column each, end a run and are not drawn.
    const QByteArray line = QByteArray("  12:05") + eng::cp949::encode(QStringLiteral("  골재1 \t x")) + "\x01y";
    appendFixedPitchText(ops, {line, QByteArray(), QByteArray("z")}, QPointF(10, 20), fp);
    QStringList texts;
    QList<double> x, y;
    for (const DrawOp &op : ops) {
        // std::get throws for another kind of operation, so this also checks that only text is
        // drawn.
        const auto &t = std::get<TextOp>(op);
        texts << t.text;
        x << t.rect.left();
        y << t.rect.top();
    }
    QCOMPARE(texts, (QStringList{"12:05", "골재1", "x", "y", "z"}));
    QCOMPARE(x, (QList<double>{10 + 2 * 2, 10 + 9 * 2, 10 + 17 * 2, 10 + 19 * 2, 10}));
    // The empty second line draws nothing but keeps its height, so z lands at 20 + 2 * 4 = 28.
    QCOMPARE(y, (QList<double>{20, 20, 20, 20, 28}));
    QCOMPARE(std::get<TextOp>(ops[1]).rect.width(), 5 * 2.0);

    // The fit: 152 columns by 62 lines inside the body, the smaller of the two.
    const FixedPitch fit = fitFixedPitch(QSizeF(277, 174), 152, 62);
    // The limits are about 1.82 mm a column and 2.81 mm a line; 1e-6 allows for rounding.
    QVERIFY(fit.cellMm * 152 <= 277 + 1e-6);
    QVERIFY(fit.lineMm * 62 <= 174 + 1e-6);
}

QTEST_MAIN(TstFixedPitch)
#include "tst_fixed_pitch.moc"
