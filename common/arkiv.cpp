/*
 * Packs the files of one folder into a zip and unpacks a zip into a folder, both through libzip.
 * zipfiles and unzipfiles resolve the station paths, fetch the key and call packFolder or
 * unpackArchive; these two show nothing themselves and give back an ArchiveResult, which reported
 * turns into a message box and a plain number. Unpacking makes three passes whose order matters:
 * unsafeEntry judges the entries, their contents go to a scratch folder, then the files move into
 * place. Error texts are copied before the libzip handle that owns them is released.
 */
#include "common/arkiv.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/settings.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace st {

namespace {

ArchiveResult failed(const QString &why)
{
    return {-1, why};
}

// The text belongs to za; the QString is a copy, so it may be used after za is discarded. Call
// this before zip_discard.
QString zipError(zip_t *za)
{
    return QString::fromUtf8(zip_strerror(za));
}

// Why an entry may not be unpacked into the target, or empty when it may.
QString unsafeEntry(zip_t *za, zip_uint64_t i, const QString &name, const QString &target)
{
    if (name.isEmpty())
        return QStringLiteral("이름 없는 항목");
    // Tested on the raw name, because the split below drops empty parts and would turn "/etc/x"
    // into the harmless looking "etc/x". The pattern catches drive names such as "C:x", with or
    // without a slash after the colon.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(name).hasMatch())
        return QStringLiteral("절대 경로");
    // Both slashes separate, so "a\..\b" is seen as three parts and refused on every platform.
    // Whole parts are compared: a file named "a..b" passes.
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("상위 폴더(..)");
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits of the attributes hold the file mode. A link with
    // mode 0120777 is stored as 0xA1FF0000; shifted and masked with S_IFMT it gives S_IFLNK. Type
    // 0 means the archive recorded no file type, and such an entry is accepted as an ordinary one.
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type == S_IFLNK)
            return QStringLiteral("링크");
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return QStringLiteral("일반 파일이 아닌 항목");
    }
    // A link already in the target would lead the entry out of it.
    QString path = target;
    for (const QString &p : parts) {
        if (p == QLatin1String("."))
            continue;
        path += QLatin1Char('/') + p;
        const QFileInfo fi(path);
        // Must come before the exists() test: exists() follows links, so a link to a missing file
        // would count as absent and end the loop unnoticed.
        if (fi.isSymLink())
            return QStringLiteral("폴더 안의 링크 %1 을(를) 지나는 경로").arg(path);
        // Below a missing part there can be nothing on disk yet, so the remaining parts need no
        // look.
        if (!fi.exists())
            break;
    }
    return {};
}

// Gives the name as UTF-8, whatever encoding libzip guesses for it. A name that cannot be read
// becomes empty, which unsafeEntry refuses. Both passes of unpackArchive take names from here, so
// the name that was checked is the one that is unpacked.
QString entryName(zip_t *za, zip_uint64_t i)
{
    const char *n = zip_get_name(za, i, ZIP_FL_ENC_GUESS);
    return n ? QString::fromUtf8(n) : QString();
}

// Reduces a name to clean parts joined by "/": "a\./b//c.txt" becomes "a/b/c.txt", and "./"
// becomes empty. It does not resolve "..", so it relies on unsafeEntry having refused such names
// before.
QString normalizedEntry(const QString &name)
{
    QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(QLatin1Char('/'));
}

bool isFolderEntry(const QString &name)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// A station path ("SODBF", "G:\x.zip") as a real one.
QString realPath(const QString &path)
{
    // The station maps the path by its own rules; without a running station only the backslashes
    // are turned.
    if (Station *s = Station::current())
        return s->path(path);
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

ArchiveResult packFolder(const QString &zipPath, const QString &sourceDir, const eng::Secret &key)
{
    const QDir source(sourceDir);
    if (!source.exists())
        return failed(QStringLiteral("폴더 %1 이(가) 없습니다").arg(sourceDir));
    // Checked before the archive is opened, so a configured key never ends in an unencrypted
    // archive.
    if (!key.isEmpty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        return failed(QStringLiteral("압축 라이브러리가 AES-256 암호화를 지원하지 않아 %1 을(를) 만들지 않았습니다").arg(zipPath));
    // Regular files only: no folders, no links (a link could bring in a
    // file from anywhere), and not the archive itself.
    const QString archive = QFileInfo(zipPath).absoluteFilePath();
    QStringList files;
    for (const QFileInfo &fi : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (fi.absoluteFilePath() != archive)
            files << fi.fileName();

    int err = 0;
    // ZIP_TRUNCATE ignores the old contents, but libzip touches the disk only in zip_close. Until
    // then zip_discard drops the work and an older archive of that name stays as it is.
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return failed(QStringLiteral("압축 파일 %1 을(를) 만들 수 없습니다: %2").arg(zipPath, why));
    }
    const QByteArray password = key.reveal().toUtf8();
    for (const QString &name : files) {
        // The source only refers to the file; libzip reads the contents during zip_close. The
        // files must therefore stay in place until then, and a read error can still show up there.
        zip_source_t *src = zip_source_file(za, QFile::encodeName(source.filePath(name)).constData(), 0, -1);
        const zip_int64_t idx = src ? zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0 || (!key.isEmpty() && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_256, password.constData()) < 0)) {
            const QString why = zipError(za);
            // zip_file_add takes over the source when it succeeds, and za then frees it. Only a
            // source that was not taken is freed here; freeing it after a failed
            // zip_file_set_encryption would free it twice.
            if (src && idx < 0)
                zip_source_free(src);
            zip_discard(za);
            return failed(QStringLiteral("%1 을(를) 압축할 수 없습니다: %2").arg(source.filePath(name), why));
        }
    }
    // On success zip_close also frees za; on failure za stays valid, so its error can be read and
    // it must be discarded.
    if (zip_close(za) < 0) {
        const QString why = zipError(za);
        zip_discard(za);
        return failed(QStringLiteral("압축 파일 %1 을(를) 쓸 수 없습니다: %2").arg(zipPath, why));
    }
    qInfo("arkiv: %s: %d files, %s", qPrintable(zipPath), int(files.size()),
          key.isEmpty() ? "plain archive (no archive key configured)" : "encrypted (AES-256) with the archive key");
    return {int(files.size()), {}};
}

ArchiveResult unpackArchive(const QString &zipPath, const QString &targetDir, const eng::Secret &key)
{
    int err = 0;
    // ZIP_CHECKCONS adds consistency checks on opening, so an archive whose directory contradicts
    // itself fails here, before any entry is looked at.
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return failed(QStringLiteral("압축 파일 %1 을(를) 열 수 없습니다: %2").arg(zipPath, why));
    }
    // Frees the handle on every return below. Discarding is enough, since the archive is only read
    // and has no changes to save.
    struct Closer {
        zip_t *za;
        ~Closer() { zip_discard(za); }
    } closer{za};
    // The password is used for encrypted entries only, so a plain archive still unpacks when a key
    // is configured.
    if (!key.isEmpty())
        zip_set_default_password(za, key.reveal().toUtf8().constData());

    if (!QDir().mkpath(targetDir))
        return failed(QStringLiteral("폴더 %1 을(를) 만들 수 없습니다").arg(targetDir));
    // Needs the folder to exist, as canonicalFilePath gives an empty string for a missing one.
    // Links in the target path itself are resolved here, so unsafeEntry has to look only at the
    // parts below it.
    const QString target = QFileInfo(targetDir).canonicalFilePath();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    // Every entry is checked before anything is written.
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(za, zip_uint64_t(i));
        const QString why = unsafeEntry(za, zip_uint64_t(i), name, target);
        if (!why.isEmpty())
            return failed(QStringLiteral("압축 파일 %1 의 항목 \"%2\" 은(는) 풀 폴더 밖에 쓰게 됩니다 (%3). 아무것도 풀지 않았습니다.")
                              .arg(zipPath, name, why));
    }

    // Into a scratch folder inside the target first.
    QTemporaryDir scratch(target + QStringLiteral("/.arkiv-XXXXXX"));
    if (!scratch.isValid())
        return failed(QStringLiteral("폴더 %1 에 풀 자리를 만들 수 없습니다").arg(target));
    QStringList files, folders;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString raw = entryName(za, zip_uint64_t(i));
        const QString name = normalizedEntry(raw);
        if (name.isEmpty())
            continue;
        // Asked of the raw name, because normalizedEntry drops the trailing slash that marks a
        // folder.
        if (isFolderEntry(raw)) {
            folders << name;
            continue;
        }
        const QString out = scratch.filePath(name);
        // An archive may hold "a/b.txt" without an entry for "a", so the parent is made for each
        // file.
        QDir().mkpath(QFileInfo(out).absolutePath());
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf)
            return failed(QStringLiteral("압축 파일 %1 의 항목 \"%2\" 을(를) 읽을 수 없습니다: %3").arg(zipPath, raw, zipError(za)));
        QFile f(out);
        bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        char buf[65536];
        zip_int64_t got = 0;
        // Ends with got 0 at the end of the entry, got below 0 on a read error, or ok false when
        // the file could not be opened or took fewer bytes than given.
        while (ok && (got = zip_fread(zf, buf, sizeof buf)) > 0)
            ok = f.write(buf, got) == got;
        // Taken before zip_fclose, which frees the error of zf.
        const QString why = got < 0 ? QString::fromUtf8(zip_error_strerror(zip_file_get_error(zf))) : f.errorString();
        zip_fclose(zf);
        if (!ok || got < 0)
            return failed(QStringLiteral("압축 파일 %1 의 항목 \"%2\" 을(를) 풀 수 없습니다: %3").arg(zipPath, raw, why));
        f.close();
        files << name;
    }
    // Then into place (a name twice in the archive: its last copy).
    files.removeDuplicates();
    // Made from the folder entries so that empty folders appear too. They do not count in the
    // result.
    for (const QString &d : folders)
        QDir(target).mkpath(d);
    for (const QString &name : files) {
        const QString to = target + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::rename does not replace an existing file, so the old one has to go first.
        if (QFileInfo(to).isFile())
            QFile::remove(to);
        if (!QFile::rename(scratch.filePath(name), to))
            return failed(QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(to));
    }
    return {int(files.size()), {}};
}

// An empty key is a normal answer, which packFolder and unpackArchive take as "no encryption".
eng::Secret archiveKey()
{
    Station *s = Station::current();
    if (!s || !s->settings() || s->settings()->credentialsFile().isEmpty())
        return {};
    return eng::readCredential(s->settings()->credentialsFile(), QStringLiteral("archive"));
}

namespace {
int reported(const ArchiveResult &r)
{
    if (r.result < 0)
        ui::messagebox(r.message, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
    return r.result;
}
} // namespace

// Only a failed ArchiveResult becomes a message box. An exception from archiveKey is thrown before
// packing starts and passes on to the caller, as it does in unzipfiles.
int zipfiles(const QString &zipfilename, const QString &sourcedir)
{
    return reported(packFolder(realPath(zipfilename), realPath(sourcedir), archiveKey()));
}

int unzipfiles(const QString &zipfilename, const QString &targetdir)
{
    return reported(unpackArchive(realPath(zipfilename), realPath(targetdir), archiveKey()));
}

} // namespace st
