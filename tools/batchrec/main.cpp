// tavo-batchrec: the batch-record run of one plant and day, without the
// print-condition pop-up, the editor, the questions or LPT1: it writes
// RE<yymmdd>.TXT and its PDF and keeps the totals, as the status station's
// run does.
//
//   tavo-batchrec compute FOLDER --plant 1|2 --day yyyy.mm.dd [--seed N] [--date-total]
//
// Exit 0 when the run reached its end, 1 when it stopped (the message on
// stderr), 2 for bad arguments.
#include "batchrec/batch_run.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: tavo-batchrec compute FOLDER --plant 1|2 --day yyyy.mm.dd [--seed N] [--date-total]\n");
    return 2;
}

class ToolHost : public st::batchrec::RunHost {
public:
    explicit ToolHost(bool dateTotal) : m_dateTotal(dateTotal) {}
    void printConditions(eng::Cursor &) override {}
    bool dateTotal() override { return m_dateTotal; }
    void stopped(const st::batchrec::Stop &s) override
    {
        QTextStream(stderr) << "tavo-batchrec:" << s.line1 << "\n" << s.line2 << "\n";
    }
    void review(const QString &) override {}
    bool print() override { return false; }
    void notice(const QString &text) override { QTextStream(stderr) << "tavo-batchrec: " << text << "\n"; }

private:
    bool m_dateTotal;
};

} // namespace

int main(int argc, char **argv)
{
    // A tool never shows a window; the PDF needs the fonts of a GUI
    // application all the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 2 || a[0] != QLatin1String("compute"))
        return usage();
    const QString folder = QFileInfo(a[1]).absoluteFilePath();
    int plant = 0;
    QString day;
    std::optional<quint64> seed;
    bool dateTotal = false;
    for (int i = 2; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--plant") && i + 1 < a.size()) {
            const QString p = a[++i];
            plant = p == QLatin1String("1") ? 1 : p == QLatin1String("2") ? 2 : 0;
            if (!plant)
                return usage();
        } else if (a[i] == QLatin1String("--day") && i + 1 < a.size()) {
            day = a[++i];
            const QDate d = eng::parseDateText(day);
            if (!d.isValid() || eng::dateText(d) != day) {
                std::fprintf(stderr, "tavo-batchrec: --day wants yyyy.mm.dd\n");
                return 2;
            }
        } else if (a[i] == QLatin1String("--seed") && i + 1 < a.size()) {
            bool ok = false;
            seed = a[++i].toULongLong(&ok);
            if (!ok)
                return usage();
        } else if (a[i] == QLatin1String("--date-total")) {
            dateTotal = true;
        } else {
            return usage();
        }
    }
    if (!plant || day.isEmpty())
        return usage();
    if (!QFileInfo(folder).isDir()) {
        QTextStream(stderr) << "tavo-batchrec: " << folder << " 은(는) 프로그램 폴더가 아닙니다\n";
        return 2;
    }
    try {
        eng::Cursor::setDeletedHidden(true);
        st::Station station(st::StationKind::Status, folder);
        station.setSettings(std::make_unique<eng::Settings>(
            eng::Settings::load(QDir(folder).filePath(QStringLiteral("stations.ini")), folder)));
        station.g().HOGI = QString::number(plant);
        station.g().start_date = day;
        ToolHost host(dateTotal);
        const st::batchrec::RunOutcome r = st::batchrec::runBatchRecord(station, host, {seed});
        if (!r.complete())
            return 1;
        QTextStream(stdout) << r.printout << ": " << r.deliveries << " deliveries, " << r.batches << " batches, seed "
                            << r.seed << "\n";
        return 0;
    } catch (const eng::EngineError &e) {
        QTextStream(stderr) << "tavo-batchrec: " << e.message() << "\n";
        return 1;
    }
}
