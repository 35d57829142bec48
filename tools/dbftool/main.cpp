// dbftool: a maintainer's look into a table file without the station.
//   dbftool dump FILE   header (version, code page, record count, fields) and
//                       every record with its deleted mark, tab-separated,
//                       texts decoded from CP949, as UTF-8
//   dbftool check FILE  reads every header field, record and memo; exit 0
//                       and "ok" for a sound file, exit 1 and what is wrong
//                       for a damaged one
// The file is read without taking any lock, so a table a station holds open
// can still be looked at; dump shows undecodable text as U+FFFD and says so.
// Anything that is not a regular file (a FIFO, a link to a device) is
// refused before it is read.
#include "engine/dates.h"
#include "engine/dbf_format.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "engine/numbers.h"

#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace eng;

namespace {

QString versionName(quint8 v)
{
    switch (v) {
    case 0x03: return QStringLiteral("dBase III, no memo");
    case 0x83: return QStringLiteral("dBase III with .DBT memo");
    case 0xF5: return QStringLiteral("dBase with .FPT memo");
    case 0x30: case 0x31: case 0x32: return QStringLiteral("dBase with backlink and .FPT memo");
    default: return QStringLiteral("unknown");
    }
}

QString cell(const Value &v, const dbf::FieldLayout &f)
{
    if (v.isNull())
        return QStringLiteral(".NULL.");
    switch (f.def.type) {
    case 'N': case 'F':
        return fixed(v.toNumber(), f.def.decimals);
    case 'D':
        return dateText(v.toDate());
    case 'T':
        return v.toDateTime().isValid() ? dateTimeText(v.toDateTime()) : QString();
    case 'L':
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: {
        QString s = v.isText() ? v.toText() : v.toDisplay();
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
        s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        return s;
    }
    }
}

struct Loaded {
    dbf::Header header;
    QByteArray data; // the records the header counts, from the first
    dbf::MemoFile memo;
};

// As a table open reads: the header, then exactly the records it counts, so
// a table another station appends to meanwhile reads as it was.
void load(const QString &path, Loaded &out)
{
    const int fd = fileio::openRegular(path, O_RDONLY);
    if (fd < 0)
        throw EngineError(ErrFileNotFound, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    out.header = dbf::readHeader(fd, path);
    const dbf::Header &h = out.header;
    out.data = QByteArray(qsizetype(h.recordCount) * h.recordLength, Qt::Uninitialized);
    fileio::readAt(fd, out.data.data(), out.data.size(), h.headerLength, path);
    if (h.memo != dbf::MemoKind::None) {
        const QString mp = dbf::memoPathFor(path, h.memo);
        if (!QFileInfo::exists(mp))
            throw EngineError(ErrMemoFile, QStringLiteral("메모 파일 %1 이(가) 없습니다").arg(mp));
        out.memo.open(mp, h.memo, false);
    }
}

int usage()
{
    std::fprintf(stderr, "usage: dbftool dump FILE\n       dbftool check FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    const QString cmd = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    if (cmd != QLatin1String("dump") && cmd != QLatin1String("check"))
        return usage();
    const bool check = cmd == QLatin1String("check");
    try {
        Loaded t;
        load(path, t);
        const dbf::Header &h = t.header;
        if (!check) {
            out << "file\t" << path << '\n';
            out << "version\t0x" << QString::number(h.version, 16).rightJustified(2, QLatin1Char('0')) << '\t' << versionName(h.version) << '\n';
            out << "code page\t0x" << QString::number(h.codePage, 16).rightJustified(2, QLatin1Char('0'))
                << ((h.codePage == dbf::kCodePageCp949 || h.codePage == dbf::kCodePageCp949Alt) ? "\tCP949" : "") << '\n';
            out << "records\t" << h.recordCount << '\n';
            out << "header length\t" << h.headerLength << "\trecord length\t" << h.recordLength << '\n';
            if (t.memo.isOpen())
                out << "memo\t" << t.memo.path() << "\tblock size\t" << t.memo.blockSize() << '\n';
            out << "fields\t" << h.fields.size() << (h.nullFlagsOffset >= 0 ? "\t(+ _NullFlags)" : "") << '\n';
            for (int i = 0; i < h.fields.size(); ++i) {
                const auto &f = h.fields[i];
                out << "field\t" << (i + 1) << '\t' << f.def.name << '\t' << QChar::fromLatin1(f.def.type) << '\t' << f.def.width << '\t'
                    << f.def.decimals << (f.def.nullable ? "\tnull" : "") << '\n';
            }
            out << "recno\tdeleted";
            for (const auto &f : h.fields)
                out << '\t' << f.def.name;
            out << '\n';
        }
        bool bad = false;
        dbf::DecodeOptions opt;
        opt.strictText = check;
        opt.badText = &bad;
        for (quint32 r = 0; r < h.recordCount; ++r) {
            const char *rec = t.data.constData() + qint64(r) * h.recordLength;
            if (check && rec[0] != ' ' && rec[0] != '*')
                throw EngineError(ErrNotATable, QStringLiteral("%1: 레코드 %2 의 삭제 표시가 잘못되었습니다 (0x%3)")
                                                    .arg(path).arg(r + 1).arg(quint8(rec[0]), 2, 16, QLatin1Char('0')));
            if (!check)
                out << (r + 1) << '\t' << (rec[0] == '*' ? "*" : " ");
            for (const auto &f : h.fields) {
                const Value v = dbf::decodeField(h, f, rec, &t.memo, opt, int(r) + 1, path);
                if (!check)
                    out << '\t' << cell(v, f);
            }
            if (!check)
                out << '\n';
        }
        if (check) {
            out << "ok\t" << path << '\t' << h.recordCount << " records\n";
        } else if (bad) {
            out.flush();
            err << "dbftool: " << path << ": some texts are not valid CP949 (shown as U+FFFD)\n";
        }
        return 0;
    } catch (const EngineError &e) {
        out.flush();
        err << "dbftool: " << e.message() << '\n';
        return 1;
    }
}
