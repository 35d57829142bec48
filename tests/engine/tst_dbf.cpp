// Table files: round trips of every field type, Korean texts and names,
// memo, deleted rows, pack/zap, copy and append-from, damaged files, and
// compatibility both ways with an independent reader and writer.
#include "dbf_testutil.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/expression.h"
#include "engine/local_table.h"

#include <QDir>
#include <QRegularExpression>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace eng;
using testutil::readAll;
using testutil::writeAll;

namespace {

// The order of these fields matters: roundTripEveryType() reads the third by index, and
// dbftoolDumpAndCheck() expects the columns of a dumped row in this order. Each entry is name,
// type, width and decimals.
FieldList everyType()
{
    FieldList f;
    f.push_back({QStringLiteral("NAME"), 'C', 10, 0});
    f.push_back({QStringLiteral("법인코드"), 'C', 3, 0});
    f.push_back({QStringLiteral("거래처상호"), 'C', 5, 0}); // ten CP949 bytes: the longest name
    f.push_back({QStringLiteral("AMT"), 'N', 10, 2});
    f.push_back({QStringLiteral("RATE"), 'F', 8, 3});
    f.push_back({QStringLiteral("DAY"), 'D', 8, 0});
    f.push_back({QStringLiteral("OK"), 'L', 1, 0});
    f.push_back({QStringLiteral("NOTE"), 'M', 4, 0});
    f.push_back({QStringLiteral("CNT"), 'I', 4, 0});
    f.push_back({QStringLiteral("PRICE"), 'Y', 8, 0});
    f.push_back({QStringLiteral("STAMP"), 'T', 8, 0});
    f.push_back({QStringLiteral("RATIO"), 'B', 8, 2});
    // A nullable field brings a hidden _NullFlags column into the table, which the field count
    // must not show.
    FieldDef n{QStringLiteral("OPT"), 'C', 4, 0};
    n.nullable = true;
    f.push_back(n);
    return f;
}

// In CP949 the pieces take 7, 8 or 9 bytes by the digits of the number: 10 * 7 + 90 * 8 + 200 * 9
// = 2590 bytes.
QString longMemo()
{
    QString s;
    for (int i = 0; i < 300; ++i)
        s += QStringLiteral("출하 %1 ").arg(i);
    return s; // well over one 64-byte block and over 512 bytes
}

// Gives 0 when nothing is thrown, so comparing with an error number also fails if the call was not
// refused. Exceptions of other types pass through.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

// A failed run leaves a warning and an empty object. The caller then fails on its row count, with
// the script's own error text in the log above.
QJsonObject pythonRead(const QString &path)
{
    QString err;
    const QByteArray out = testutil::runPython(QStringLiteral("py_read.py"), {path}, &err);
    if (out.isEmpty())
        qWarning("python3-dbf read failed: %s", qPrintable(err));
    return QJsonDocument::fromJson(out).object();
}

} // namespace

class TstDbf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTripEveryType();
    void koreanTextAtFullWidth();
    void headerVariants_data();
    void headerVariants();
    void numbersRoundedOnStore();
    void memoLongerThanOneBlock();
    void deletedRowsPackZap();
    void createNameAndCase();
    void copyToKeepsOrderBytesAndMemo();
    void appendFromByName();
    void copyFileWithMemo();
    void requerySeesOtherHandles();
    void sharedAppendsFromTwoHandles();
    void damagedFiles_data();
    void damagedFiles();
    void invalidCp949Reported();
    void memoHeaderNotTrusted();
    void pythonWritesWeRead_data();
    void pythonWritesWeRead();
    void weWritePythonReads();
    void fuzzFindings();
    void dbftoolDumpAndCheck();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString makeSample(const QString &name);
    // Replaced in init(), so each test starts in an empty folder and may reuse file names. The
    // folder goes with its files when the object does.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstDbf::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The setting belongs to the class, not to a handle, so cleanup() sets its own values again.
    LocalTable::setLockRetries(1000, 0);
}

void TstDbf::cleanup()
{
    // Several tests show the deleted rows for a while. Restoring the setting here also covers a
    // test that fails in between.
    Cursor::setDeletedHidden(true);
    LocalTable::setLockRetries(1000, 1000);
}

// Three rows, the middle one deleted, a memo on the first.
QString TstDbf::makeSample(const QString &name)
{
    // create() gives back the full path with its extension; go on with that path rather than the
    // bare name passed in.
    const QString p = LocalTable::create(path(name), everyType());
    LocalTable t(p, LocalTable::Mode::Exclusive);
    t.appendBlank();
    t.replace(u"NAME", QStringLiteral("가나다라마"));
    t.replace(u"법인코드", QStringLiteral("001"));
    t.replace(u"거래처상호", QStringLiteral("곰달"));
    t.replace(u"AMT", 1234.5);
    t.replace(u"RATE", -0.125);
    t.replace(u"DAY", QDate(2024, 3, 7));
    t.replace(u"OK", true);
    t.replace(u"NOTE", longMemo());
    t.replace(u"CNT", -7);
    t.replace(u"PRICE", 12.3456);
    t.replace(u"STAMP", QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)));
    t.replace(u"RATIO", 0.1);
    // A real null, which must read back as such. Row 3 stores "x" in the same field, and row 2
    // leaves it alone.
    t.replace(u"OPT", Value::nullOf(Value::Type::Text));
    t.appendBlank();
    t.replace(u"NAME", QStringLiteral("DEL"));
    // Only marks the row. It stays in the file as record 2, so "ABC" becomes record 3.
    t.deleteRecord();
    t.appendBlank();
    t.replace(u"NAME", QStringLiteral("ABC"));
    t.replace(u"OPT", QStringLiteral("x"));
    // Lets go of the exclusive hold, so the caller can open the table again or read its raw bytes.
    t.close();
    return p;
}

void TstDbf::roundTripEveryType()
{
    const QString p = makeSample(QStringLiteral("every"));
    QVERIFY(p.endsWith(QLatin1String("every.dbf")));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("every.fpt"))));
    const QByteArray raw = readAll(p);
    // Header bytes checked here: 0 is the version, 29 the code page mark, and bit 0x02 of byte 28
    // says that a memo file belongs to the table.
    QCOMPARE(quint8(raw[0]), quint8(0x30));
    QCOMPARE(quint8(raw[29]), quint8(0x79));
    QCOMPARE(quint8(raw[28]) & 0x02, 0x02);

    LocalTable t(p);
    QCOMPARE(t.recordCount(), 3);
    // recordCount() takes in the deleted row, count() only the visible ones.
    QCOMPARE(t.count(), 2);
    QCOMPARE(t.fieldCount(), everyType().size()); // _NullFlags is hidden
    QCOMPARE(t.fields()[2].name, QStringLiteral("거래처상호"));
    t.go(1);
    QCOMPARE(t.value(u"NAME").toText(), QStringLiteral("가나다라마"));
    QCOMPARE(t.value(u"법인코드").toText(), QStringLiteral("001"));
    // Two double-byte characters fill four of the five bytes, and the fifth comes back as a blank.
    QCOMPARE(t.value(u"거래처상호").toText(), QStringLiteral("곰달 "));
    QCOMPARE(t.value(u"AMT").toNumber(), 1234.5);
    QCOMPARE(t.value(u"RATE").toNumber(), -0.125);
    QCOMPARE(t.value(u"DAY").toDate(), QDate(2024, 3, 7));
    QCOMPARE(t.value(u"OK").toBool(), true);
    QCOMPARE(t.value(u"NOTE").toText(), longMemo());
    QCOMPARE(t.value(u"CNT").toNumber(), -7.0);
    QCOMPARE(t.value(u"PRICE").toNumber(), 12.3456);
    QCOMPARE(t.value(u"STAMP").toDateTime(), QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)));
    QCOMPARE(t.value(u"RATIO").toNumber(), 0.1);
    QVERIFY(t.value(u"OPT").isNull());
    // go() reaches a deleted row by its number even while such rows are hidden.
    t.go(2);
    QVERIFY(t.isDeleted());
    t.go(3);
    QCOMPARE(t.value(u"NAME").toText(), QStringLiteral("ABC       "));
    QCOMPARE(t.value(u"DAY").toDate(), QDate()); // empty date
    QCOMPARE(t.value(u"OK").toBool(), false);
    QCOMPARE(t.value(u"NOTE").toText(), QString());
    QCOMPARE(t.value(u"OPT").toText(), QStringLiteral("x   "));
    QVERIFY(!t.value(u"OPT").isNull());
    // Reading at EOF gives the empty value of each field.
    t.goBottom();
    t.skip(1);
    QVERIFY(t.eof());
    QCOMPARE(t.value(u"AMT").toNumber(), 0.0);
    QCOMPARE(t.value(u"NAME").toText(), QString(10, QLatin1Char(' ')));
}

void TstDbf::koreanTextAtFullWidth()
{
    const QString p = LocalTable::create(path(QStringLiteral("kor")), {{QStringLiteral("T5"), 'C', 5, 0}, {QStringLiteral("T10"), 'C', 10, 0}});
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.appendBlank();
        t.replace(u"T5", QStringLiteral("가나다")); // 6 bytes: the third character does not fit
        t.replace(u"T10", QStringLiteral("가나다라마바")); // 12 bytes: cut to five characters
        t.appendBlank();
        t.replace(u"T5", QStringLiteral("A가나"));
        // Each of these characters has a trail byte below 0x80 (8C 63), so a reader that took
        // every byte below 0x80 for ASCII would break them.
        t.replace(u"T10", QStringLiteral("똠똠똠똠똠"));
        // CP949 has no such character, and the store is refused rather than filled with a
        // substitute.
        QVERIFY_THROWS_EXCEPTION(EngineError, t.replace(u"T10", QStringLiteral("😀")));
    }
    const QByteArray raw = readAll(p);
    const int hlen = qFromLittleEndian<quint16>(raw.constData() + 8);
    // Each record starts with its one-byte delete mark, so T5 is at 1 to 5 and T10 begins at 6. In
    // T5 the cut leaves four bytes of text and one blank, never half a character.
    QCOMPARE(raw.mid(hlen + 1, 5), cp949::encode(QStringLiteral("가나 ")));
    QCOMPARE(raw.mid(hlen + 6, 10), cp949::encode(QStringLiteral("가나다라마")));
    LocalTable t(p);
    t.go(2);
    QCOMPARE(t.value(u"T5").toText(), QStringLiteral("A가나"));
    QCOMPARE(t.value(u"T10").toText(), QStringLiteral("똠똠똠똠똠"));
    // A name of more than ten CP949 bytes cannot be a field name.
    QVERIFY_THROWS_EXCEPTION(EngineError, LocalTable::create(path(QStringLiteral("bad")), {{QStringLiteral("가나다라마바"), 'C', 5, 0}}));
}

void TstDbf::headerVariants_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<bool>("memo");
    QTest::newRow("0x30 code page 0x4E") << 0x30 << 0x4E << true;
    QTest::newRow("0x31") << 0x31 << 0x79 << true;
    QTest::newRow("0x32") << 0x32 << 0x79 << true;
    // Code page 0 names no code page, yet the Korean field name and text must still read as CP949.
    // This version has no memo field here because its number stands for a table without one.
    QTest::newRow("0x03 without memo") << 0x03 << 0x00 << false;
}

void TstDbf::headerVariants()
{
    QFETCH(int, version);
    QFETCH(int, codePage);
    QFETCH(bool, memo);
    FieldList f{{QStringLiteral("이름"), 'C', 6, 0}, {QStringLiteral("N"), 'N', 5, 1}, {QStringLiteral("D"), 'D', 8, 0}, {QStringLiteral("L"), 'L', 1, 0}};
    if (memo)
        f.push_back({QStringLiteral("M"), 'M', 4, 0});
    const QString p = LocalTable::create(path(QStringLiteral("v")), f);
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.appendBlank();
        t.replace(u"이름", QStringLiteral("곰달"));
        t.replace(u"N", 12.5);
        t.replace(u"D", QDate(2024, 3, 7));
        t.replace(u"L", true);
        if (memo)
            t.replace(u"M", longMemo());
    }
    // The exclusive handle above has gone at the end of its block. Only two header bytes change,
    // so every value must read as it was stored under the original version.
    QByteArray raw = readAll(p);
    raw[0] = char(version);
    raw[29] = char(codePage);
    QVERIFY(writeAll(p, raw));
    LocalTable t(p);
    QCOMPARE(int(t.header().version), version);
    QCOMPARE(t.value(u"이름").toText(), QStringLiteral("곰달  "));
    QCOMPARE(t.value(u"N").toNumber(), 12.5);
    QCOMPARE(t.value(u"D").toDate(), QDate(2024, 3, 7));
    QCOMPARE(t.value(u"L").toBool(), true);
    if (memo)
        QCOMPARE(t.value(u"M").toText(), longMemo());
    // Writing must work under the changed header as well; the re-query makes the check read from
    // the file.
    t.replace(u"N", 1.0);
    t.requery();
    QCOMPARE(t.value(u"N").toNumber(), 1.0);
}

void TstDbf::numbersRoundedOnStore()
{
    const QString p = LocalTable::create(path(QStringLiteral("num")), {{QStringLiteral("V"), 'N', 7, 2}, {QStringLiteral("W"), 'N', 3, 0}});
    LocalTable t(p, LocalTable::Mode::Exclusive);
    t.appendBlank();
    t.replace(u"V", 2.345);
    QCOMPARE(t.value(u"V").toNumber(), 2.35);
    // The sign takes a place of its own, so -99 fills the width of three.
    t.replace(u"W", -99);
    // 1000 needs four digits in a field of three. It is refused, not cut or filled with stars.
    QCOMPARE(errorOf([&] { t.replace(u"W", 1000); }), int(ErrDataType));
    QCOMPARE(t.value(u"W").toNumber(), -99.0); // the refused store changed nothing
    t.close();
    const QByteArray raw = readAll(p);
    const int hlen = qFromLittleEndian<quint16>(raw.constData() + 8);
    // Numbers are stored as text, right-aligned: seven places for V, then three for W with nothing
    // between them.
    QCOMPARE(raw.mid(hlen + 1, 10), QByteArray("   2.35-99"));
}

void TstDbf::memoLongerThanOneBlock()
{
    const QString p = LocalTable::create(path(QStringLiteral("memo")), {{QStringLiteral("K"), 'C', 2, 0}, {QStringLiteral("M"), 'M', 4, 0}});
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.appendBlank();
        t.replace(u"M", longMemo());
        t.appendBlank();
        t.replace(u"M", QStringLiteral("짧다"));
        t.go(1);
        // The first row's memo grows after the second row's has been written behind it. Writing
        // the longer text in the old place could run into the neighbour, which is why both are
        // read back below.
        t.replace(u"M", QStringLiteral("다시 ") + longMemo());
    }
    LocalTable t(p);
    t.go(1);
    QCOMPARE(t.value(u"M").toText(), QStringLiteral("다시 ") + longMemo());
    t.go(2);
    QCOMPARE(t.value(u"M").toText(), QStringLiteral("짧다"));
    // A table without memo fields has no memo file.
    LocalTable::create(path(QStringLiteral("nomemo")), {{QStringLiteral("K"), 'C', 2, 0}});
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("nomemo.fpt"))));
    // Without a memo field the memo bit of the header must be clear too, or a reader would look
    // for a file that is not there.
    QCOMPARE(quint8(readAll(path(QStringLiteral("nomemo.dbf")))[28]) & 0x02, 0);
}

void TstDbf::deletedRowsPackZap()
{
    const QString p = LocalTable::create(path(QStringLiteral("pk")), {{QStringLiteral("N"), 'N', 3, 0}, {QStringLiteral("M"), 'M', 4, 0}});
    LocalTable t(p, LocalTable::Mode::Exclusive);
    for (int i = 1; i <= 5; ++i) {
        t.appendBlank();
        t.replace(u"N", i);
        t.replace(u"M", QStringLiteral("메모 %1").arg(i));
    }
    t.go(2);
    t.deleteRecord();
    t.go(4);
    t.deleteRecord();
    QCOMPARE(t.recordCount(), 5);
    QCOMPARE(t.count(), 3);
    t.requery(); // the marks are in the file
    QCOMPARE(t.recordCount(), 5);
    QCOMPARE(t.count(), 3);
    Cursor::setDeletedHidden(false);
    QCOMPARE(t.count(), 5);
    // Rows 2 and 4 are marked. Recalling 4 leaves only row 2 for pack() to remove, so four of the
    // five remain.
    t.go(4);
    t.recall();
    Cursor::setDeletedHidden(true);
    t.requery();
    QCOMPARE(t.count(), 4);

    // Shared handles may not pack or zap.
    {
        LocalTable s;
        // The handle t holds the file exclusively, so even a shared open is refused. The refusals
        // of zap and pack on a shared handle come at the end of the test.
        QCOMPARE(errorOf([&] { s.open(p, LocalTable::Mode::Shared); }), int(ErrFileInUse));
    }
    t.pack();
    QCOMPARE(t.recordCount(), 4);
    t.requery();
    QList<int> ns;
    QStringList memos;
    // Numbers and memos are gathered together, since packing must keep each memo with its own row.
    t.scan([&](Cursor &c) {
        ns << int(c.value(u"N").toNumber());
        memos << c.value(u"M").toText();
    });
    QCOMPARE(ns, (QList<int>{1, 3, 4, 5}));
    QCOMPARE(memos, (QStringList{QStringLiteral("메모 1"), QStringLiteral("메모 3"), QStringLiteral("메모 4"), QStringLiteral("메모 5")}));
    const int hlen = t.header().headerLength;
    // The file must really shrink: the header, four records of 1 + 3 + 4 = 8 bytes and one end
    // mark, with nothing left of the removed row.
    QCOMPARE(QFileInfo(p).size(), qint64(hlen + 4 * t.header().recordLength + 1));

    t.zap();
    QCOMPARE(t.recordCount(), 0);
    t.requery();
    QCOMPARE(t.recordCount(), 0);
    QVERIFY(t.eof());
    QCOMPARE(t.recno(), 1);
    t.appendBlank();
    t.replace(u"M", QStringLiteral("새 메모"));
    // Reads the file again, so the memo written after the zap is checked from disk and not from
    // the handle's own rows.
    t.requery();
    QCOMPARE(t.value(u"M").toText(), QStringLiteral("새 메모"));

    // The exclusive handle has to go first, or the shared open on the next line would be refused.
    t.close();
    LocalTable shared(p);
    shared.goTop();
    QCOMPARE(errorOf([&] { shared.zap(); }), int(ErrFileInUse));
    // The delete mark may be set through a shared handle; it is the pack that throws. The row
    // therefore still counts as one record after the re-query.
    QCOMPARE(errorOf([&] { shared.deleteRecord(); shared.pack(); }), int(ErrFileInUse));
    shared.requery();
    QCOMPARE(shared.recordCount(), 1);
}

void TstDbf::createNameAndCase()
{
    const QString p = LocalTable::create(path(QStringLiteral("ONDO")), {{QStringLiteral("T"), 'N', 5, 1}});
    QCOMPARE(QFileInfo(p).fileName(), QStringLiteral("ONDO.dbf"));
    // The name is found whatever its case, and the handle then goes by the spelling on disk, ONDO.
    LocalTable t(path(QStringLiteral("ondo")));
    QCOMPARE(t.path(), p);
    QCOMPARE(t.name(), QStringLiteral("ONDO"));
    QCOMPARE(errorOf([&] { LocalTable x(path(QStringLiteral("missing"))); }), int(ErrFileNotFound));
    // A character field this wide and a type the engine does not store are both data type errors,
    // while the double name below is a syntax error.
    QCOMPARE(errorOf([&] { LocalTable::create(path(QStringLiteral("x")), {{QStringLiteral("A"), 'C', 300, 0}}); }), int(ErrDataType));
    QCOMPARE(errorOf([&] { LocalTable::create(path(QStringLiteral("x")), {{QStringLiteral("A"), 'G', 4, 0}}); }), int(ErrDataType));
    // Field names are compared without regard to case, so "A" and "a" clash.
    QCOMPARE(errorOf([&] { LocalTable::create(path(QStringLiteral("x")), {{QStringLiteral("A"), 'C', 3, 0}, {QStringLiteral("a"), 'C', 3, 0}}); }), int(ErrSyntax));
    // Replacing a table that a handle has open is refused.
    QCOMPARE(errorOf([&] { LocalTable::create(p, {{QStringLiteral("T"), 'N', 5, 1}}); }), int(ErrFileInUse));
}

void TstDbf::copyToKeepsOrderBytesAndMemo()
{
    const QString p = makeSample(QStringLiteral("src"));
    LocalTable t(p);
    // Gives ABC a smaller amount than row 1, so that the order set next differs from the record
    // order and the copy can show which one it follows.
    t.go(3);
    t.replace(u"AMT", 5);
    setOrder(t, QStringLiteral("AMT")); // ABC (5) before 가나다라마 (1234.5)
    const QString c = t.copyTo(path(QStringLiteral("copy")));
    QVERIFY(c.endsWith(QLatin1String("copy.dbf")));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("copy.fpt"))));
    LocalTable k(c);
    QCOMPARE(k.recordCount(), 2); // the deleted row stays behind
    QCOMPARE(k.value(u"NAME").toText(), QStringLiteral("ABC       "));
    k.skip();
    QCOMPARE(k.value(u"NOTE").toText(), longMemo());
    QVERIFY(k.value(u"OPT").isNull());
    // Field bytes other than memo pointers are as in the source.
    const auto &h = t.header();
    const QByteArray src = readAll(p), dst = readAll(c);
    // Row 1 of the source is the second row of the copy because ABC sorts first, hence the 0 and
    // the 1. One header serves for both files as their fields are the same.
    const QByteArray srcRec = src.mid(h.headerLength + 0 * h.recordLength, h.recordLength);
    const QByteArray dstRec = dst.mid(h.headerLength + 1 * h.recordLength, h.recordLength);
    for (const auto &f : h.fields)
        if (f.def.type != 'M')
            QCOMPARE(dstRec.mid(f.offset, f.length), srcRec.mid(f.offset, f.length));

    // A filter limits the copy; a copy over itself is refused.
    setFilter(t, QStringLiteral("AMT > 100"));
    // Of the amounts 1234.5 and 5 only the first passes. The handle k2 stays open to the end of
    // the test, and the last check relies on it.
    LocalTable k2(t.copyTo(path(QStringLiteral("copy2"))));
    QCOMPARE(k2.recordCount(), 1);
    // p is the table that t itself has open.
    QCOMPARE(errorOf([&] { t.copyTo(p); }), int(ErrFileInUse));
    // A target held open elsewhere is not overwritten.
    QCOMPARE(errorOf([&] { t.copyTo(path(QStringLiteral("copy2"))); }), int(ErrFileInUse));
}

void TstDbf::appendFromByName()
{
    // Differs from the target in field order, in the case of names, in the width of 이름 and in the
    // type of CODE. EXTRA has no match in the target, and the target's ONLY has none here.
    const QString src = LocalTable::create(path(QStringLiteral("from")), {{QStringLiteral("EXTRA"), 'C', 3, 0},
                                                                       {QStringLiteral("memo"), 'M', 4, 0},
                                                                       {QStringLiteral("amt"), 'N', 8, 3},
                                                                       {QStringLiteral("이름"), 'C', 20, 0},
                                                                       {QStringLiteral("CODE"), 'C', 4, 0}});
    {
        LocalTable s(src, LocalTable::Mode::Exclusive);
        for (int i = 1; i <= 3; ++i) {
            s.appendBlank();
            // Eight double-byte characters and a digit make 17 bytes, which fit in 20 here. The
            // target's 10 bytes keep only the first five characters.
            s.replace(u"이름", QStringLiteral("가나다라마바사아%1").arg(i));
            s.replace(u"amt", 1.2345 * i);
            s.replace(u"CODE", QStringLiteral("%1").arg(i * 7));
            s.replace(u"memo", QStringLiteral("메모%1").arg(i));
        }
        s.go(2);
        // The deleted row is not appended, so two of the three rows arrive. Behind the blank first
        // row of the target they become records 2 and 3.
        s.deleteRecord();
    }
    const QString dst = LocalTable::create(path(QStringLiteral("to")), {{QStringLiteral("이름"), 'C', 10, 0},
                                                                     {QStringLiteral("AMT"), 'N', 6, 2},
                                                                     {QStringLiteral("CODE"), 'N', 3, 0},
                                                                     {QStringLiteral("MEMO"), 'M', 4, 0},
                                                                     {QStringLiteral("ONLY"), 'L', 1, 0}});
    LocalTable t(dst);
    t.appendBlank();
    QCOMPARE(t.appendFrom(QStringLiteral("%1/from").arg(m_dir->path())), 2);
    t.requery();
    QCOMPARE(t.recordCount(), 3);
    t.go(2);
    QCOMPARE(t.value(u"이름").toText(), QStringLiteral("가나다라마"));
    QCOMPARE(t.value(u"AMT").toNumber(), 1.24); // 1.2345 was stored as 1.235, then rounded again
    // The text "7" became a number on the way; the fields are matched by name and the value
    // converted to the target's type.
    QCOMPARE(t.value(u"CODE").toNumber(), 7.0);
    QCOMPARE(t.value(u"MEMO").toText(), QStringLiteral("메모1"));
    t.go(3);
    // 3 * 7 = 21 shows that this is the source's third row, not the deleted second.
    QCOMPARE(t.value(u"CODE").toNumber(), 21.0);
    QCOMPARE(t.value(u"MEMO").toText(), QStringLiteral("메모3"));
    QCOMPARE(t.value(u"ONLY").toBool(), false);
}

void TstDbf::copyFileWithMemo()
{
    QDir().mkpath(path(QStringLiteral("SEDBF")));
    QDir().mkpath(path(QStringLiteral("SODBF")));
    const QString src = makeSample(QStringLiteral("SEDBF/IM_SONG.DBF"));
    // The memo file takes its extension in the case of the table's own, .FPT beside .DBF.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("SEDBF/IM_SONG.FPT"))));
    // An older copy with rows of its own is replaced completely.
    const QString old = LocalTable::create(path(QStringLiteral("SODBF/IM_SONG.DBF")), {{QStringLiteral("X"), 'C', 1, 0}});
    // The target is named in lower case and without an extension, but must land on the existing
    // IM_SONG.DBF and not make a second file beside it.
    const QString dst = LocalTable::copyFile(src, path(QStringLiteral("SODBF/im_song")));
    QCOMPARE(dst, old);
    QCOMPARE(readAll(dst), readAll(src));
    // The old table had no memo field, so its memo file can only have come with the copy.
    QCOMPARE(readAll(path(QStringLiteral("SODBF/IM_SONG.FPT"))), readAll(path(QStringLiteral("SEDBF/IM_SONG.FPT"))));
    LocalTable t(dst);
    QCOMPARE(t.value(u"NOTE").toText(), longMemo());
    // t has the target open, so it may not be replaced now.
    QCOMPARE(errorOf([&] { LocalTable::copyFile(src, dst); }), int(ErrFileInUse));
    QCOMPARE(errorOf([&] { LocalTable::copyFile(path(QStringLiteral("nothing")), path(QStringLiteral("x"))); }), int(ErrFileNotFound));
}

// A handle reads the records as they were when it read the file (a field
// decoded later, when it is read, still gives that), writes only the
// fields it changes, and sees the other handles' changes after a re-query.
void TstDbf::requerySeesOtherHandles()
{
    const QString p = makeSample(QStringLiteral("rq"));
    LocalTable a(p);
    // Both handles read the file before either changes it; the values a gives below depend on
    // that.
    LocalTable b(p);
    b.go(3);
    b.replace(u"법인코드", QStringLiteral("002"));
    b.replace(u"AMT", 7.5);
    a.go(3);
    QCOMPARE(a.value(u"법인코드").toText(), QStringLiteral("   "));
    // Writes NAME alone. Were the whole record written back from what a had read, the changes b
    // made to the same row would be lost; the 7.5 read after the re-query shows that they are not.
    a.replace(u"NAME", QStringLiteral("가"));
    QCOMPARE(a.value(u"AMT").toNumber(), 0.0);
    setFilter(a, QStringLiteral("법인코드 = '002'"));
    // The filter works on the rows as a read them, where the field is still blank in row 3.
    QCOMPARE(a.count(), 0);
    b.appendBlank();
    b.replace(u"법인코드", QStringLiteral("002"));
    a.requery();
    // The three rows of the sample and the one b appended. Rows 3 and 4 both hold '002' and pass
    // the filter.
    QCOMPARE(a.recordCount(), 4);
    QCOMPARE(a.count(), 2); // the filter stays through the re-query
    QCOMPARE(a.recno(), 3);
    QCOMPARE(a.value(u"NAME").toText().trimmed(), QStringLiteral("가"));
    QCOMPARE(a.value(u"AMT").toNumber(), 7.5);
    b.requery();
    b.go(3);
    QCOMPARE(b.value(u"NAME").toText().trimmed(), QStringLiteral("가"));
}

void TstDbf::sharedAppendsFromTwoHandles()
{
    const QString p = LocalTable::create(path(QStringLiteral("queue")), {{QStringLiteral("N"), 'N', 4, 0}, {QStringLiteral("M"), 'M', 4, 0}});
    // Both handles open the table while it is empty, so each one's own idea of the record count
    // soon falls behind the file.
    LocalTable a(p), b(p);
    a.appendBlank();
    a.replace(u"N", 1);
    a.replace(u"M", QStringLiteral("from a"));
    b.appendBlank(); // b has not seen a's row: it must not overwrite it
    b.replace(u"N", 2);
    b.replace(u"M", QStringLiteral("from b"));
    // In appending, b took in the row a had written, so its new row is record 2. In the same way
    // a's next row becomes record 3.
    QCOMPARE(b.recordCount(), 2);
    QCOMPARE(b.recno(), 2);
    a.appendBlank();
    a.replace(u"N", 3);
    QCOMPARE(a.recno(), 3);
    LocalTable c(p);
    QList<int> ns;
    QStringList ms;
    c.scan([&](Cursor &x) {
        ns << int(x.value(u"N").toNumber());
        ms << x.value(u"M").toText();
    });
    QCOMPARE(ns, (QList<int>{1, 2, 3}));
    // No memo was written to the third row, and it reads as empty text.
    QCOMPARE(ms, (QStringList{QStringLiteral("from a"), QStringLiteral("from b"), QString()}));
}

void TstDbf::damagedFiles_data()
{
    // Each tag picks one edit in damagedFiles(). Damage to the table file must give ErrNotATable;
    // a bad pointer or a short or absent memo file must give ErrMemoFile.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("error");
    QTest::newRow("empty file") << "empty" << int(ErrNotATable);
    QTest::newRow("truncated header") << "cut20" << int(ErrNotATable);
    QTest::newRow("truncated records") << "cutRecords" << int(ErrNotATable);
    QTest::newRow("header length past file") << "hlenBig" << int(ErrNotATable);
    QTest::newRow("header length too short") << "hlenSmall" << int(ErrNotATable);
    QTest::newRow("record count too large") << "countBig" << int(ErrNotATable);
    QTest::newRow("record length wrong") << "reclen" << int(ErrNotATable);
    QTest::newRow("unknown version") << "version" << int(ErrNotATable);
    QTest::newRow("memo pointer past end") << "memoPtr" << int(ErrMemoFile);
    QTest::newRow("memo length past end") << "memoLen" << int(ErrMemoFile);
    QTest::newRow("memo file missing") << "memoMissing" << int(ErrMemoFile);
    QTest::newRow("bad number") << "badNumber" << int(ErrNotATable);
    QTest::newRow("bad date") << "badDate" << int(ErrNotATable);
    QTest::newRow("no terminator") << "noTerminator" << int(ErrNotATable);
}

void TstDbf::damagedFiles()
{
    QFETCH(QString, damage);
    QFETCH(int, error);
    const QString p = LocalTable::create(path(QStringLiteral("dmg")), {{QStringLiteral("N"), 'N', 5, 0},
                                                                     {QStringLiteral("D"), 'D', 8, 0},
                                                                     {QStringLiteral("M"), 'M', 4, 0}});
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        for (int i = 0; i < 3; ++i) {
            t.appendBlank();
            t.replace(u"N", i);
            t.replace(u"D", QDate(2024, 1, 1 + i));
            t.replace(u"M", longMemo());
        }
    }
    const QString memoPath = path(QStringLiteral("dmg.fpt"));
    QByteArray raw = readAll(p);
    QByteArray memo = readAll(memoPath);
    // Fixed places in the header, little-endian: the record count at 4 (four bytes), the header
    // length at 8 and the record length at 10 (two bytes each).
    const int hlen = qFromLittleEndian<quint16>(raw.constData() + 8);
    const int rlen = qFromLittleEndian<quint16>(raw.constData() + 10);
    const int firstRec = hlen;
    if (damage == "empty") raw.clear();
    if (damage == "cut20") raw.truncate(20);
    // Leaves the first record whole and ends three bytes into the second.
    if (damage == "cutRecords") raw.truncate(hlen + rlen + 3);
    if (damage == "hlenBig") qToLittleEndian<quint16>(quint16(raw.size() + 10), raw.data() + 8);
    // 32 + 3 * 32 + 1 = 129 bytes end with the terminator and leave no room for the backlink area
    // that follows it in a 0x30 header.
    if (damage == "hlenSmall") qToLittleEndian<quint16>(quint16(32 + 3 * 32 + 1), raw.data() + 8);
    if (damage == "countBig") qToLittleEndian<quint32>(1000, raw.data() + 4);
    if (damage == "reclen") qToLittleEndian<quint16>(quint16(rlen + 1), raw.data() + 10);
    if (damage == "version") raw[0] = char(0x8C);
    // The memo pointer stands behind the delete mark (1), N (5) and D (8), so at byte 14 of the
    // record.
    if (damage == "memoPtr") qToLittleEndian<quint32>(100000, raw.data() + firstRec + 1 + 5 + 8);
    // The cut must reach into the last memo's text and not just its padding: with 64-byte blocks
    // that padding is shorter than 64 bytes, so 300 is ample.
    if (damage == "memoLen") memo.truncate(memo.size() - 300);
    if (damage == "memoMissing") QFile::remove(memoPath);
    if (damage == "badNumber") raw.replace(firstRec + 1, 5, "1x2.3");
    // D begins behind the delete mark and N, at 1 + 5 = 6. Month 13 and day 99 are digits all
    // right but make no date.
    if (damage == "badDate") raw.replace(firstRec + 6, 8, "20241399");
    // The terminator follows the 32-byte header and three field entries of 32 bytes, at 128.
    if (damage == "noTerminator") raw.replace(32 + 3 * 32, 1, "X");
    QVERIFY(writeAll(p, raw));
    // Writing the memo back here would create the removed file again.
    if (damage != "memoMissing")
        QVERIFY(writeAll(memoPath, memo));
    int got = 0;
    QString message;
    try {
        LocalTable t(p);
        // Reading every value must report the damage too.
        t.scan([](Cursor &c) {
            // Some damage shows only when a field is decoded, such as a bad date or memo pointer,
            // so opening the table is not enough.
            for (int i = 0; i < c.fieldCount(); ++i)
                c.value(i);
        });
    } catch (const EngineError &e) {
        got = e.number();
        message = e.message();
    }
    QCOMPARE(got, error);
    // The message must name the table. With nothing thrown, got stays 0 and the comparison above
    // fails.
    QVERIFY(message.contains(QLatin1String("dmg")));
}

// A damaged next-free field of the memo header must not make a write land on
// an existing memo or far past the end of the file.
void TstDbf::memoHeaderNotTrusted()
{
    const QString p = LocalTable::create(path(QStringLiteral("mh")), {{QStringLiteral("M"), 'M', 4, 0}});
    const QString mp = path(QStringLiteral("mh.fpt"));
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.appendBlank();
        t.replace(u"M", longMemo());
        // The second row gets no memo yet; the loop below writes it under the damaged header.
        t.appendBlank();
    }
    // One value points near the front of the file, ahead of the memo already stored, the other far
    // past its end.
    for (const quint32 next : {quint32(1), quint32(0xFFFFFFF0)}) {
        QByteArray memo = readAll(mp);
        // Unlike the numbers in the table file, this one is big-endian. It is the first field of
        // the memo file.
        qToBigEndian<quint32>(next, memo.data());
        QVERIFY(writeAll(mp, memo));
        const qint64 before = memo.size();
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.go(2);
        t.replace(u"M", QStringLiteral("둘째"));
        // The new text is a few bytes long, so the file may grow only a little. Following the
        // large value would have stretched it by gigabytes.
        QVERIFY(QFileInfo(mp).size() < before + 4096);
        t.requery();
        t.go(1);
        // The first row's memo must be untouched, whichever value stood in the header.
        QCOMPARE(t.value(u"M").toText(), longMemo());
        t.go(2);
        QCOMPARE(t.value(u"M").toText(), QStringLiteral("둘째"));
    }
}

// Records are decoded when a field is read: text that is not CP949 is
// refused at that read, naming record, field and bytes; the other records
// and fields read as usual.
void TstDbf::invalidCp949Reported()
{
    const QString p = LocalTable::create(path(QStringLiteral("cp")), {{QStringLiteral("T"), 'C', 4, 0}, {QStringLiteral("N"), 'N', 3, 0}});
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        for (int i = 1; i <= 3; ++i) {
            t.appendBlank();
            t.replace(u"T", QStringLiteral("가"));
            t.replace(u"N", i);
        }
    }
    // A handle with an order on the field, open while the record is damaged.
    LocalTable ordered(p);
    // Set while all the records can still be read, so building the keys works now and meets the
    // damage only at the re-query.
    setOrder(ordered, QStringLiteral("T"));
    QByteArray raw = readAll(p);
    const int hlen = qFromLittleEndian<quint16>(raw.constData() + 8);
    const int rlen = qFromLittleEndian<quint16>(raw.constData() + 10);
    // Passes over the header, the whole first record and the delete mark of the second, to the
    // first byte of T.
    raw[hlen + rlen + 1] = char(0xB0);
    raw[hlen + rlen + 2] = char(0x20); // record 2: a lead byte without a valid trail byte
    QVERIFY(writeAll(p, raw));
    // Its re-query reports the record and keeps every row in its order.
    QVERIFY_THROWS_EXCEPTION(EngineError, ordered.requery());
    QCOMPARE(ordered.recordCount(), 3);
    ordered.go(3);
    // The handle must go on working after the failed re-query, for writes too. This 9 also decides
    // the order checked near the end of the test.
    ordered.replace(u"N", 9);
    QCOMPARE(ordered.value(u"N").toNumber(), 9.0);
    int rows = 0;
    for (ordered.goTop(); !ordered.eof(); ordered.skip(1))
        ++rows;
    QCOMPARE(rows, 3);
    LocalTable t(p);
    QCOMPARE(t.value(u"T").toText(), QStringLiteral("가  "));
    t.go(2);
    // The damage is in T alone, so N of the same record still reads.
    QCOMPARE(t.value(u"N").toNumber(), 2.0);
    QString msg;
    try {
        t.value(u"T");
    } catch (const EngineError &e) {
        QCOMPARE(e.number(), int(ErrNotATable));
        msg = e.message();
    }
    // The Korean words looked for are "record 2" and "field T"; b0 20 are the two bytes written
    // above.
    QVERIFY2(msg.contains(QLatin1String("CP949")) && msg.contains(QLatin1String("b0 20")) && msg.contains(QStringLiteral("레코드 2"))
                 && msg.contains(QStringLiteral("필드 T")),
             qPrintable(msg));
    // A scan that reads the field stops there with the same error.
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(EngineError, t.scan([&](Cursor &c) {
        c.value(u"T");
        ++seen;
    }));
    // Row 1 was counted. Row 2 threw before its count, and the scan did not go on to row 3.
    QCOMPARE(seen, 1);
    t.go(3);
    QCOMPARE(t.value(u"T").toText(), QStringLiteral("가  "));
    // An order whose key cannot be read on that record is refused; the
    // order set before stays.
    setOrder(t, QStringLiteral("-N"));
    // Every row's key is needed to build an order, so the unreadable T of record 2 stops it,
    // although the same record is fine under -N.
    QVERIFY_THROWS_EXCEPTION(EngineError, setOrder(t, QStringLiteral("T")));
    QCOMPARE(t.orderText(), QStringLiteral("-N"));
    t.goTop();
    QCOMPARE(t.recno(), 3); // N is 1, 2, 9 now
    QCOMPARE(t.count(), 3);
    // Tools that want to see the rest anyway can ask for it.
    LocalTable::Options lenient;
    lenient.strictText = false;
    LocalTable l(p, LocalTable::Mode::Shared, lenient);
    l.go(2);
    // Without strict text the bad byte comes back as the replacement character U+FFFD instead of
    // an error.
    QVERIFY(l.value(u"T").toText().contains(QChar(0xFFFD)));
}

void TstDbf::pythonWritesWeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("version");
    // The first column is also part of the file name: the script writes py_db3.dbf, py_fp.dbf and
    // py_vfp.dbf.
    QTest::newRow("dBase III + DBT") << "db3" << 0x83;
    QTest::newRow("0xF5 + FPT") << "fp" << 0xF5;
    QTest::newRow("0x30 with backlink") << "vfp" << 0x30;
}

void TstDbf::pythonWritesWeRead()
{
    QFETCH(QString, kind);
    QFETCH(int, version);
    if (!QFileInfo::exists(testutil::pythonPath()))
        QSKIP("no /usr/bin/python3");
    QString err;
    testutil::runPython(QStringLiteral("py_write.py"), {m_dir->path()}, &err);
    // runPython() sets the text only when something went wrong, so the check is on the text and
    // not on the script's output.
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QString p = path(QStringLiteral("py_%1.dbf").arg(kind));
    const QJsonObject ref = pythonRead(p);
    const QJsonArray rows = ref.value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), 3);

    // Deleted rows are to be compared as well, including their mark.
    Cursor::setDeletedHidden(false);
    LocalTable t(p);
    QCOMPARE(int(t.header().version), version);
    QCOMPARE(t.recordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        t.go(r + 1);
        const QJsonObject want = rows[r].toObject();
        QCOMPARE(t.isDeleted(), want.value(QLatin1String("_deleted")).toBool());
        for (int i = 0; i < t.fieldCount(); ++i) {
            const FieldDef &f = t.fields()[i];
            // The script gives field names in lower case.
            const QJsonValue w = want.value(f.name.toLower());
            const Value v = t.value(i);
            const QByteArray where = QStringLiteral("row %1 field %2").arg(r + 1).arg(f.name).toUtf8();
            switch (f.type) {
            // Padding is left out of the comparison for character fields, which have a fixed
            // width. Memo text has none and must agree exactly.
            case 'C': QVERIFY2(v.toText().trimmed() == w.toString().trimmed(), where.constData()); break;
            case 'M': QVERIFY2(v.toText() == w.toString(), where.constData()); break;
            case 'N': case 'F': case 'I': case 'B': case 'Y':
                QVERIFY2(qAbs(v.toNumber() - w.toDouble()) < 1e-9, where.constData());
                break;
            case 'D':
                // An empty date comes as a JSON null and must be an invalid date here.
                QVERIFY2(w.isNull() ? !v.toDate().isValid() : dateText(v.toDate()) == w.toString(), where.constData());
                break;
            case 'L': QVERIFY2(v.toBool() == w.toBool(), where.constData()); break;
            case 'T': QVERIFY2(v.toDateTime().toString(Qt::ISODate) == w.toString(), where.constData()); break;
            // A type without a rule of its own fails the test instead of going unchecked.
            default: QFAIL(where.constData());
            }
        }
    }
    t.go(1);
    QCOMPARE(t.value(u"name").toText(), QStringLiteral("가나다라마바사아자차"));
    // Makes sure that the text is longer than 512 bytes, the block size of .dbt files, so reading
    // it has to go past one block.
    QVERIFY(t.value(u"memo").toText().size() > 700);

    // Our changes to their file read back in their reader.
    Cursor::setDeletedHidden(true);
    t.go(3);
    t.replace(u"memo", QStringLiteral("바뀐 메모"));
    t.replace(u"amt", 7.75);
    // Our handle is closed before the other reader opens the file.
    t.close();
    const QJsonArray after = pythonRead(p).value(QLatin1String("rows")).toArray();
    QCOMPARE(after[2].toObject().value(QLatin1String("memo")).toString(), QStringLiteral("바뀐 메모"));
    QCOMPARE(after[2].toObject().value(QLatin1String("amt")).toDouble(), 7.75);
    // Row 3's new memo must not have disturbed the memo of row 1.
    QCOMPARE(after[0].toObject().value(QLatin1String("memo")).toString(), rows[0].toObject().value(QLatin1String("memo")).toString());
}

void TstDbf::weWritePythonReads()
{
    if (!QFileInfo::exists(testutil::pythonPath()))
        QSKIP("no /usr/bin/python3");
    FieldList f;
    // Takes every type but leaves out the nullable field, and with it the hidden null column. No
    // null handling is asked of the other reader here.
    for (const FieldDef &d : everyType())
        if (!d.nullable)
            f.push_back(d);
    const QString p = LocalTable::create(path(QStringLiteral("ours")), f);
    {
        LocalTable t(p, LocalTable::Mode::Exclusive);
        t.appendBlank();
        t.replace(u"NAME", QStringLiteral("가나다라마"));
        t.replace(u"법인코드", QStringLiteral("002"));
        t.replace(u"거래처상호", QStringLiteral("푸실"));
        t.replace(u"AMT", -1234.56);
        t.replace(u"RATE", 2.5);
        t.replace(u"DAY", QDate(2024, 2, 29));
        t.replace(u"OK", true);
        t.replace(u"NOTE", longMemo());
        t.replace(u"CNT", 123456);
        t.replace(u"PRICE", 99.5);
        t.replace(u"STAMP", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
        t.replace(u"RATIO", -0.5);
        t.appendBlank();
        t.replace(u"NAME", QStringLiteral("지움"));
        // The other reader must still list this row and report the mark; the checks at the end
        // rely on both rows being there.
        t.deleteRecord();
    }
    const QJsonObject got = pythonRead(p);
    const QJsonArray rows = got.value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), 2);
    const QJsonObject r = rows[0].toObject();
    QCOMPARE(r.value(QLatin1String("name")).toString().trimmed(), QStringLiteral("가나다라마"));
    QCOMPARE(r.value(QStringLiteral("법인코드")).toString(), QStringLiteral("002"));
    QCOMPARE(r.value(QStringLiteral("거래처상호")).toString().trimmed(), QStringLiteral("푸실"));
    QCOMPARE(r.value(QLatin1String("amt")).toDouble(), -1234.56);
    QCOMPARE(r.value(QLatin1String("rate")).toDouble(), 2.5);
    // The script gives dates with dots and date-times in ISO form; these texts have to stay in
    // step with it.
    QCOMPARE(r.value(QLatin1String("day")).toString(), QStringLiteral("2024.02.29"));
    QCOMPARE(r.value(QLatin1String("ok")).toBool(), true);
    QCOMPARE(r.value(QLatin1String("note")).toString(), longMemo());
    QCOMPARE(r.value(QLatin1String("cnt")).toInt(), 123456);
    QCOMPARE(r.value(QLatin1String("price")).toDouble(), 99.5);
    QCOMPARE(r.value(QLatin1String("stamp")).toString(), QStringLiteral("2023-12-31T23:59:59"));
    QCOMPARE(r.value(QLatin1String("ratio")).toDouble(), -0.5);
    QCOMPARE(r.value(QLatin1String("_deleted")).toBool(), false);
    QCOMPARE(rows[1].toObject().value(QLatin1String("_deleted")).toBool(), true);
    QCOMPARE(rows[1].toObject().value(QLatin1String("name")).toString().trimmed(), QStringLiteral("지움"));
}

// Inputs the fuzzer found: each must give an error, never a crash.
void TstDbf::fuzzFindings()
{
    const QDir dir(QStringLiteral(TAVO_SOURCE_DIR "/tests/engine/dbf/fuzz"));
    const QStringList files = dir.entryList({QStringLiteral("*.dbf")}, QDir::Files);
    for (const QString &f : files) {
        const QString p = path(f);
        QVERIFY(QFile::copy(dir.filePath(f), p));
        // QFile::copy() takes the permissions along, and the source tree may be read-only. The
        // copy has to be writable for the table to be opened for changes.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        try {
            // Opens and reads every field of every visible row. An EngineError is caught and the
            // next file follows; an exception of another kind would fail the test.
            LocalTable t(p);
            t.scan([](Cursor &c) {
                for (int i = 0; i < c.fieldCount(); ++i)
                    c.value(i);
            });
        } catch (const EngineError &) {
        }
    }
}

void TstDbf::dbftoolDumpAndCheck()
{
    const QString tool = QStringLiteral(TAVO_BINARY_DIR "/tools/dbftool/dbftool");
    if (!QFileInfo::exists(tool))
        QSKIP("dbftool not built");
    const QString p = makeSample(QStringLiteral("tool"));
    QProcess dump;
    dump.start(tool, {QStringLiteral("dump"), p});
    QVERIFY(dump.waitForFinished(30000));
    QCOMPARE(dump.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("version\t0x30\tdBase with backlink and .FPT memo")));
    QVERIFY(lines.contains(QStringLiteral("code page\t0x79\tCP949")));
    QVERIFY(lines.contains(QStringLiteral("records\t3")));
    QVERIFY(lines.contains(QStringLiteral("field\t2\t법인코드\tC\t3\t0")));
    // value(0) gives an empty text when no line matches, so the check below fails with a message
    // instead of reading past the list.
    const QString rec1 = lines.filter(QRegularExpression(QStringLiteral("^1\t"))).value(0);
    // A dumped row is split by tabs: record number, delete mark (a blank or a star), then the
    // fields. Numbers show their declared decimals, so 1234.5 appears as 1234.50.
    QVERIFY2(rec1.startsWith(QStringLiteral("1\t \t가나다라마\t001\t곰달 \t1234.50\t-0.125\t2024.03.07\tT\t출하 0 ")), qPrintable(rec1));
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^2\t\\*\tDEL"))).size() == 1);

    QProcess check;
    check.start(tool, {QStringLiteral("check"), p});
    QVERIFY(check.waitForFinished(30000));
    QCOMPARE(check.exitCode(), 0);
    QByteArray raw = readAll(p);
    // The record count in the header now says 99 while the file holds three records. Nothing else
    // is changed.
    qToLittleEndian<quint32>(99, raw.data() + 4);
    QVERIFY(writeAll(p, raw));
    // The process object can be started again because its first run has finished. This time it
    // must end with 1 and name the false count on standard error.
    check.start(tool, {QStringLiteral("check"), p});
    QVERIFY(check.waitForFinished(30000));
    QCOMPARE(check.exitCode(), 1);
    QVERIFY(QString::fromUtf8(check.readAllStandardError()).contains(QStringLiteral("레코드 수 99")));
}

QTEST_GUILESS_MAIN(TstDbf)
#include "tst_dbf.moc"
