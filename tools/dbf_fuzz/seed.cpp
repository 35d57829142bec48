// Writes a seed corpus for dbf_fuzz from real tables: seed OUTDIR TABLE...
// Each table (and its memo file, when there is one) becomes one input in the
// fuzzer's layout.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    for (int i = 2; i < argc; ++i) {
        const QString p = QString::fromLocal8Bit(argv[i]);
        QFile t(p);
        if (!t.open(QIODevice::ReadOnly))
            continue;
        const QByteArray table = t.readAll().left(65535);
        QByteArray memo;
        const QFileInfo fi(p);
        for (const char *ext : {"fpt", "FPT", "dbt", "DBT"}) {
            QFile m(fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.') + QLatin1String(ext));
            if (m.open(QIODevice::ReadOnly)) {
                memo = m.readAll().left(8192);
                break;
            }
        }
        QByteArray in;
        in.append(char(memo.isEmpty() ? 0 : 1));
        in.append(char(table.size() & 0xFF));
        in.append(char((table.size() >> 8) & 0xFF));
        in.append(table);
        in.append(memo);
        QFile o(out + QStringLiteral("/seed%1").arg(i));
        if (o.open(QIODevice::WriteOnly))
            o.write(in);
    }
    return 0;
}
