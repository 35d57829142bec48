// The past days without the station: the grid layout engine grid_ini (its
// packed slots, the walk over CHG_NO, the width and placing rules, both
// carriers, a second layout), the plant totals, the day files read into
// the copies (missing, damaged, fields a file lacks), and 배차현황's rows and
// totals under the mended rules.
#include "data/local_layouts.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "status/dispatch_status.h"
#include "status/grid_layout.h"
#include "status/past_day.h"
#include "status/past_day_layouts.h"
#include "ui/grid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace st;

namespace {

// A layout of n slots where slot k has width 10k, caption "C<k>" and the
// given field positions.
GridLayoutLists numbered(const QString &fields, int n)
{
    // One list per slot property; entry k of each describes slot k, so a mix-up between slots
    // shows up as a wrong number in the checks.
    QStringList w, c, a, m, f, col;
    for (int k = 1; k <= n; ++k) {
        w << QString::number(10 * k);
        c << QStringLiteral("C%1").arg(k);
        a << QString::number(k % 3);
        m << QStringLiteral("M%1").arg(k);
        f << QString::number(8 + k);
        // The first number is zero-padded to three digits, so slot 3 gives "003,000,000" and comes
        // back as QColor(3, 0, 0). The red part alone tells which slot a colour was read from.
        col << QStringLiteral("%1,000,000").arg(k, 3, 10, QLatin1Char('0'));
    }
    // Braces fill GridLayoutLists by member order, so the sequence here has to follow its
    // declaration: alignment, fields, mask, width, two fonts, two colours, caption. The font list
    // and the colour list are each passed twice. Only the field positions come in ready-packed
    // from the caller.
    return {packSlots(a, slot::kAlign),  fields, packSlots(m, slot::kMask), packSlots(w, slot::kWidth),
            packSlots(f, slot::kFont),   packSlots(f, slot::kFont), packSlots(col, slot::kColor),
            packSlots(col, slot::kColor), packSlots(c, slot::kCaption)};
}

// Ten character fields F1 to F10. Position 11 therefore names no field, which the "0211" row of
// columnWalk relies on.
eng::FieldList tenFields()
{
    eng::FieldList out;
    for (int i = 1; i <= 10; ++i)
        out << eng::FieldDef{QStringLiteral("F%1").arg(i), 'C', 4, 0};
    return out;
}

// Builds slips in memory with just the three fields that plantTotals is tested on: plant, status
// and load. The other fields of IM_SONG1 keep what appendBlank gave them.
std::unique_ptr<eng::MemCursor> slips(const QList<std::tuple<const char *, int, double>> &rows)
{
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("IM_SONG1"), imSong1Fields());
    for (const auto &[bno, chek, lube] : rows) {
        c->appendBlank();
        c->replace(u"BNO", eng::Value(QString::fromUtf8(bno)));
        c->replace(u"CHEK", eng::Value(double(chek)));
        c->replace(u"LUBE", eng::Value(lube));
    }
    return c;
}

// One slip of the day file in dispatchRows, kept as plain string literals so that the table of
// cases stays readable. Dates are text here and go through eng::parseDateText when the record is
// written.
struct DaySlip {
    int code;
    const char *cno, *name, *scode, *hcode, *time, *date, *ydate;
    int chek;
};

} // namespace

// Qt Test runs the private slots; a slot whose name ends in _data fills a table, and the slot of
// the same name without the suffix then runs once per row. The tests share no members, so each one
// sets up its own tables and widgets.
class TstPastDay : public QObject {
    Q_OBJECT

private slots:
    void packedSlots_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // Counting a Hangul syllable as two columns, as CP949 does, 예정 takes 4 and the five blanks
        // fill the slot to 9. "No" with seven blanks is the 9 of slot 1.
        QTest::newRow("예정 and five blanks") << QStringLiteral("No       예정     ") << 2 << 9 << QStringLiteral("예정") << 0;
        QTest::newRow("출하누계 whole") << QStringLiteral("출하누계 ") << 1 << 9 << QStringLiteral("출하누계") << 0;
        // Slots of 6: "  38  " and then "  25  ". The blanks on both sides go before the text is
        // compared or turned into a number.
        QTest::newRow("number with blanks") << QStringLiteral("  38    25  ") << 2 << 6 << QStringLiteral("25") << 25;
        QTest::newRow("blank number") << QStringLiteral("  38        ") << 2 << 6 << QString() << 0;
        // Slot 3 would start at column 12 of a list 4 long. The answer is the same as for a blank
        // slot, empty text and 0, so a list that is too short needs no check by the caller.
        QTest::newRow("past the end") << QStringLiteral("  38") << 3 << 6 << QString() << 0;
        // The text keeps the leading zero while the number is 5; the field positions of a layout
        // are written this way.
        QTest::newRow("position 05") << QStringLiteral("010305") << 3 << 2 << QStringLiteral("05") << 5;
    }
    void packedSlots()
    {
        QFETCH(QString, list);
        QFETCH(int, slot);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(packedText(list, slot, width), text);
        QCOMPARE(packedNumber(list, slot, width), number);
    }

    void packedColours_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("blue") << QStringLiteral("000,000,255") << QColor(0, 0, 255);
        QTest::newRow("pale yellow") << QStringLiteral("255,255,196") << QColor(255, 255, 196);
        // A default QColor is an invalid one. Blank, out-of-range and incomplete slots give it,
        // instead of black or a clipped colour.
        QTest::newRow("blank: default") << QStringLiteral("           ") << QColor();
        QTest::newRow("out of range") << QStringLiteral("256,000,000") << QColor();
        QTest::newRow("two parts") << QStringLiteral("255,255    ") << QColor();
    }
    void packedColours()
    {
        QFETCH(QString, slot);
        QFETCH(QColor, colour);
        // The slot is 11 characters and the leading blank of the suffix makes it 12, so a second,
        // valid colour follows directly. Reading slot 1 must not run on into it, even when slot 1
        // is blank or incomplete.
        QCOMPARE(packedColor(slot + QStringLiteral(" 000,000,000"), 1, 12), colour);
    }

    // Columns take the live slots of CHG_NO in order; every list follows.
    void columnWalk_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<QStringList>("bound");
        // Slots of two digits: 01, 00, 03, 05. Slot 2 holds 00 and is passed over, so the three
        // columns come from slots 1, 3 and 4, bound to fields 1, 3 and 5.
        QTest::newRow("01000305, 3 columns") << QStringLiteral("01000305") << 3 << QList<int>{1, 3, 4}
                                             << QStringList{"F1", "F3", "F5"};
        // Slots "  ", 02, 00, "  ", 04: blanks and 00 count alike as off. Three columns are asked
        // for but two slots are live, so two columns come back.
        QTest::newRow("blanks switch a slot off") << QStringLiteral("  0200  04") << 3 << QList<int>{2, 5}
                                                  << QStringList{"F2", "F4"};
        QTest::newRow("fewer live slots: stops") << QStringLiteral("0100") << 3 << QList<int>{1} << QStringList{"F1"};
        // Position 11 is past the ten fields. The column is still laid out and counted, with an
        // empty field name, so the columns after such a slot would not shift.
        QTest::newRow("beyond the fields: an empty column") << QStringLiteral("0211") << 2 << QList<int>{1, 2}
                                                            << QStringList{"F2", ""};
    }
    void columnWalk()
    {
        QFETCH(QString, fields);
        QFETCH(int, columns);
        QFETCH(QList<int>, taken);
        QFETCH(QStringList, bound);
        // The slot number, the column number and the field position are three different things. In
        // "01000305" the third column comes from slot 4 and shows F5, yet its width must be 40 and
        // its caption C4. Reading the lists by column number or by field position would fail the
        // checks below.
        const QList<LaidColumn> laid = layoutColumns(numbered(fields, 5), columns, tenFields());
        QList<int> gotSlots;
        QStringList gotFields;
        for (const LaidColumn &c : laid) {
            gotSlots << c.slot;
            gotFields << c.field;
            // Every list is read at the column's slot.
            QCOMPARE(c.width, 10 * c.slot);
            QCOMPARE(c.caption, QStringLiteral("C%1").arg(c.slot));
            QCOMPARE(c.mask, QStringLiteral("M%1").arg(c.slot));
            QCOMPARE(c.align, c.slot % 3);
            QCOMPARE(c.headerFont, 8 + c.slot);
            QCOMPARE(c.headerColor, QColor(c.slot, 0, 0));
        }
        QCOMPARE(gotSlots, taken);
        QCOMPARE(gotFields, bound);
    }

    void widthAndPlace_data()
    {
        QTest::addColumn<bool>("recordMark");
        QTest::addColumn<bool>("deleteMark");
        QTest::addColumn<int>("scrollBars");
        QTest::addColumn<int>("xPoint");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("frameLeft");
        // Columns 100 and 200: 302 + 2 = 304.
        QTest::newRow("bare") << false << false << 0 << 2 << 304 << 2;
        // The record mark adds 10 pixels to the bare 304.
        QTest::newRow("record mark") << true << false << 0 << 2 << 314 << 2;
        QTest::newRow("delete mark") << false << true << 0 << 2 << 312 << 2;
        QTest::newRow("horizontal bar only") << false << false << 1 << 2 << 304 << 2;
        // Bit 2 of scrollBars is the vertical bar and adds 17 pixels; bit 1, the horizontal bar,
        // takes no width.
        QTest::newRow("vertical bar") << false << false << 2 << 2 << 321 << 2;
        // The additions are independent: 304 + 10 for the record mark + 8 for the delete mark + 17
        // for the vertical bar = 339.
        QTest::newRow("both bars") << true << true << 3 << 2 << 339 << 2;
        // An xPoint of 0 asks for centring in a width of 1014 pixels. The frame is 304 + 6 = 310
        // wide, so its left edge is at 352. The other rows pass 2, which is taken as the left edge
        // itself.
        QTest::newRow("centred") << false << false << 0 << 0 << 304 << (1014 - 310) / 2;
    }
    void widthAndPlace()
    {
        QFETCH(bool, recordMark);
        QFETCH(bool, deleteMark);
        QFETCH(int, scrollBars);
        QFETCH(int, xPoint);
        QFETCH(int, gridWidth);
        QFETCH(int, frameLeft);
        LaidColumn a, b;
        a.width = 100;
        b.width = 200;
        const GridFit f = gridFit({a, b}, recordMark, deleteMark, scrollBars, xPoint);
        QCOMPARE(f.gridWidth, gridWidth);
        QCOMPARE(f.frameWidth, gridWidth + 6);
        QCOMPARE(f.frameLeft, frameLeft);
    }

    // Centring a frame of more than 1100 pixels in 1014 would give a negative left edge and hide
    // the first column; it is held at 0.
    void tooWideIsPlacedAtZero()
    {
        LaidColumn wide;
        wide.width = 1100;
        QCOMPARE(gridFit({wide}, false, false, 0, 0).frameLeft, 0);
    }

    // The slip list's position string names its 20 fields of IM_SONG1.
    void slipListFields()
    {
        const GridLayoutLists l = slipListLayout();
        // Twenty positions of two digits, counted from 1 in the order of imSong1Fields: the first
        // column shows field 13, CONO, the second field 1, CODE. Inserting or moving a field in
        // that list rebinds the columns without an error, and the comparison of names below is
        // what notices it.
        QCOMPARE(l.fields, QStringLiteral("1301030506071416091112182325262128292230"));
        QStringList names;
        for (const LaidColumn &c : layoutColumns(l, 20, imSong1Fields()))
            names << c.field;
        QCOMPARE(names, (QStringList{"CONO", "CODE", "SAHO", "HYUN", "BCODE", "BHAP", "LUBE", "NUGE2", "TIME", "CNO", "NAME",
                                     "NUGE1", "BNO", "GOL", "SIMEN", "MOLTAL", "M_BCODE", "M_BHAP", "MOLLUBE", "CHEK_CONT"}));
        // The schedule grid's positions of O_YEJUNG.
        QStringList sched;
        for (const LaidColumn &c : layoutColumns(scheduleGridLayout(0), 15, oYejungFields()))
            sched << c.field;
        QCOMPARE(sched, (QStringList{"CODE", "SAHO", "HYUN", "GOL", "SIMEN", "BCODE", "BHAP", "YE", "CH", "JAN", "NUGE",
                                     "F_TIME", "SPC_TIME", "JAGUP", "PRT"}));
        // company 0: the "차량현황" column 18 pixels wider.
        const int w0 = gridFit(layoutColumns(scheduleGridLayout(0), 15, oYejungFields()), false, false, 2, 2).gridWidth;
        const int w1 = gridFit(layoutColumns(scheduleGridLayout(1), 15, oYejungFields()), false, false, 2, 2).gridWidth;
        // Both widths are taken with the same marks, bar and xPoint, so the fixed additions cancel
        // out and just the difference between the column widths is left.
        QCOMPARE(w0 - w1, 18);
    }

    // On real widgets: both carriers, a second layout with fewer columns.
    void layOutGrids()
    {
        QWidget form;
        form.resize(1030, 700);
        auto *frame = new QFrame(&form);
        // The starting geometry of frame and grid differs from the expected result, so the checks
        // on position and width fail if grid_ini leaves either one alone.
        frame->setGeometry(0, 30, 500, 200);
        // The grid's parent is the form and not the frame, so both have their positions in form
        // coordinates. This is the first of the two carriers.
        auto *grid = new ui::Grid(QStringLiteral("Grid1"), &form);
        grid->setGeometry(0, 32, 400, 190);
        grid->setScrollBars(2);
        eng::MemCursor rows(QStringLiteral("IM_SONG1"), imSong1Fields());
        rows.appendBlank();
        grid_ini(*grid, *frame, &rows, 20, slipListLayout(), 2);
        QCOMPARE(grid->columnCount(), 20);
        QCOMPARE(frame->x(), 2);
        QCOMPARE(grid->x(), 5); // siblings: 3 pixels inside the frame's edge
        QCOMPARE(frame->width(), grid->width() + 6);
        // Columns count from 1: column 8 is the eighth live slot, the one slipListFields finds
        // bound to NUGE2.
        QCOMPARE(grid->column(8).header, QStringLiteral("출하누계"));
        QCOMPARE(grid->column(8).picture, QStringLiteral("9999.99"));
        QCOMPARE(grid->column(5).inputMask, QStringLiteral("9-999"));
        QCOMPARE(grid->column(1).headerForeColor, QColor(0, 0, 255));
        QCOMPARE(grid->column(1).backColor, QColor(255, 255, 196));
        QVERIFY(grid->column(1).headerFont->bold());
        QCOMPARE(grid->column(2).headerFont->pixelSize(), 9); // 9 points
        QCOMPARE(grid->column(1).font->pixelSize(), 10);
        QVERIFY(!grid->column(1).resizable);

        // A second layout with fewer columns leaves only those.
        grid_ini(*grid, *frame, &rows, 6, truckModeLayout(), 2);
        QCOMPARE(grid->columnCount(), 6);
        // In the slip list column 2 was CODE, so this also shows that a kept column is bound anew
        // and not merely that the surplus ones are gone.
        QCOMPARE(grid->column(2).field, QStringLiteral("CNO"));

        // The component carrier: the grid inside a centred frame stays 3
        // pixels inside it.
        auto *inner = new QFrame(&form);
        inner->setGeometry(0, 300, 300, 200);
        auto *own = new ui::Grid(QStringLiteral("Grid1"), inner);
        own->setGeometry(0, 2, 200, 190);
        grid_ini(*own, *inner, &rows, 6, truckModeLayout(), 0);
        QCOMPARE(inner->x(), (1014 - inner->width()) / 2);
        // Positions are relative to the parent, here the frame itself. The grid is therefore at 3
        // whatever the frame's own x is, where a sibling would be at the frame's x plus 3.
        QCOMPARE(own->x(), 3);
    }

    void plantTotals_data()
    {
        QTest::addColumn<QString>("bno");
        QTest::addColumn<bool>("plantOne");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("3: plant 1") << "3" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("4: plant 2") << "4" << false;
        QTest::newRow("blank: plant 2") << " " << false;
    }
    // Statuses 2 to 4 count in load and trips, 5 only in trips, 1 nowhere.
    void plantTotals()
    {
        QFETCH(QString, bno);
        QFETCH(bool, plantOne);
        // Named so that it outlives the calls below: the tuples hold bare pointers into these
        // bytes.
        const QByteArray b = bno.toUtf8();
        auto c = slips({{b.constData(), 0, 10}, {b.constData(), 1, 20}, {b.constData(), 5, 30}, {b.constData(), 2, 1.5},
                        {b.constData(), 3, 2.25}, {b.constData(), 4, 3}});
        // The st:: is needed: inside the class the plain name finds this test slot, which hides
        // the function of the same name.
        const PlantTotals t = st::plantTotals(*c);
        // Load takes statuses 0, 2, 3 and 4: 10 + 1.5 + 2.25 + 3 = 16.75. The 20 of status 1 and
        // the 30 of status 5 stay out. Trips are those four slips and the one of status 5, so 5.
        const double load = 16.75, trips = 5;
        QCOMPARE(plantOne ? t.load1 : t.load2, load);
        QCOMPARE(plantOne ? t.trips1 : t.trips2, trips);
        // The other plant must stay at zero; otherwise a slip counted for both plants would pass
        // the two checks above.
        QCOMPARE(plantOne ? t.load2 : t.load1, 0.0);
        QCOMPARE(t.load(), load);
        QCOMPARE(t.trips(), trips);
    }

    // Day files: missing, damaged, a file lacking fields; only a valid day
    // names a file.
    void dayFiles()
    {
        QTemporaryDir dir;
        const QString copyPath = eng::LocalTable::create(dir.filePath(QStringLiteral("IM_SONG1")), imSong1Fields());
        eng::LocalTable copy(copyPath, eng::LocalTable::Mode::Exclusive);
        // A row left from before: a missing day file must still empty the copy, or the previous
        // day's slips would stay on show under the new date.
        copy.appendBlank();

        const DayFileRead missing = appendDayFile(copy, dir.path(), QStringLiteral("SO240306.DBF"), {});
        QVERIFY(missing.missing);
        QCOMPARE(copy.recordCount(), 0);

        // A day file of other layout: the fields it lacks stay blank.
        const QString narrow = eng::LocalTable::create(dir.filePath(QStringLiteral("SO240305.DBF")),
                                                       {{QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("CNO"), 'C', 4, 0}});
        {
            // The inner block closes the table before appendDayFile opens the same file, since it
            // is held exclusively here.
            eng::LocalTable t(narrow, eng::LocalTable::Mode::Exclusive);
            t.appendBlank();
            t.replace(u"CODE", eng::Value(3.0));
            t.replace(u"CNO", eng::Value(QStringLiteral("3521")));
        }
        const DayFileRead read = appendDayFile(copy, dir.path(), QStringLiteral("SO240305.DBF"), {});
        QVERIFY(read.ok());
        QCOMPARE(read.rows, 1);
        copy.goTop();
        // Fields are matched by name and not by position: CNO is the second field of this day file
        // and the eleventh of the copy.
        QCOMPARE(copy.value(u"CNO").toText(), QStringLiteral("3521"));
        QCOMPARE(eng::trimRight(copy.value(u"SAHO").toText()), QString());

        // A damaged file: a message naming it, the copy empty.
        QFile bad(dir.filePath(QStringLiteral("SO240304.DBF")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The length is given explicitly: 4 + 7 = 11 bytes, less than the 32 that a DBF header
        // takes. The copy still holds the row of the previous read at this point, so the count of
        // 0 below shows that a failed read empties it too.
        bad.write(QByteArray("\x03\x18\x03\x04garbage", 11));
        bad.close();
        const DayFileRead damaged = appendDayFile(copy, dir.path(), QStringLiteral("SO240304.DBF"), {});
        QVERIFY(!damaged.ok());
        QVERIFY2(damaged.error.contains(QStringLiteral("SO240304.DBF")), qPrintable(damaged.error));
        QCOMPARE(copy.recordCount(), 0);

        // The name carries the date as YYMMDD. Without a prefix the path is relative; the
        // schedule's path below is put together behind the share's prefix.
        QCOMPARE(slipDayFile(QDate(2024, 3, 6)), QStringLiteral("SODBF\\SO240306.DBF"));
        QCOMPARE(scheduleDayFile(QDate(2024, 3, 6), QStringLiteral("G:\\VANOP\\")), QStringLiteral("G:\\VANOP\\YEDBF\\YE240306.DBF"));
        bool refused = false;
        try {
            // A null date has no digits to make a name from. The call has to throw rather than
            // return a path that would merely look like a missing day.
            slipDayFile(QDate());
        } catch (const eng::EngineError &) {
            refused = true;
        }
        QVERIFY(refused);
    }

    void dispatchTimes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("expected");
        QTest::newRow("the day") << "0930" << "2024.03.06" << 930;
        // Times are HHMM read as a number: 0130 becomes 130, and 130 + 2400 = 2530. Work after
        // midnight thus sorts behind the evening before it.
        QTest::newRow("the day after") << "0130" << "2024.03.07" << 2530;
        QTest::newRow("two days after: as it is") << "0130" << "2024.03.08" << 130;
        QTest::newRow("the day before: as it is") << "2330" << "2024.03.05" << 2330;
    }
    // 24 hours are added only when DATE is the day after YDATE.
    void dispatchTimes()
    {
        QFETCH(QString, time);
        QFETCH(QString, date);
        QFETCH(int, expected);
        // No expected value is -1, so an empty result fails here instead of being taken for a
        // time.
        QCOMPARE(dispatchTime(time, eng::parseDateText(date), QDate(2024, 3, 6)).value_or(-1), expected);
        // The way back for display: hours from 24 on lose 24, and earlier times stay as they are.
        QCOMPARE(shownTime(QStringLiteral("25:30")), QStringLiteral("01:30"));
        QCOMPARE(shownTime(QStringLiteral("09:30")), QStringLiteral("09:30"));
    }

    // 배차현황 over copies filled by 누계데이타작성 from day files.
    void dispatchRows()
    {
        QTemporaryDir dir;
        const QDate day(2024, 3, 6);
        QDir(dir.path()).mkpath(QStringLiteral("VANOP/YEDBF"));
        QDir(dir.path()).mkpath(QStringLiteral("VANOP/SODBF"));
        const QString yePath = eng::LocalTable::create(dir.filePath(QStringLiteral("VANOP/YEDBF/YE240306.DBF")), scheduleRecordFields());
        const QString soPath = eng::LocalTable::create(dir.filePath(QStringLiteral("VANOP/SODBF/SO240306.DBF")), slipTextFields());
        {
            // Both day files are written in this block and closed at its end, before 누계데이타작성 reads
            // them.
            eng::LocalTable ye(yePath, eng::LocalTable::Mode::Exclusive);
            // CODE, SCODE, YE, CH, JAN, NUGE. Site 2 has nothing planned but 20 shipped, hence -20
            // remaining. Site 3 has a plan and no slips, so it counts in the totals without giving
            // a row.
            const QList<std::tuple<int, const char *, double, double, double, int>> schedules = {
                {1, "100001", 100, 60, 40, 3}, {2, "100002", 0, 20, -20, 1}, {3, "100003", 50, 0, 50, 0}};
            for (const auto &[code, scode, yeq, ch, jan, nuge] : schedules) {
                ye.appendBlank();
                ye.replace(u"CODE", eng::Value(double(code)));
                ye.replace(u"SCODE", eng::Value(QString::fromUtf8(scode)));
                ye.replace(u"YE", eng::Value(yeq));
                ye.replace(u"CH", eng::Value(ch));
                ye.replace(u"JAN", eng::Value(jan));
                ye.replace(u"NUGE", eng::Value(double(nuge)));
            }
            eng::LocalTable so(soPath, eng::LocalTable::Mode::Exclusive);
            const char *const D = "2024.03.06", *const N = "2024.03.07", *const E = "    .  .  ";
            const QList<DaySlip> rows = {
                {1, "3521", "김철수", "100001", "0001", "0800", D, D, 0},
                {2, "3521", "김철수", "100002", "0002", "1000", D, D, 2}, // the truck's latest: site 2
                {1, "4087", "이영희", "100001", "0001", "0900", D, E, 3}, // empty YDATE: the day
                {1, "5519", "박민수", "100001", "0001", "0130", N, D, 4}, // after midnight
                {1, "6043", "강기사", "100001", "0001", "1400", D, D, 1}, // void: out
                {1, "7730", "최기사", "100001", "0001", "1500", D, D, 5}, // trip-only: out
                {9, "8800", "배기사", "100009", "0009", "1100", D, D, 0}, // no schedule: out
                {1, "9318", "서기사", "100001", "0001", "1200", "2024.03.05", "2024.03.05", 0}, // another day
            };
            for (const DaySlip &r : rows) {
                so.appendBlank();
                so.replace(u"CODE", eng::Value(double(r.code)));
                so.replace(u"CNO", eng::Value(QString::fromUtf8(r.cno)));
                so.replace(u"NAME", eng::Value(QString::fromUtf8(r.name)));
                so.replace(u"SCODE", eng::Value(QString::fromUtf8(r.scode)));
                // The names end in the last digit of their codes, so 100001 gives 거래처1 and an
                // expected row can be traced back to its slip.
                so.replace(u"SAHO", eng::Value(QStringLiteral("거래처") + QString::fromUtf8(r.scode).right(1)));
                so.replace(u"HCODE", eng::Value(QString::fromUtf8(r.hcode)));
                so.replace(u"HYUN", eng::Value(QStringLiteral("현장") + QString::fromUtf8(r.hcode).right(1)));
                so.replace(u"TIME", eng::Value(QString::fromUtf8(r.time)));
                so.replace(u"DATE", eng::Value(eng::parseDateText(QString::fromUtf8(r.date))));
                so.replace(u"YDATE", eng::Value(eng::parseDateText(QString::fromUtf8(r.ydate))));
                so.replace(u"CHEK", eng::Value(double(r.chek)));
            }
        }
        eng::LocalTable ye(eng::LocalTable::create(dir.filePath(QStringLiteral("IM_YEJUNG")), scheduleRecordFields()),
                           eng::LocalTable::Mode::Exclusive);
        eng::LocalTable so(eng::LocalTable::create(dir.filePath(QStringLiteral("BC_SONG")), slipTextFields()),
                           eng::LocalTable::Mode::Exclusive);
        // The prefix with its backslash is resolved below the temporary folder, where VANOP was
        // made above. An empty string means success.
        QCOMPARE(누계데이타작성(ye, so, dir.path(), {}, QStringLiteral("VANOP\\"), day), QString());
        QCOMPARE(so.count(), 6); // statuses 1 and 5 are not copied

        // Six slips were copied. The one without a schedule and the one of 5 March drop out here,
        // not during copying. The four left belong to three trucks, and 3521 keeps its 1000 slip
        // over its 0800 one, so three rows result.
        const DispatchResult r = 배차현황(ye, so, day);
        // The totals come from the schedules and not from the rows: 100 + 0 + 50 planned, 60 + 20
        // + 0 shipped, 40 - 20 + 50 remaining, 3 + 1 + 0 trips.
        QCOMPARE(r.totals.planned, 150.0);
        QCOMPARE(r.totals.shipped, 80.0);
        QCOMPARE(r.totals.remaining, 70.0);
        QCOMPARE(r.totals.trips, 4.0);
        QStringList got;
        for (const DispatchRow &d : r.rows)
            got << QStringList{d.saho, d.hyun, d.ye, d.ch, d.cno, d.name, d.time}.join(QLatin1Char('|'));
        // The first row of a site carries customer, site and quantities; the next one leaves them
        // blank. 5519 is shown as 25:30 because its 0130 is dated the day after, which puts it
        // behind 09:00.
        QCOMPARE(got, (QStringList{
                          "거래처1|현장1|  100.00|   60.00|4087|이영희|09:00",
                          "||||5519|박민수|25:30", // after the day's own within its group
                          "거래처2|현장2|        |   20.00|3521|김철수|10:00", // planned 0: blank
                      }));

        // A damaged slip file: both copies stay empty, the message names it.
        QFile bad(soPath);
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a table");
        bad.close();
        // The schedule file is still intact and the copies hold the rows of the first run. One
        // unreadable file must empty both, so that the screen never pairs a day's schedule with
        // slips that do not belong to it.
        const QString error = 누계데이타작성(ye, so, dir.path(), {}, QStringLiteral("VANOP\\"), day);
        QVERIFY2(error.contains(QStringLiteral("SO240306.DBF")), qPrintable(error));
        QCOMPARE(ye.recordCount(), 0);
        QCOMPARE(so.recordCount(), 0);
    }
};

// layOutGrids creates widgets, which need the QApplication that this macro sets up when Qt Widgets
// is part of the build. The moc file is included below because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_MAIN(TstPastDay)
#include "tst_past_day.moc"
