// The report screen's plain parts: the range (month start, month line,
// weekdays, figures over rows) and gul, the approval boxes of a layout from
// its row of TDBF\SEO into the caption variables.
#include "data/globals.h"
#include "data/local_layouts.h"
#include "engine/local_table.h"
#include "status/approval_boxes.h"
#include "status/report_range.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace st;

namespace {

// The caption variable 결재 + n + k by name.
QString caption(const Globals &g, int n, int k)
{
    const eng::Value v = g.lookup(QStringLiteral("결재%1%2").arg(n).arg(k));
    return v.isText() ? v.toText() : QString();
}

} // namespace

class TstReportParts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    std::unique_ptr<eng::LocalTable> seo()
    {
        const QString path = m_dir.filePath(QStringLiteral("SEO"));
        eng::LocalTable::create(path, seoFields());
        return std::make_unique<eng::LocalTable>(path);
    }

    void addRow(eng::Cursor &t, const QString &name, int count, const QStringList &captions)
    {
        t.appendBlank();
        t.replace(u"seo", name);
        t.replace(u"no1", double(count));
        for (int i = 0; i < captions.size(); ++i)
            t.replace(QStringLiteral("man%1").arg(i + 1), captions[i]);
    }

private slots:
    void range_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("monthStart");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("weekdays");
        QTest::newRow("10th to 15th") << QDate(2024, 3, 10) << QDate(2024, 3, 15) << QDate(2024, 3, 1)
                                      << QStringLiteral("월계: 2024.03.01 부터 2024.03.15까지") << QStringLiteral("일금");
        QTest::newRow("20th to the 10th of the next month")
            << QDate(2024, 1, 20) << QDate(2024, 2, 10) << QDate(2024, 1, 1)
            << QStringLiteral("월계: 2024.01.01 부터 2024.02.10까지") << QStringLiteral("토토");
        QTest::newRow("start after end") << QDate(2024, 3, 7) << QDate(2024, 3, 6) << QDate(2024, 3, 1)
                                         << QStringLiteral("월계: 2024.03.01 부터 2024.03.06까지") << QStringLiteral("목수");
        QTest::newRow("a week") << QDate(2024, 3, 4) << QDate(2024, 3, 5) << QDate(2024, 3, 1)
                                << QStringLiteral("월계: 2024.03.01 부터 2024.03.05까지") << QStringLiteral("월화");
    }
    void range()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, monthStart);
        QFETCH(QString, line);
        QFETCH(QString, weekdays);
        QCOMPARE(st::monthStart(start), monthStart);
        QCOMPARE(monthLine(start, end), line);
        QCOMPARE(weekdaySyllable(start) + weekdaySyllable(end), weekdays);
    }

    // The month from the first of the start's month; statuses 1 and 5 out;
    // customer classes 2 (public) and 3.
    void figuresOverRows()
    {
        eng::MemCursor s(QStringLiteral("S_NUGE"), {{QStringLiteral("date"), 'D', 8, 0}, {QStringLiteral("scode"), 'C', 6, 0},
                                                    {QStringLiteral("lube"), 'N', 5, 2}, {QStringLiteral("chek"), 'N', 1, 0}});
        const QDate d20(2024, 1, 20), d5(2024, 1, 5), f3(2024, 2, 3), f10(2024, 2, 10), f11(2024, 2, 11);
        s.appendRow({d5, QStringLiteral("100001"), 10.0, 0});  // month only
        s.appendRow({d20, QStringLiteral("200001"), 12.0, 2}); // range, public
        s.appendRow({f3, QStringLiteral("300001"), 8.5, 4});   // range, class 3
        s.appendRow({f10, QStringLiteral("100002"), 7.25, 3});
        s.appendRow({f10, QStringLiteral("100002"), 20.0, 1}); // void
        s.appendRow({f10, QStringLiteral("200001"), 5.0, 5});  // trip-only
        s.appendRow({f11, QStringLiteral("100002"), 9.0, 0});  // after the end
        const RangeFigures f = rangeFigures(s, d20, f10);
        QCOMPARE(f.TMG1, 25.75);
        QCOMPARE(f.TMG2, 12.0);
        QCOMPARE(f.LUBE_TOTAL, 27.75);
        QCOMPARE(f.GA_TOTAL, 12.0);
        QCOMPARE(f.PO_TOTAL, 8.5);
        const RangeFigures none = rangeFigures(s, f10, d20);
        QCOMPARE(none.LUBE_TOTAL, 0.0);
        QCOMPARE(none.TMG1, 0.0); // the end lies before the first of the start's month
    }

    // gul for box counts 0 to 7, and a stored 8 taken as 7.
    void counts_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        for (int n = 0; n <= 7; ++n)
            QTest::addRow("%d boxes", n) << n << n;
        QTest::newRow("8 stored") << 8 << 7;
        QTest::newRow("99 stored") << 99 << 7;
    }
    void counts()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        auto t = seo();
        QStringList caps;
        for (int i = 1; i <= 7; ++i)
            caps << QStringLiteral("칸%1").arg(i);
        addRow(*t, QStringLiteral("TYPE_SONG"), stored, caps);
        Globals g(StationKind::Status, QDate(2024, 3, 7));
        g.결재33 = eng::Value(QStringLiteral("그대로"));
        gul(g, *t, QStringLiteral("TYPE_SONG"));
        QCOMPARE(g.결재칸수.get(), double(used));
        for (int box = 1; box <= used; ++box)
            QCOMPARE(caption(g, used, used - box + 1), QStringLiteral("칸%1").arg(box));
        if (used != 3)
            QCOMPARE(caption(g, 3, 3), QStringLiteral("그대로")); // other counts keep theirs
        QCOMPARE(t->recordCount(), 1);
    }

    // A layout without a row gets one with three default boxes; exact names
    // first, then without regard to case; "CAR_SON1" and "car_son1" stay two
    // rows when both exist.
    void rows()
    {
        auto t = seo();
        Globals g(StationKind::Status, QDate(2024, 3, 7));
        gul(g, *t, QStringLiteral("ger_SONG"));
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(g.결재칸수.get(), 3.0);
        QCOMPARE(caption(g, 3, 3), QStringLiteral("담  당"));
        QCOMPARE(caption(g, 3, 2), QStringLiteral("대  리"));
        QCOMPARE(caption(g, 3, 1), QStringLiteral("실  장"));

        gul(g, *t, QStringLiteral("GER_SONG")); // a reload's finame finds the row
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->recno(), 1);

        addRow(*t, QStringLiteral("CAR_SON1"), 2, {QStringLiteral("기사"), QStringLiteral("과장")});
        addRow(*t, QStringLiteral("car_son1"), 1, {QStringLiteral("소장")});
        gul(g, *t, QStringLiteral("car_son1"));
        QCOMPARE(t->recno(), 3);
        QCOMPARE(caption(g, 1, 1), QStringLiteral("소장"));
        gul(g, *t, QStringLiteral("  CAR_SON1 "));
        QCOMPARE(t->recno(), 2);
        QCOMPARE(caption(g, 2, 2), QStringLiteral("기사"));
        QCOMPARE(caption(g, 2, 1), QStringLiteral("과장"));
    }
};

QTEST_GUILESS_MAIN(TstReportParts)
#include "tst_report_parts.moc"
