// The maintenance tools' rules on real dBase tables: the table tool's
// column widths and width notice, its sort keys against the position list,
// the insert at a position (memos and deletion marks along, positions
// outside clamped), the copy-onto-itself check, the structure change, the
// slip-layout rewrite of the copy forms and the generator make_sql1.
#include "common/dbf_tool_rules.h"
#include "common/layout_copy.h"
#include "common/make_sql.h"
#include "common/structure_editor.h"
#include "data/local_layouts.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "report/layout_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace st;
using eng::FieldDef;
using eng::LocalTable;
using eng::Value;

namespace {

// A table of the fields with one row per entry (values in field order);
// the rows whose number is in deleted are marked deleted.
QString makeTable(const QString &path, const eng::FieldList &fields, const QList<QList<Value>> &rows,
                  const QList<int> &deleted = {})
{
    // Callers reopen the path that create() returns, so the tests use that one and not their own
    // argument. The exclusive handle below ends with this function, which leaves the file free for
    // the next handle.
    const QString p = LocalTable::create(path, fields);
    LocalTable t(p, LocalTable::Mode::Exclusive);
    // Values go in by field index from 0, so a row shorter than the field list leaves its last
    // fields blank.
    for (const QList<Value> &r : rows) {
        t.appendBlank();
        for (int i = 0; i < r.size(); ++i)
            t.replace(i, r[i]);
    }
    // Marked only after the last append, since go() takes a record number counted from 1 and that
    // record must exist: {2} marks the second row.
    for (int d : deleted) {
        t.go(d);
        t.deleteRecord();
    }
    return p;
}

// The field as whole numbers in stored order. It walks the physical rows from 0, so neither a sort
// order nor the hiding of deleted rows changes the result; a blank number comes out as 0, which
// the insert cases rely on.
QList<int> numbers(const eng::Cursor &t, const QString &field)
{
    QList<int> out;
    const int f = t.requireField(field);
    for (int r = 0; r < t.recordCount(); ++r)
        out << int(t.valueAt(r, f).toNumber());
    return out;
}

// Record numbers of the rows marked deleted. rowDeleted() counts rows from 0 and the result counts
// from 1, hence the + 1.
QList<int> deletedRows(const eng::Cursor &t)
{
    QList<int> out;
    for (int r = 0; r < t.recordCount(); ++r)
        if (t.rowDeleted(r))
            out << r + 1;
    return out;
}

} // namespace

// Qt Test calls initTestCase() first and runs a slot once per row of its _data() partner. The
// slots share nothing but the folder and the process-wide hiding of deleted rows, so each one
// works on file names of its own.
class TstTableToolRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void columnWidths_data();
    void columnWidths();
    void widthNotice();
    void numericSortByTextAgainstTheList();
    void sortKeyOfSeveralFields();
    void sortIndexFile();
    void insertAt_data();
    void insertAt();
    void copyOntoItself_data();
    void copyOntoItself();
    void structureChange();
    void structureChangeThatCannotHoldTheData();
    void g3_data();
    void g3();
    void layoutRewrite();
    void makeSqlText();
    void makeSqlRowByExactName();

private:
    // Removed with its contents when the object goes. Two slots search it for names beginning with
    // "~", so a scratch file left by another slot would fail them as well.
    QTemporaryDir m_dir;
};

void TstTableToolRules::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As the station runs: deleted rows hidden.
    eng::Cursor::setDeletedHidden(true);
}

// Expected pixels are 7 per character plus 3, the characters being the larger of the name's bytes
// and the field width plus one. For SAHO, C 30, that is max(4, 31) = 31, so 220 pixels; for CODE,
// N 2, it is max(4, 3) = 4, so 31.
void TstTableToolRules::columnWidths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixels");
    QTest::newRow("text wider than its name") << "SAHO" << 'C' << 30 << 7 * 31 + 3;
    QTest::newRow("text as wide as its name") << "CODE" << 'C' << 4 << 7 * 5 + 3;
    QTest::newRow("number narrower than its name") << "CODE" << 'N' << 2 << 7 * 4 + 3;
    // A date is stored in 8 bytes but counts as 10 here, which gives 11 with the extra one.
    QTest::newRow("date counts ten") << "DATE" << 'D' << 8 << 7 * 11 + 3;
    // Ten bytes of name still lose against the 11 of the date.
    QTest::newRow("date with a long name") << "YE_DATE_AB" << 'D' << 8 << 7 * 11 + 3;
    // Four syllables of two bytes each make 8, more than the 3 + 1 of the field. Counting
    // characters would give 4.
    QTest::newRow("Korean name counts its bytes") << "법인코드" << 'C' << 3 << 7 * 8 + 3;
    QTest::newRow("logical") << "X" << 'L' << 1 << 7 * 2 + 3;
}

void TstTableToolRules::columnWidths()
{
    QFETCH(QString, name);
    QFETCH(char, type);
    QFETCH(int, width);
    QFETCH(int, pixels);
    QCOMPARE(toolColumnWidth(FieldDef{name, type, width, 0}), pixels);
}

// Names are filled with underscores to ten bytes, so CODE gets six and the Korean name, already 8
// bytes, gets two. The width is set right in three places, and a lone carriage return stands
// between entries, with none after the last.
void TstTableToolRules::widthNotice()
{
    QCOMPARE(columnWidthNotice({{QStringLiteral("CODE"), 31}, {QStringLiteral("법인코드"), 59}, {QStringLiteral("BHAP"), 598}}),
             QStringLiteral("CODE______: 31\r법인코드__: 59\rBHAP______:598"));
}

void TstTableToolRules::numericSortByTextAgainstTheList()
{
    const QString p = makeTable(m_dir.filePath(QStringLiteral("sortnum.dbf")),
                                {{QStringLiteral("QTY"), 'N', 6, 1}},
                                {{1.4}, {1.2}, {-5.0}, {3.0}, {12.6}, {0.0}}, {6});
    LocalTable t(p, LocalTable::Mode::Exclusive);
    const QStringList fields{QStringLiteral("QTY")};
    // The position list orders by the exact value and leaves out the
    // deleted record.
    QCOMPARE(positionList(t, fields), (std::vector<int>{3, 2, 1, 4, 5}));
    // The grid orders by the ten-character whole-number text: 1.4 and 1.2
    // are both "1" (record order), blanks sort before the minus sign.
    t.setOrder(toolSortKey(t, fields));
    // visibleRows() gives row indexes from 0 in the current order without the deleted ones; adding
    // 1 makes them comparable with the record numbers of the list.
    std::vector<int> grid;
    for (int r : t.visibleRows())
        grid.push_back(r + 1);
    // In the ninth place of the key, 1, 1 and 3 have a blank, -5 has its minus sign and 12.6,
    // rounded to 13, has a digit. So -5 lands behind 3, although it leads the position list.
    QCOMPARE(grid, (std::vector<int>{1, 2, 4, 3, 5}));
    // No field: stored order.
    QCOMPARE(positionList(t, {}), (std::vector<int>{1, 2, 3, 4, 5}));
    // The place counts from 1: the list is 3, 2, 1, 4, 5, so record 1 stands third.
    QCOMPARE(positionOf(positionList(t, fields), 1), 3);
    // Record 6 is deleted and therefore not in the list; 0 means not found.
    QCOMPARE(positionOf(positionList(t, fields), 6), 0);
}

// The key joins one fixed-width piece per field, so the pieces of two records line up whatever
// they hold. A memo adds nothing to it.
void TstTableToolRules::sortKeyOfSeveralFields()
{
    const QString p = makeTable(m_dir.filePath(QStringLiteral("sortkey.dbf")),
                                {{QStringLiteral("NAME"), 'C', 4, 0},
                                 {QStringLiteral("QTY"), 'N', 6, 1},
                                 {QStringLiteral("DAY"), 'D', 8, 0},
                                 {QStringLiteral("OK"), 'L', 1, 0},
                                 {QStringLiteral("NOTE"), 'M', 4, 0}},
                                {{QStringLiteral("AB"), 12.6, QDate(2024, 3, 7), true, QStringLiteral("memo")},
                                 {QStringLiteral("AB"), 2.0, QDate(), false, QString()}});
    LocalTable t(p, LocalTable::Mode::Exclusive);
    const QStringList all{QStringLiteral("NAME"), QStringLiteral("QTY"), QStringLiteral("DAY"), QStringLiteral("OK"),
                          QStringLiteral("NOTE")};
    // Four places for NAME, ten for 12.6 rounded to 13, eight for the date as year, month and day,
    // and one letter for the logical.
    QCOMPARE(toolSortKeyText(eng::Record(t, 0), all), QStringLiteral("AB          1320240307T"));
    // The empty date still takes its eight places as blanks; without them the F would move to
    // where the first record has its date.
    QCOMPARE(toolSortKeyText(eng::Record(t, 1), all), QStringLiteral("AB           2        F"));
    // Name and number: 2 before 13 in the index as in the list.
    t.setOrder(toolSortKey(t, {QStringLiteral("NAME"), QStringLiteral("QTY")}));
    // Both names are equal, so the number decides. Set right in ten places, 2 has a blank where 13
    // has its 1; as plain text "13" would come before "2".
    t.goTop();
    QCOMPARE(t.recno(), 2);
}

// The written index is itself a table, with one row per record in sorted order: RECNO points to
// the record and KEY holds its key text.
void TstTableToolRules::sortIndexFile()
{
    const QString p = makeTable(m_dir.filePath(QStringLiteral("sortidx.dbf")), {{QStringLiteral("QTY"), 'N', 6, 1}},
                                {{3.0}, {1.0}, {2.0}});
    LocalTable t(p, LocalTable::Mode::Exclusive);
    const QStringList fields{QStringLiteral("QTY")};
    // The cursor already stands in key order when writeSortIndex() gets it.
    t.setOrder(toolSortKey(t, fields));
    const QString idx = m_dir.filePath(QStringLiteral("A_IDX.idx"));
    writeSortIndex(idx, t, fields);
    LocalTable index(idx);
    // The quantities 3, 1, 2 in ascending order belong to records 2, 3 and 1.
    QCOMPARE(numbers(index, QStringLiteral("RECNO")), (QList<int>{2, 3, 1}));
    index.go(1);
    // The first index row is that of record 2, quantity 1. Its key keeps the nine leading blanks,
    // without which keys of different length would not compare as numbers do.
    QCOMPARE(index.value(u"KEY").toText(), QStringLiteral("         1"));
}

// The blank record takes the position, and the record there and those behind it move down by one.
// A position is held between 1 and the record count, so a table with records never gets the blank
// behind its last one; an empty table has no such range and simply gains record 1.
void TstTableToolRules::insertAt_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("blank");          // the record that is blank afterwards
    QTest::addColumn<QList<int>>("numbers"); // NO of every record afterwards
    // The mark belongs to the record with NO 2: it moves to record 3 when the blank goes in at 1
    // or 2 and stays at 2 when the blank goes in at 3.
    QTest::addColumn<QList<int>>("deleted");
    // Records 1 to 3 hold NO 1 to 3 with memos m1 to m3; record 2 is deleted.
    QTest::newRow("at 1 of 3") << 3 << 1 << 1 << QList<int>{0, 1, 2, 3} << QList<int>{3};
    QTest::newRow("at 2 of 3") << 3 << 2 << 2 << QList<int>{1, 0, 2, 3} << QList<int>{3};
    QTest::newRow("at the last") << 3 << 3 << 3 << QList<int>{1, 2, 0, 3} << QList<int>{2};
    QTest::newRow("0 is clamped to 1") << 3 << 0 << 1 << QList<int>{0, 1, 2, 3} << QList<int>{3};
    // 9 becomes 3, so the old last record ends up as record 4 behind the blank.
    QTest::newRow("past the end is clamped to the last") << 3 << 9 << 3 << QList<int>{1, 2, 0, 3} << QList<int>{2};
    QTest::newRow("0 on an empty table appends") << 0 << 0 << 1 << QList<int>{0} << QList<int>{};
    QTest::newRow("5 on an empty table appends") << 0 << 5 << 1 << QList<int>{0} << QList<int>{};
}

void TstTableToolRules::insertAt()
{
    QFETCH(int, rows);
    QFETCH(int, position);
    QFETCH(int, blank);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, deleted);
    // Name and memo are built from NO, so the checks at the end can tell from NO alone what must
    // stand beside it.
    QList<QList<Value>> data;
    for (int i = 1; i <= rows; ++i)
        data << QList<Value>{i, QStringLiteral("name%1").arg(i), QStringLiteral("m%1").arg(i)};
    // Rows and position are part of the file name because the data rows share one folder. Record 2
    // is marked only if it exists, as an empty table has nothing to go to.
    const QString p = makeTable(m_dir.filePath(QStringLiteral("insert_%1_%2.dbf").arg(rows).arg(position)),
                                {{QStringLiteral("NO"), 'N', 3, 0}, {QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("NOTE"), 'M', 4, 0}},
                                data, rows >= 2 ? QList<int>{2} : QList<int>{});
    {
        // The exclusive handle must be closed before the table is opened again; the second handle
        // then reads what reached the files and not what the first one still held.
        LocalTable t(p, LocalTable::Mode::Exclusive);
        QCOMPARE(insertBlankAt(t, position), blank);
        // The cursor is left on the new record, ready to be filled.
        QCOMPARE(t.recno(), blank);
    }
    // As written to the files.
    LocalTable t(p);
    QCOMPARE(t.recordCount(), rows + 1);
    // The :: is needed because the fetched list of the same name hides the helper function.
    QCOMPARE(::numbers(t, QStringLiteral("NO")), numbers);
    QCOMPARE(deletedRows(t), deleted);
    // A moved record must bring its name and its memo along; the blank one, with NO 0, must have
    // neither.
    for (int r = 0; r < t.recordCount(); ++r) {
        const int no = numbers[r];
        QCOMPARE(t.valueAt(r, 1).toText().trimmed(), no ? QStringLiteral("name%1").arg(no) : QString());
        QCOMPARE(t.valueAt(r, 2).toText(), no ? QStringLiteral("m%1").arg(no) : QString());
    }
}

// Spelling must not matter: case, a missing extension, detours and links all lead to the same
// table. The names expected to differ belong to files that do not exist, as the target of a copy
// may not exist yet.
void TstTableToolRules::copyOntoItself_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("the path itself") << "ETC.dbf" << true;
    QTest::newRow("another case") << "etc.DBF" << true;
    QTest::newRow("without extension") << "etc" << true;
    QTest::newRow("through a folder and back") << "sub/../ETC.dbf" << true;
    QTest::newRow("through a link to the folder") << "link/ETC.dbf" << true;
    QTest::newRow("another name") << "etc2.dbf" << false;
    QTest::newRow("another folder") << "sub/ETC.dbf" << false;
}

void TstTableToolRules::copyOntoItself()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    const QDir d(m_dir.filePath(QStringLiteral("same")));
    // Creates the folder and its subfolder at once, and succeeds again when a later data row finds
    // them there.
    QDir().mkpath(d.filePath(QStringLiteral("sub")));
    const QString table = d.filePath(QStringLiteral("ETC.dbf"));
    // The table is made by the first data row and reused by the others.
    if (!QFile::exists(table))
        makeTable(table, {{QStringLiteral("A"), 'C', 2, 0}}, {{QStringLiteral("x")}});
    // The result is not looked at: from the second data row on the link exists already and the
    // call returns false.
    QFile::link(d.path(), d.filePath(QStringLiteral("link")));
    QCOMPARE(sameTableFile(d.filePath(other), table), same);
}

void TstTableToolRules::structureChange()
{
    // Record 2 is deleted and has a memo, so the checks below show that hidden records go through
    // the change with all they hold.
    const QString p = makeTable(m_dir.filePath(QStringLiteral("struct.dbf")),
                                {{QStringLiteral("NO"), 'N', 5, 0}, {QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("NOTE"), 'M', 4, 0}},
                                {{1, QStringLiteral("가나다라마"), QStringLiteral("첫째")},
                                 {2, QStringLiteral("bravo"), QStringLiteral("둘째")},
                                 {3, QStringLiteral("charlie"), QString()}},
                                {2});
    // NAME narrowed, a new number, the memo kept, NO moved to the end.
    changeTableStructure(p, {{QStringLiteral("NAME"), 'C', 4, 0},
                             {QStringLiteral("QTY"), 'N', 6, 2},
                             {QStringLiteral("NOTE"), 'M', 4, 0},
                             {QStringLiteral("NO"), 'N', 5, 0}});
    LocalTable t(p);
    // Old and new fields are matched by name and not by place: NO goes from first to last and
    // keeps its numbers.
    QCOMPARE(t.fieldCount(), 4);
    QCOMPARE(t.fields()[0].width, 4);
    QCOMPARE(numbers(t, QStringLiteral("NO")), (QList<int>{1, 2, 3}));
    QCOMPARE(deletedRows(t), QList<int>{2});
    QCOMPARE(t.valueAt(0, 0).toText(), QStringLiteral("가나")); // cut to 4 bytes
    // The memo of the deleted record, now in the third field.
    QCOMPARE(t.valueAt(1, 2).toText(), QStringLiteral("둘째"));
    // A field without a predecessor starts out blank, which reads as 0.
    QCOMPARE(t.valueAt(0, 1).toNumber(), 0.0);
    // No scratch files stay beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("~*")}, QDir::Files), QStringList());
}

// A change that would lose digits is refused as a whole: text may be cut, as in the case before,
// but 123 does not go into two places.
void TstTableToolRules::structureChangeThatCannotHoldTheData()
{
    const QString p = makeTable(m_dir.filePath(QStringLiteral("narrow.dbf")),
                                {{QStringLiteral("NO"), 'N', 5, 0}, {QStringLiteral("NOTE"), 'M', 4, 0}},
                                {{123, QStringLiteral("memo")}});
    // The lambda closes the file again before the change needs the table to itself.
    const QByteArray before = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Written out instead of using the throw macro because the error number is checked too. If
    // nothing is thrown, QFAIL leaves the function.
    try {
        changeTableStructure(p, {{QStringLiteral("NO"), 'N', 2, 0}, {QStringLiteral("NOTE"), 'M', 4, 0}});
        QFAIL("a number too wide for the new field went through");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrDataType));
    }
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The table must be the same byte for byte, not merely readable.
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("~*")}, QDir::Files), QStringList());
    // Held by another handle: refused before anything is written.
    LocalTable holder(p);
    // Six places would hold 123, so the value gives no ground for the refusal. The holder stays
    // open until the end of the function.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, changeTableStructure(p, {{QStringLiteral("NO"), 'N', 6, 0}}));
}

// The first "g3" and the first "G3" are replaced, each once per call. pL and pU give their places
// counted from 1, with 0 for none: in song3_prt.cno the g is the fourth character.
void TstTableToolRules::g3_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("pL");
    QTest::addColumn<int>("pU");
    QTest::newRow("lower case, plant 2") << "song3_prt.cno" << 2 << "song2_prt.cno" << 4 << 0;
    // For plant 1 the digit becomes a blank instead of vanishing, so the text keeps its length.
    QTest::newRow("lower case, plant 1 keeps its blank") << "song3_prt.cno" << 1 << "song _prt.cno" << 4 << 0;
    QTest::newRow("upper case, plant 2") << "SONG3_PRT.CNO" << 2 << "SONG2_PRT.CNO" << 0 << 4;
    QTest::newRow("upper case, plant 1") << "SONG3_PRT.CNO" << 1 << "SONG _PRT.CNO" << 0 << 4;
    // The first part has 14 characters and the plus is the 15th, so the capital G is the 19th.
    QTest::newRow("both cases") << "song3_prt.saho+SONG3_PRT.HYUN" << 2 << "song2_prt.saho+SONG2_PRT.HYUN" << 4 << 19;
    QTest::newRow("only the first of two") << "song3_prt.a+song3_prt.b" << 2 << "song2_prt.a+song3_prt.b" << 4 << 0;
    // Positions count characters here, not bytes: five stand before song3, so its g is the ninth.
    // Counted in bytes it would be the 11th.
    QTest::newRow("Korean before it") << "'곰달'+song3_prt.hyun" << 2 << "'곰달'+song2_prt.hyun" << 9 << 0;
    QTest::newRow("neither") << "DATE()" << 2 << "DATE()" << 0 << 0;
    // A g as the last character has no digit behind it and must not count as a match.
    QTest::newRow("g at the end") << "LUBE*g" << 2 << "LUBE*g" << 0 << 0;
}

void TstTableToolRules::g3()
{
    QFETCH(QString, expr);
    QFETCH(int, plant);
    QFETCH(QString, result);
    QFETCH(int, pL);
    QFETCH(int, pU);
    // Started at -1 so that an expected 0 is passed only if the function writes it.
    int l = -1, u = -1;
    QCOMPARE(rewriteG3(expr, g3Replacement(plant), &l, &u), result);
    QCOMPARE(l, pL);
    QCOMPARE(u, pU);
    // Two characters replace two, so text behind a replacement keeps its position.
    QCOMPARE(result.size(), expr.size());
}

void TstTableToolRules::layoutRewrite()
{
    const QString p = LocalTable::create(m_dir.filePath(QStringLiteral("song20.frx")), rpt::layoutTableFields());
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        // Just the objects of type 8 may be rewritten. Records 1 and 3 contain "g3" or "G3" under
        // other types and show that the type decides, not the text.
        const QList<QPair<int, QString>> objects = {{1, QStringLiteral("song3_prt")},
                                                    {8, QStringLiteral("song3_prt.cno")},
                                                    {3, QStringLiteral("SONG3 label")},
                                                    {8, QStringLiteral("DATE()")},
                                                    {8, QStringLiteral("song3_prt.a+SONG3_PRT.b+song3_prt.c")}};
        for (const auto &[type, expr] : objects) {
            t.appendBlank();
            t.replace(u"OBJTYPE", type);
            t.replace(u"EXPR", expr);
        }
    }
    LocalTable t(p, LocalTable::Mode::Exclusive);
    // Each found line is the expression as it was, the record number and the position of "G3",
    // both numbers in five places. In record 5 the capital G is the 16th character; DATE() is
    // listed too, with 0.
    const G3Rewrite first = rewriteSlipLayout(t, 2);
    QCOMPARE(first.found, (QStringList{QStringLiteral("song3_prt.cno    2    0"), QStringLiteral("DATE()    4    0"),
                                       QStringLiteral("song3_prt.a+SONG3_PRT.b+song3_prt.c    5   16")}));
    // DATE() is missing here because nothing in it changed. Record 5 had one match of each case
    // replaced and keeps its third "g3" for the next call.
    QCOMPARE(first.rewritten, (QStringList{QStringLiteral("song2_prt.cno    2"),
                                           QStringLiteral("song2_prt.a+SONG2_PRT.b+song3_prt.c    5")}));
    // A second press: the next "g3" of record 5; record 2 has none left.
    const G3Rewrite second = rewriteSlipLayout(t, 2);
    QCOMPARE(second.rewritten, QStringList{QStringLiteral("song2_prt.a+SONG2_PRT.b+song2_prt.c    5")});
    QStringList exprs;
    for (int r = 0; r < t.recordCount(); ++r)
        exprs << t.valueAt(r, t.requireField(u"EXPR")).toText();
    // The objects that are no fields are left as they were.
    QCOMPARE(exprs, (QStringList{QStringLiteral("song3_prt"), QStringLiteral("song2_prt.cno"), QStringLiteral("SONG3 label"),
                                 QStringLiteral("DATE()"), QStringLiteral("song2_prt.a+SONG2_PRT.b+song2_prt.c")}));
}

// A number's form is its width less 2, then its decimals: LUBE, N 5,2, gives 3.2 and CODE, N 2,
// gives 0.0. HON is 1 wide, counts as 3 and gives 1.0.
void TstTableToolRules::makeSqlText()
{
    const eng::FieldList fields{{QStringLiteral("DATE"), 'D', 8, 0},     {QStringLiteral("D17_ORDER"), 'C', 10, 0},
                                {QStringLiteral("CODE"), 'N', 2, 0},     {QStringLiteral("HON"), 'N', 1, 0},
                                {QStringLiteral("LUBE"), 'N', 5, 2},     {QStringLiteral("FLAG"), 'L', 1, 0},
                                {QStringLiteral("NOTE"), 'M', 4, 0}};
    // The st:: is needed because this slot has the same name as the function. The text ends with a
    // line end, so the split leaves an empty last entry.
    const QStringList lines = st::makeSqlText(fields, QStringLiteral("K17A"), QStringLiteral("nhnd1")).split(QStringLiteral("\r\n"));
    // The first line is left out of the comparison. Columns go three to a line, so the seven
    // fields fill two lines and leave one over.
    QCOMPARE(lines.mid(1), (QStringList{QStringLiteral("INSERT INTO K17A ("),
                                        // A field narrower than 2 counts as 3; the logical goes as its text.
                                        QStringLiteral("    DATE(date), D17_ORDER, CODE(0.0),"),
                                        QStringLiteral("    HON(1.0), LUBE(3.2), FLAG,"),
                                        QStringLiteral("    NOTE"),
                                        QStringLiteral(")"),
                                        QString(),
                                        QStringLiteral("EXECUTE ON nhnd1"),
                                        QStringLiteral("COMMIT ON nhnd1"),
                                        QString()}));
    // The program is one the insert runner reads as it reads its own.
    const st::InsertProgram p = st::generatedProgram(fields, QStringLiteral("K17A"), QStringLiteral("nhnd1"));
    QVERIFY(p.sales);
    QStringList list;
    // Entries 2 to 4 are the three column lines; the trailing commas keep the columns apart once
    // the lines are joined.
    for (const QString &l : lines.mid(2, 3))
        list << l.trimmed();
    const QList<st::InsertColumn> parsed = st::parseInsertColumns(list.join(QLatin1Char(' ')));
    // Checked before the loop, which uses the same index on both lists.
    QCOMPARE(parsed.size(), p.columns.size());
    for (int i = 0; i < parsed.size(); ++i) {
        QCOMPARE(parsed[i].name, p.columns[i].name);
        QCOMPARE(int(parsed[i].form), int(p.columns[i].form));
        QCOMPARE(parsed[i].width, p.columns[i].width);
        QCOMPARE(parsed[i].decimals, p.columns[i].decimals);
    }
}

// A store under a known name overwrites that row and its time; an unknown name gets a new row at
// the end. Names are compared whole and without outer blanks.
void TstTableToolRules::makeSqlRowByExactName()
{
    // Created without an extension, so the later calls need the path that create() returns.
    const QString p = LocalTable::create(m_dir.filePath(QStringLiteral("MAKE_SQL")), makeSqlFields());
    const QDateTime t1(QDate(2024, 3, 7), QTime(9, 5, 7));
    storeMakeSql(p, QStringLiteral("K17A"), QStringLiteral("for K17A"), t1);
    // K17 is the beginning of K17A: a row of its own, K17A's untouched.
    storeMakeSql(p, QStringLiteral("K17"), QStringLiteral("for K17"), t1.addSecs(60));
    // K17A again: its own row.
    storeMakeSql(p, QStringLiteral(" K17A "), QStringLiteral("K17A again"), t1.addSecs(120));
    LocalTable t(p);
    // Three stores but two names, since the third one finds the row of the first.
    QCOMPARE(t.recordCount(), 2);
    t.go(1);
    QCOMPARE(t.value(u"file_name").toText().trimmed(), QStringLiteral("K17A"));
    QCOMPARE(t.value(u"SQL문").toText(), QStringLiteral("K17A again"));
    // 09:05:07 plus 120 seconds: the time is that of the last store, not of the first.
    QCOMPARE(t.value(u"time").toText(), QStringLiteral("09:07:07"));
    QCOMPARE(t.value(u"date").toDate(), QDate(2024, 3, 7));
    t.go(2);
    QCOMPARE(t.value(u"file_name").toText().trimmed(), QStringLiteral("K17"));
    QCOMPARE(t.value(u"SQL문").toText(), QStringLiteral("for K17"));
}

QTEST_GUILESS_MAIN(TstTableToolRules)
#include "tst_table_tool_rules.moc"
