// tavo-demo: makes a demo program folder with sample data.
//
//   tavo-demo make FOLDER [--date yyyy.mm.dd] [--empty-day] [--history DAYS] [--force]
//              --history DAYS also fills the DAYS days before the work day
//   tavo-demo serial FOLDER BLOCK DEVICE [--not-in-use]
//              points COM<BLOCK> of the folder's stations.ini at DEVICE and
//              (unless --not-in-use) marks serial block BLOCK of config.chu in use
#include "demo/demo_folder.h"
#include "engine/dates.h"
#include "engine/error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// The exit code goes back through main to the shell: 2 for a wrong command line, 1 for an
// EngineError, 0 for success.
int usage()
{
    std::fprintf(stderr,
                 "usage: tavo-demo make FOLDER [--date yyyy.mm.dd] [--empty-day] [--history DAYS] [--force]\n"
                 "       tavo-demo serial FOLDER BLOCK DEVICE [--not-in-use]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's own name is dropped, so a[0] is the command and a[1] the folder.
    const QStringList a = app.arguments().mid(1);
    // Both commands need a folder, so the code below can read a[0] and a[1] without testing the
    // size again.
    if (a.size() < 2)
        return usage();
    try {
        if (a[0] == QLatin1String("make")) {
            st::demo::DemoOptions o;
            for (int i = 2; i < a.size(); ++i) {
                if (a[i] == QLatin1String("--empty-day")) {
                    o.day = st::demo::DemoOptions::Day::Empty;
                } else if (a[i] == QLatin1String("--force")) {
                    o.force = true;
                } else if (a[i] == QLatin1String("--history") && i + 1 < a.size()) {
                    bool ok = false;
                    // The ++i takes the value out of the list, and the loop's own step then goes
                    // on to the next option. An option standing last without its value fails the i
                    // + 1 test above and ends in usage().
                    o.historyDays = a[++i].toInt(&ok);
                    // toInt gives 0 for text that is no number, so without the test of ok
                    // "--history abc" would pass as 0 days.
                    if (!ok || o.historyDays < 0 || o.historyDays > 3660) {
                        std::fprintf(stderr, "tavo-demo: --history wants a number of days (0 to 3660)\n");
                        return 2;
                    }
                } else if (a[i] == QLatin1String("--date") && i + 1 < a.size()) {
                    o.workDay = eng::parseDateText(a[++i]);
                    if (!o.workDay.isValid()) {
                        std::fprintf(stderr, "tavo-demo: --date wants yyyy.mm.dd\n");
                        return 2;
                    }
                } else {
                    return usage();
                }
            }
            // Reached after the whole option list has been read, so a wrong option ends the
            // program before the folder is touched.
            const st::demo::DemoFolder f = st::demo::makeProgramFolder(a[1], o);
            QTextStream(stdout) << f.folder << ": " << f.workDay << ", " << f.schedules.size() << " schedules, "
                                << f.slipCount << " slips\n";
            if (f.historyDays > 0)
                QTextStream(stdout) << "  " << f.historyDays << " days before: " << f.historySchedules << " schedules, "
                                    << f.historySlips << " slips, " << f.historyRuns << " water-truck runs\n";
            return 0;
        }
        // The flag counts as the fifth word alone. With another fifth word notInUse stays false,
        // the size is not 4 either, and the command falls through to usage().
        const bool notInUse = a.size() == 5 && a[4] == QLatin1String("--not-in-use");
        if (a[0] == QLatin1String("serial") && (a.size() == 4 || notInUse)) {
            bool ok = false;
            const int block = a[2].toInt(&ok);
            if (!ok)
                return usage();
            st::demo::useSerialDevice(a[1], block, a[3], !notInUse);
            return 0;
        }
        return usage();
    } catch (const eng::EngineError &e) {
        QTextStream(stderr) << "tavo-demo: " << e.message() << "\n";
        return 1;
    }
}
