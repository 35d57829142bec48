/*
 * Turns the first 60 bytes of a plant's configuration file into a share's drive and folder:
 * readShareConfig finds and reads the file, and parseShareConfig cuts the bytes up without
 * touching the disk.
 */
#include "batchrec/config_su.h"

#include "engine/cp949.h"
#include "engine/paths.h"

#include <QFile>
#include <QFileInfo>

namespace st::batchrec {

ShareConfig parseShareConfig(const QByteArray &all)
{
    const QByteArray b = all.left(60);
    ShareConfig c;
    c.found = true;
    // With fewer than 37 bytes there is no b[36] to read, so short input counts as blank.
    const char letter = b.size() >= 37 ? b[36] : ' ';
    c.drive = letter == ' ' || letter == '\0' ? QStringLiteral("I:") : QString(QChar::fromLatin1(letter)) + QLatin1Char(':');
    // The field is cut before decoding because its width is counted in bytes, and a Korean
    // character takes two of them.
    const QString folder = eng::cp949::decode(eng::cp949::trimBlanks(eng::cp949::substr(b, 40, 20))).trimmed();
    c.folder = folder.isEmpty() ? QString() : folder + QLatin1Char('\\');
    return c;
}

ShareConfig readShareConfig(const QString &programFolder, int plant)
{
    const QString path = eng::resolvePath(programFolder, QStringLiteral("config.su%1").arg(plant));
    QFile f(path);
    // Only a regular file: a FIFO or device of that name would hang the read.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return ShareConfig{false, QStringLiteral("I:"), QString()};
    return parseShareConfig(f.read(60));
}

} // namespace st::batchrec
