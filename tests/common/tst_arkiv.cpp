// The archive utilities of arkiv on real zip files (libzip): zipfiles
// packs the files of a folder and nothing else; unzipfiles refuses an
// archive with an entry that would land outside its folder ("..", an
// absolute path, a drive, a link, a path through a link in the folder)
// and writes nothing then; a damaged archive changes nothing; encryption
// only with the archive key of the credentials file.
#include "common/arkiv.h"
#include "data/station.h"
#include "engine/settings.h"
#include "support/responder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

using namespace st;

namespace {

// Parent folders are made first, so tests can name a deep path at once. The result is true when
// the file opened and took the full byte count; a failed mkpath shows up as a failed open.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry below a folder (files, folders, links), relative, sorted.
QStringList tree(const QString &dir)
{
    QStringList out;
    // Hidden and System bring dot files and broken links into the list, so leftovers of an unpack
    // show up. Without FollowSymlinks a link is listed but not entered: the contents of its target
    // do not appear here.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order. Sorting by code unit puts capitals before small letters, so
    // the expected lists have "ETC.DBF" before "a.txt".
    out.sort();
    return out;
}

// An archive that cannot be opened gives one marker entry instead of an empty list, so a
// comparison fails with a readable reason.
QStringList entries(const QString &zipPath)
{
    QStringList out;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, nullptr);
    if (!za)
        return {QStringLiteral("<cannot open>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        out << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    zip_discard(za);
    out.sort();
    return out;
}

// An archive made by hand: entries of (name, content); a content starting
// with "->" makes the entry a symbolic link to the rest.
void makeArchive(const QString &zipPath, const QList<QPair<QString, QByteArray>> &items)
{
    // ZIP_TRUNCATE drops the content of an archive already at this path. A QVERIFY that fails in
    // here leaves this helper, not the calling test, which runs on already marked as failed.
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    QVERIFY(za);
    for (const auto &[name, content] : items) {
        // "->/etc/passwd" becomes a link entry whose data is "/etc/passwd": a zip stores the
        // target of a link as the entry's content.
        const bool link = content.startsWith("->");
        const QByteArray data = link ? content.mid(2) : content;
        // libzip reads the buffer when the archive is closed, after data has gone out of scope, so
        // it needs a copy of its own. The final 1 in zip_source_buffer hands that copy over to be
        // released with free(), hence malloc. The extra byte keeps the request above zero for
        // empty content such as that of "print/".
        char *copy = static_cast<char *>(malloc(size_t(data.size() + 1)));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1);
        const zip_int64_t idx = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(idx >= 0);
        // The upper 16 bits of the external attributes hold the Unix mode, and ZIP_OPSYS_UNIX
        // tells the reader to take them so. Without both the entry would be an ordinary file.
        if (link)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    // The entries are compressed and written here; until then the archive is only a plan in
    // memory.
    QVERIFY(zip_close(za) == 0);
}

} // namespace

class TstArkiv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void packsFilesOnly();
    void roundTrip();
    void refusesEntriesOutside_data();
    void refusesEntriesOutside();
    void damagedArchiveChangesNothing();
    void encryptedOnlyWithTheArchiveKey();
    void stationProceduresAndTheirMessages();

private:
    // Replacing the pointer deletes the previous folder with its content, so tests share no files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &rel) const { return m_dir->filePath(rel); }
};

// Qt Test calls this before each test function and again before each data row, so the rows of
// refusesEntriesOutside also start from an empty folder.
void TstArkiv::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstArkiv::packsFilesOnly()
{
    QVERIFY(writeFile(path(QStringLiteral("src/a.txt")), "alpha"));
    QVERIFY(writeFile(path(QStringLiteral("src/ETC.DBF")), QByteArray(100, '\x03')));
    QVERIFY(writeFile(path(QStringLiteral("src/sub/c.txt")), "in a subfolder"));
    QVERIFY(writeFile(path(QStringLiteral("secret.txt")), "outside"));
    // The link leads to a file that really exists. A packer that followed links would pack it and
    // count 3 instead of 2.
    QVERIFY(QFile::link(path(QStringLiteral("secret.txt")), path(QStringLiteral("src/link.txt"))));
    const ArchiveResult r = packFolder(path(QStringLiteral("day.zip")), path(QStringLiteral("src")), {});
    // On success the result is the number of files packed: a.txt and ETC.DBF. The file in sub and
    // the link do not count.
    QCOMPARE(r.result, 2);
    QVERIFY(r.message.isEmpty());
    QCOMPARE(entries(path(QStringLiteral("day.zip"))), (QStringList{QStringLiteral("ETC.DBF"), QStringLiteral("a.txt")}));
    // An archive inside its own source folder does not pack itself; the old
    // one is replaced, not updated.
    QVERIFY(writeFile(path(QStringLiteral("src/old.txt")), "x"));
    // Three files: a.txt, ETC.DBF and old.txt. self.zip does not exist yet when this call starts.
    QCOMPARE(packFolder(path(QStringLiteral("src/self.zip")), path(QStringLiteral("src")), {}).result, 3);
    QVERIFY(QFile::remove(path(QStringLiteral("src/old.txt"))));
    // Now self.zip lies in the source folder. Packing itself would give 3, and updating the old
    // archive would keep old.txt in the entries; a result of 2 with the two names below rules out
    // both.
    QCOMPARE(packFolder(path(QStringLiteral("src/self.zip")), path(QStringLiteral("src")), {}).result, 2);
    QCOMPARE(entries(path(QStringLiteral("src/self.zip"))), (QStringList{QStringLiteral("ETC.DBF"), QStringLiteral("a.txt")}));
    // A missing folder is said so.
    QCOMPARE(packFolder(path(QStringLiteral("x.zip")), path(QStringLiteral("none")), {}).result, -1);
}

void TstArkiv::roundTrip()
{
    // The text has 14 bytes; the length 15 takes in the closing NUL as well. Content with a zero
    // byte must come through whole, so the comparison after unpacking uses the same length.
    makeArchive(path(QStringLiteral("in.zip")), {{QStringLiteral("ETC.DBF"), QByteArray("\x03\x7f table bytes", 15)},
                                                 {QStringLiteral("print/"), QByteArray()},
                                                 {QStringLiteral("print/song10.frx"), "layout"},
                                                 {QStringLiteral("./TDBF/SEO.DBF"), "seo"}});
    // A file of the same name is already there, to show that unpacking replaces it.
    QVERIFY(writeFile(path(QStringLiteral("out/ETC.DBF")), "old"));
    const ArchiveResult r = unpackArchive(path(QStringLiteral("in.zip")), path(QStringLiteral("out")), {});
    // Four entries but three files: the folder entry "print/" is not counted.
    QCOMPARE(r.result, 3);
    QCOMPARE(readFile(path(QStringLiteral("out/ETC.DBF"))), QByteArray("\x03\x7f table bytes", 15));
    QCOMPARE(readFile(path(QStringLiteral("out/print/song10.frx"))), QByteArray("layout"));
    QCOMPARE(readFile(path(QStringLiteral("out/TDBF/SEO.DBF"))), QByteArray("seo"));
    // No scratch folder is left.
    QCOMPARE(tree(path(QStringLiteral("out"))),
             (QStringList{QStringLiteral("ETC.DBF"), QStringLiteral("TDBF"), QStringLiteral("TDBF/SEO.DBF"),
                          QStringLiteral("print"), QStringLiteral("print/song10.frx")}));
    // A target that does not exist yet is made.
    QCOMPARE(unpackArchive(path(QStringLiteral("in.zip")), path(QStringLiteral("new/deep")), {}).result, 3);
}

void TstArkiv::refusesEntriesOutside_data()
{
    // Each row gives the entry name and its content. The name is also the text expected in the
    // error message.
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("parent folder") << "../x" << QByteArray("escaped");
    // Going down one level and up two ends beside the target folder, so looking at the start of
    // the name is not enough.
    QTest::newRow("parent deeper down") << "sub/../../x" << QByteArray("escaped");
    // On Linux "..\x" is a valid plain file name. It must be refused all the same, because the
    // backslash counts as a separator.
    QTest::newRow("backslash parent") << "..\\x" << QByteArray("escaped");
    QTest::newRow("absolute path") << "/x" << QByteArray("escaped");
    QTest::newRow("drive letter") << "C:\\x" << QByteArray("escaped");
    // The name is harmless here; the kind of entry is the reason for the refusal.
    QTest::newRow("link entry") << "lnk" << QByteArray("->/etc/passwd");
    // The name has nothing suspicious either: "out" is a link that the test puts into the target,
    // and it leads to the folder elsewhere.
    QTest::newRow("through a link in the folder") << "out/x" << QByteArray("escaped");
}

void TstArkiv::refusesEntriesOutside()
{
    QFETCH(QString, bad);
    QFETCH(QByteArray, content);
    const QString target = path(QStringLiteral("target"));
    QVERIFY(writeFile(target + QStringLiteral("/keep.txt"), "kept"));
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), target + QStringLiteral("/out")));
    // Taken after the setup, so it holds keep.txt and the link out. The comparison after the call
    // then finds new entries, lost ones and scratch folders alike.
    const QStringList before = tree(target);
    // A good entry first: it is not written either.
    makeArchive(path(QStringLiteral("bad.zip")), {{QStringLiteral("good.txt"), "good"}, {bad, content}});
    const ArchiveResult r = unpackArchive(path(QStringLiteral("bad.zip")), target, {});
    QCOMPARE(r.result, -1);
    // The message quotes the name as it stands in the archive, backslashes included, not a cleaned
    // form of it.
    QVERIFY2(r.message.contains(QLatin1Char('"') + bad + QLatin1Char('"')), qPrintable(r.message));
    QCOMPARE(tree(target), before);
    // Catches a write through the link, which the tree of the target would not show, as links are
    // not entered.
    QCOMPARE(tree(path(QStringLiteral("elsewhere"))), QStringList());
    // Where "../x" and "sub/../../x" would land when resolved from the target; the next line
    // covers "/x".
    QVERIFY(!QFile::exists(path(QStringLiteral("x"))));
    QVERIFY(!QFile::exists(QStringLiteral("/x")));
}

void TstArkiv::damagedArchiveChangesNothing()
{
    // Varied digits, close to 100 KB, still take many kilobytes when compressed, so the damaged
    // stretch lies well inside the data of b.txt. A repeated byte would shrink to less than the
    // offset used below.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += QByteArray::number(i * 7919 % 100003);
    makeArchive(path(QStringLiteral("whole.zip")), {{QStringLiteral("a.txt"), "first"}, {QStringLiteral("b.txt"), big}});
    // The second entry's data damaged in the middle: its CRC fails.
    QByteArray bytes = readFile(path(QStringLiteral("whole.zip")));
    // The first "b.txt" in the file is the name in the entry's local header, with the data right
    // behind it; the central directory comes at the end. An offset of 200 passes the header, so
    // the archive still opens and the fault appears while reading.
    const int at = int(bytes.indexOf("b.txt")) + 200;
    for (int i = at; i < at + 64; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    QVERIFY(writeFile(path(QStringLiteral("damaged.zip")), bytes));
    QVERIFY(writeFile(path(QStringLiteral("t/a.txt")), "old"));
    // The first entry, a.txt, is intact. Since the old a.txt must survive, no file may be replaced
    // before the whole archive has been read.
    QCOMPARE(unpackArchive(path(QStringLiteral("damaged.zip")), path(QStringLiteral("t")), {}).result, -1);
    QCOMPARE(tree(path(QStringLiteral("t"))), QStringList{QStringLiteral("a.txt")});
    QCOMPARE(readFile(path(QStringLiteral("t/a.txt"))), QByteArray("old"));
    // Not a zip file at all.
    QVERIFY(writeFile(path(QStringLiteral("not.zip")), "plain text"));
    const ArchiveResult r = unpackArchive(path(QStringLiteral("not.zip")), path(QStringLiteral("t")), {});
    QCOMPARE(r.result, -1);
    QVERIFY(r.message.contains(QStringLiteral("not.zip")));
}

void TstArkiv::encryptedOnlyWithTheArchiveKey()
{
    // AES depends on how libzip was built; the second argument asks about encrypting, not
    // decrypting.
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        QSKIP("this libzip has no AES-256");
    QVERIFY(writeFile(path(QStringLiteral("src/a.txt")), "alpha"));
    // The key has a Korean letter, so it is not limited to ASCII. The same key serves for packing
    // and unpacking.
    const eng::Secret key(QStringLiteral("archive key 키"));
    QCOMPARE(packFolder(path(QStringLiteral("enc.zip")), path(QStringLiteral("src")), key).result, 1);
    QCOMPARE(packFolder(path(QStringLiteral("plain.zip")), path(QStringLiteral("src")), {}).result, 1);
    // The method is recorded in the entry's directory data, so it can be read without the key.
    auto method = [](const QString &zip) {
        zip_t *za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
        zip_stat_t st;
        zip_stat_index(za, 0, 0, &st);
        zip_discard(za);
        return int(st.encryption_method);
    };
    QCOMPARE(method(path(QStringLiteral("enc.zip"))), int(ZIP_EM_AES_256));
    QCOMPARE(method(path(QStringLiteral("plain.zip"))), int(ZIP_EM_NONE));
    // Without the key nothing comes out; with it the file does.
    QCOMPARE(unpackArchive(path(QStringLiteral("enc.zip")), path(QStringLiteral("t1")), {}).result, -1);
    // The list is empty whether t1 was made or not; both are accepted.
    QCOMPARE(tree(path(QStringLiteral("t1"))), QStringList());
    QCOMPARE(unpackArchive(path(QStringLiteral("enc.zip")), path(QStringLiteral("t2")), key).result, 1);
    QCOMPARE(readFile(path(QStringLiteral("t2/a.txt"))), QByteArray("alpha"));
}

void TstArkiv::stationProceduresAndTheirMessages()
{
    // A station whose credentials file holds an archive key.
    const QString folder = path(QStringLiteral("station"));
    QDir().mkpath(folder + QStringLiteral("/SODBF"));
    QVERIFY(writeFile(folder + QStringLiteral("/SODBF/a.dbf"), "a"));
    const QString cred = path(QStringLiteral("credentials"));
    QVERIFY(writeFile(cred, "password=server secret\narchive=the archive key\n"));
    // Must come before the key is read: a credentials file open to others makes archiveKey()
    // throw, as the end of this test shows.
    QFile::setPermissions(cred, QFile::ReadOwner | QFile::WriteOwner);
    Station s(StationKind::Shipping, folder);
    // archiveKey(), zipfiles and unzipfiles get no station as an argument, so the station and its
    // settings have to be in place before the first of these calls.
    s.setSettings(std::make_unique<eng::Settings>(eng::Settings::parse(QStringLiteral("credentials = %1\n").arg(cred), folder)));
    QCOMPARE(archiveKey().reveal(), QStringLiteral("the archive key"));
    // Has to be set before the call that logs. It is also a check: the test fails if the message
    // does not come.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("encrypted \\(AES-256\\) with the archive key")));
    // The backslash paths are relative to the station folder. The archive goes into the folder
    // being packed and is not counted.
    QCOMPARE(zipfiles(QStringLiteral("SODBF\\day.zip"), QStringLiteral("SODBF")), 1);
    QCOMPARE(unzipfiles(QStringLiteral("SODBF\\day.zip"), QStringLiteral("TEMP\\back")), 1);
    QCOMPARE(readFile(folder + QStringLiteral("/TEMP/back/a.dbf")), QByteArray("a"));

    // No archive key: a plain archive, and the log says so.
    QVERIFY(writeFile(cred, "password=server secret\n"));
    QVERIFY(archiveKey().isEmpty());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("plain archive")));
    // Two files now: a.dbf and the day.zip that the first call left in SODBF.
    QCOMPARE(zipfiles(QStringLiteral("TEMP\\plain.zip"), QStringLiteral("SODBF")), 2);

    // A failure is a message box naming the entry, and -1.
    makeArchive(folder + QStringLiteral("/TEMP/bad.zip"), {{QStringLiteral("../x"), "x"}});
    tst::MessageBoxResponder boxes;
    // The answer must be prepared first, because unzipfiles does not return until its message box
    // is closed.
    boxes.expectContaining(QStringLiteral("\"../x\""), QStringLiteral("확인"), ui::ID::OK);
    QCOMPARE(unzipfiles(QStringLiteral("TEMP\\bad.zip"), QStringLiteral("TEMP\\out")), -1);
    QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
    // A credentials file others can read is refused, as for the server.
    QFile::setPermissions(cred, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // The file has no archive line by now and still throws: permissions come before content. An
    // empty key instead would lead to a plain archive without an error.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, archiveKey());
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TstArkiv)
#include "tst_arkiv.moc"
