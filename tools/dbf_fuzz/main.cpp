// Fuzzes the table reader: header checks, every field decoder and the memo
// files. Input layout: byte 0 says whether a memo part follows (bit 0);
// bytes 1-2 (little-endian) are the length of the table part; the table part
// follows and the memo part is the rest. Both are written to files (the memo
// part as .fpt and .dbt) and opened as a table, then every value is read.
// An EngineError is the expected outcome for damaged input; anything else
// (a crash, a sanitizer report, another exception) is a finding.
#include "engine/error.h"
#include "engine/local_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

using namespace eng;

namespace {

QString workDir()
{
    static const QString dir = [] {
        const QString d = QStringLiteral("/dev/shm/tavo-fuzz-%1").arg(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool hasMemo = data[0] & 1;
    const size_t n = std::min<size_t>(size - 3, size_t(data[1]) | (size_t(data[2]) << 8));
    const QByteArray table(reinterpret_cast<const char *>(data + 3), qsizetype(n));
    const QByteArray memo(reinterpret_cast<const char *>(data + 3 + n), qsizetype(size - 3 - n));
    const QString base = workDir() + QStringLiteral("/t");
    put(base + QStringLiteral(".dbf"), table);
    QFile::remove(base + QStringLiteral(".fpt"));
    QFile::remove(base + QStringLiteral(".dbt"));
    if (hasMemo) {
        put(base + QStringLiteral(".fpt"), memo);
        put(base + QStringLiteral(".dbt"), memo);
    }
    try {
        LocalTable::Options opt;
        opt.readOnly = true;
        opt.strictText = (data[0] & 2) == 0;
        LocalTable t(base + QStringLiteral(".dbf"), LocalTable::Mode::Shared, opt);
        Cursor::setDeletedHidden((data[0] & 4) == 0);
        t.scan([](Cursor &c) {
            for (int i = 0; i < c.fieldCount(); ++i)
                c.value(i);
        });
        t.goBottom();
        t.skip(-1);
    } catch (const EngineError &) {
    }
    return 0;
}
