// The report screen's chart data (graph, graph1): the two-line CP949 text
// built from myResult4, exactly as the chart reads it back, for the Part's
// three mixes, no rows, values too wide for their width and labels holding
// TAB, CR or LF; the chart's kind from its table; and a truck chart of many
// trucks drawn offscreen to a PNG for a look.
#include "data/local_layouts.h"
#include "engine/cp949.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "report/chart.h"
#include "status/report_charts.h"
#include "support/uitest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace st;

namespace {

// myResult4 of the mix summary: bhap as stored (85 wide) and 출하량.
std::unique_ptr<eng::MemCursor> mixes(const QList<QPair<QString, double>> &rows)
{
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("myResult4"),
                                              eng::FieldList{{QStringLiteral("bcode"), 'C', 5, 0},
                                                             {QStringLiteral("bhap"), 'C', 85, 0},
                                                             {QStringLiteral("출하량"), 'N', 10, 2}});
    for (const auto &[name, tons] : rows)
        c->appendRow({eng::Value(QStringLiteral("0001")), eng::Value(name), eng::Value(tons)});
    return c;
}

QString padded(const QString &s, int width)
{
    return s + QString(width - eng::cp949::width(s), u' ');
}

} // namespace

class TstReportCharts : public QObject {
    Q_OBJECT

private slots:
    void mixText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("tons");
        QTest::addColumn<QString>("values"); // line 2
        QTest::newRow("three mixes") << QStringList{"A", "B", "C"} << QList<double>{120.5, 60, 8.25}
                                     << "\t 120.50\t  60.00\t   8.25\r\n";
        QTest::newRow("no rows") << QStringList{} << QList<double>{} << "\r\n";
        QTest::newRow("wider than 7, in full") << QStringList{"A", "B"} << QList<double>{10000.5, 1234567.25}
                                               << "\t10000.50\t1234567.25\r\n";
        QTest::newRow("rounded half away") << QStringList{"A"} << QList<double>{0.005} << "\t   0.01\r\n";
    }
    void mixText()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, tons);
        QFETCH(QString, values);
        QList<QPair<QString, double>> rows;
        QString labels;
        for (int i = 0; i < names.size(); ++i) {
            rows << qMakePair(names[i], tons[i]);
            labels += u'\t' + padded(names[i], 85); // as stored, with the field's blanks
        }
        const QByteArray text = mixChartText(*mixes(rows));
        QCOMPARE(text, eng::cp949::encode(labels + QStringLiteral("\r\n") + values));
        // The chart reads back every label and value.
        const rpt::ChartData d = rpt::parseChartBytes(text);
        QCOMPARE(d.labels, names);
        QCOMPARE(d.values.size(), tons.size());
        for (int i = 0; i < tons.size(); ++i)
            QCOMPARE(d.values[i], eng::roundHalfAway(tons[i], 2));
    }

    // A TAB, CR or LF in a label would shift the categories: a blank.
    void labelControlCharacters()
    {
        const QByteArray text = mixChartText(*mixes({{QStringLiteral("WC-1\t표층"), 10}, {QStringLiteral("BB\r\n기층"), 20}}));
        QCOMPARE(text.count('\t'), 4);
        QCOMPARE(text.count("\r\n"), 2);
        const rpt::ChartData d = rpt::parseChartBytes(text);
        QCOMPARE(d.labels, QStringList({"WC-1 표층", "BB  기층"}));
        QCOMPARE(d.values, QList<double>({10, 20}));
    }

    // The truck chart: cno and 회전수 in 3; 1000 trips in full. Its kind
    // from gen1 of GRDBF\GRAPH1; no table draws columns.
    void truckTextAndKind()
    {
        eng::MemCursor rows(QStringLiteral("myResult4"),
                            {{QStringLiteral("cno"), 'C', 4, 0}, {QStringLiteral("name"), 'C', 10, 0}, {QStringLiteral("회전수"), 'N', 6, 0}});
        rows.appendRow({eng::Value(QStringLiteral(" 812")), eng::Value(QStringLiteral("정기사")), eng::Value(7.0)});
        rows.appendRow({eng::Value(QStringLiteral("3521")), eng::Value(QStringLiteral("김철수")), eng::Value(1000.0)});
        QCOMPARE(truckChartText(rows), QByteArray("\t 812\t3521\r\n\t  7\t1000\r\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("GRAPH1"));
        eng::LocalTable::create(path, graphFields());
        eng::LocalTable t(path);
        QCOMPARE(chartKindOf(&t), rpt::ChartKind::Columns); // empty
        t.appendBlank();
        t.replace(u"gen1", QStringLiteral("BAR"));
        QCOMPARE(chartKindOf(&t), rpt::ChartKind::Bars);
        t.replace(u"gen1", QStringLiteral("COLUMN"));
        QCOMPARE(chartKindOf(&t), rpt::ChartKind::Columns);
        QCOMPARE(chartKindOf(nullptr), rpt::ChartKind::Columns);
    }

    // A month's truck chart (150 trucks) and a mix chart drawn offscreen.
    void drawnToPng()
    {
        eng::MemCursor rows(QStringLiteral("myResult4"), {{QStringLiteral("cno"), 'C', 4, 0}, {QStringLiteral("회전수"), 'N', 6, 0}});
        for (int i = 0; i < 150; ++i)
            rows.appendRow({eng::Value(QString::number(1000 + i * 7)), eng::Value(double(20 + (i * 37) % 60))});
        const rpt::ChartData trucks = rpt::parseChartBytes(truckChartText(rows));
        QCOMPARE(trucks.labels.size(), 150);
        const QImage img = rpt::renderChartImage(trucks, rpt::ChartKind::Columns, QSize(984, 200));
        QDir().mkpath(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts"));
        QVERIFY(img.save(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts/chart-trucks.png")));
        // Something is drawn besides the white background.
        int coloured = 0;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                coloured += qBlue(img.pixel(x, y)) > qRed(img.pixel(x, y)) + 60;
        QVERIFY(coloured > 100);
        const rpt::ChartData m = rpt::parseChartBytes(mixChartText(*mixes(
            {{QStringLiteral("WC-1 밀입도 표층       13mm AP-3"), 120.5}, {QStringLiteral("BB-1 기층"), 60}, {QStringLiteral("재생 표층"), 8.25}})));
        QVERIFY(rpt::renderChartImage(m, rpt::ChartKind::Bars, QSize(620, 430))
                    .save(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts/chart-mixes.png")));
    }
};

QTEST_MAIN(TstReportCharts)
#include "tst_report_charts.moc"
