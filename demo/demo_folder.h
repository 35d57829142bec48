#pragma once
// The demo installation: a complete program folder that both stations start
// from, with the configuration files, every local table in its layout
// (data/local_layouts.h), the installation settings and container, and
// SQLite shipping and sales databases holding Korean sample master data and
// the work day's schedules and slips.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace st::demo {

// Contents of config.chu (126 bytes). Every block has its port digit equal
// to its number (block 1 COM1 plant-1 panel, 2 COM2 plant-2 panel, 3 COM3
// weighing indicator, 4 COM4 temperature sensor) and "9600 ,N,8,1".
struct ShippingConfig {
    QString comUse[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString bpan = QStringLiteral("1");
    QString company = QStringLiteral("0");
    QString mode = QStringLiteral("CHUL");
    QString shaD;   // blank: the stations derive "G:"
    QString defDir; // blank: empty def_dir
};

// Contents of config.vom (100 bytes). The password bytes 89-98 stay blank:
// the demo stores no password anywhere.
struct StatusConfig {
    QString bpan = QStringLiteral("1");
    QString company = QStringLiteral("0");
    QString mode = QStringLiteral("VOMU");
    QString shaD;
    QString defDir;
    QString login = QStringLiteral("tavo");
};

QByteArray configChuBytes(const ShippingConfig &c = {});
QByteArray configVomBytes(const StatusConfig &c = {});

struct DemoOptions {
    // Work day of the sample schedules and slips; invalid: today (eng::Clock).
    QDate workDay{};
    // Full: about twelve schedules, some already shipped, with their slips.
    // Empty: master data only, no schedule and no slip on any day.
    enum class Day { Full, Empty };
    Day day = Day::Full;
    // How the stations reach the two databases. Only embedded SQLite files
    // (data/shipping.sqlite, data/sales.sqlite) so far.
    enum class Server { Sqlite };
    Server server = Server::Sqlite;
    // Which station configuration files to write (a test of the missing-file
    // message leaves one out).
    bool writeConfigChu = true;
    bool writeConfigVom = true;
    ShippingConfig chu{};
    StatusConfig vom{};
    // Past days before the work day with slips of every status, both plants
    // and entities, all kinds and water-truck runs (demo/history_data.h).
    int historyDays = 0;
    // A folder that already holds files is refused unless force is set;
    // with force the demo's files are written over the old ones.
    bool force = false;
};

// One schedule of the sample day as the databases hold it.
struct DemoSchedule {
    int code = 0;
    QString entity; // 법인코드: "001", "002" or empty
    int hon = 0;
    double ye = 0, ch = 0, jan = 0;
    int nuge = 0;
    int slips = 0; // slip rows, void ones included
};

// A slip of the day before the work day as the batch-record module reads
// it (the day import's columns of SONGJANG).
struct BatchDaySlip {
    QString time, bcode, bhap, cno, scode, saho, hcode, hyun, bno, mBcode, mBhap;
    double lube = 0, mollube = 0;
    int chek = 0;
};

struct DemoFolder {
    QString folder;  // absolute path
    QString workDay; // yyyy.mm.dd
    QList<DemoSchedule> schedules; // in CODE order; empty on an empty day
    int slipCount = 0;
    // The work day's water-truck runs (WATOR), one of them void.
    int waterRuns = 0;
    // The past days (historyDays) and what they hold.
    int historyDays = 0, historySchedules = 0, historySlips = 0, historyRuns = 0;
    // CODE of the first schedule of the work day's view (ordered by CODE),
    // 0 on an empty day: what db_open puts into ccode.
    int firstScheduleCode() const { return schedules.isEmpty() ? 0 : schedules.first().code; }
    // The day before the work day (the batch-record printouts' day): its
    // slips of both plants, voided and trip-only ones included; empty on an
    // empty day. Plant 1's day file in SUPER1\DATA is made from them.
    QString batchDay; // yyyy.mm.dd
    QList<BatchDaySlip> batchSlips;
};

// Makes the program folder (created when missing). Throws eng::EngineError:
// ErrFileAccess for a folder that holds files (without force) or a file that
// cannot be written, ErrConnectivity when a database cannot be written.
DemoFolder makeProgramFolder(const QString &folder, const DemoOptions &options = {});

// Points serial port COMn of the folder's stations.ini at device (a key
// serial.n written before is replaced) and, with inUse, marks block n (1..4)
// of config.chu in use ("1"). Used by scripts/demo --devices.
void useSerialDevice(const QString &folder, int block, const QString &device, bool inUse = true);

// The folders every program folder has.
QStringList dataFolders();

} // namespace st::demo
