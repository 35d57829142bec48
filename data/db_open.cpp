#include "data/db_open.h"

#include "data/station.h"
#include "data/work_area_table.h"
#include "engine/container.h"
#include "engine/credentials.h"
#include "engine/local_table.h"
#include "engine/settings.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileInfo>

namespace st {

namespace {

// Why a data source could not be used: unreachable (the plant's message
// follows) or reached but not writable (said once, instead of an error on
// every view that opens).
enum class Reach { Up, Unreachable, ReadOnly };

QString roleWord(const QString &role)
{
    return role == QLatin1String("shipping") ? QStringLiteral("출하") : QStringLiteral("영업");
}

// Whether the station may write: a read-only SQLite file or folder gives
// "attempt to write a readonly database" on the first change, or already on
// the first SELECT of a database in WAL mode. Taking the write lock and
// giving it back at once tells before anything opens.
bool sqliteWritable(eng::Connection &c, const eng::DataSourceSettings &d)
{
    if (d.kind != eng::DataSourceSettings::Kind::Sqlite)
        return true;
    try {
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
        c.exec(QStringLiteral("ROLLBACK"));
        return true;
    } catch (const eng::EngineError &e) {
        qWarning("%s: the database file %s cannot be written: %s", qPrintable(d.role), qPrintable(d.file),
                 qPrintable(e.message()));
        return false;
    }
}

Reach connect(Station &s, const QString &role)
{
    try {
        s.requireDatabaseFile(role);
        const eng::DataSourceSettings d = s.settings()->dataSource(role);
        eng::Connection &c = s.data()->connection(role);
        if (!sqliteWritable(c, d)) {
            ui::messagebox(QStringLiteral("%1 데이터베이스에 쓸 수 없습니다 (읽기 전용):\r%2")
                               .arg(roleWord(role), QDir::toNativeSeparators(d.file)),
                           ui::MB::OK | ui::MB::Stop, QStringLiteral("D/B Server Connect Error"));
            return Reach::ReadOnly;
        }
        return Reach::Up;
    } catch (const eng::EngineError &e) {
        // The operator sees the plant's message; the scrubbed reason goes to
        // the log for whoever looks after the server.
        qWarning("%s: %s", qPrintable(role), qPrintable(e.message()));
        return Reach::Unreachable;
    }
}

} // namespace

void sql_연결(Station &s)
{
    const QString ini = QDir(s.folder()).filePath(QStringLiteral("stations.ini"));
    bool configured = false;
    ui::guarded(QStringLiteral("sql_연결"), [&] {
        // Without its settings a station would run on the built-in SQLite
        // defaults: in a PostgreSQL installation it would work on local
        // files unnoticed.
        if (!QFileInfo::exists(ini))
            throw eng::EngineError(eng::ErrSettings,
                                   QStringLiteral("설치 설정 파일 %1 이(가) 없습니다").arg(QDir::toNativeSeparators(ini)),
                                   QStringLiteral("설치 설정 읽기 %1").arg(ini));
        auto settings = std::make_unique<eng::Settings>(eng::Settings::load(ini, s.folder()));
        eng::Container container = eng::Container::load(settings->containerFile());
        // A credentials file that is missing or readable by others is a
        // setting to mend, not a server that is down: say so here.
        if (!settings->credentialsFile().isEmpty())
            (void)eng::readCredentials(settings->credentialsFile());
        s.setData(std::make_unique<eng::DataSources>(*settings, std::move(container)));
        s.setSettings(std::move(settings));
        configured = true;
    });
    if (ui::terminating())
        return;

    const Reach shipping = configured ? connect(s, QStringLiteral("shipping")) : Reach::Unreachable;
    if (shipping != Reach::Up) {
        if (shipping == Reach::Unreachable)
            ui::messagebox(QStringLiteral("출하 서버에 연결할 수 없습니다."), ui::MB::OK | ui::MB::Stop,
                           QStringLiteral("D/B Server Connect Error"));
        s.endAtOnce(Station::kRefusedExitCode);
        return;
    }
    const Reach sales = connect(s, QStringLiteral("sales"));
    if (sales == Reach::Unreachable)
        ui::messagebox(QStringLiteral("영업 서버에 연결할 수 없습니다."), ui::MB::OK | ui::MB::Stop,
                       QStringLiteral("D/B Server Connect Error"));
    s.setConnected(true, sales == Reach::Up);
    s.setCaption(QStringLiteral("레미콘 출하관리 시스템 "));
}

void db_open(Station &s)
{
    Globals &g = s.g();
    eng::WorkAreas &areas = s.areas();
    const QList<WorkAreaRow> &rows = workAreaTable();
    for (int i = 0; i < rows.size(); ++i) {
        const WorkAreaRow &row = rows[i];
        s.setCaption(row.caption);
        ui::startupStep(QStringLiteral("db_open"), [&] {
            areas.select(row.area);
            if (row.kind == WorkAreaRow::View)
                areas.open(row.area, s.openView(row.source), row.alias);
            else
                areas.useTable(row.area, s.path(row.source), row.alias, row.exclusive);
        });
        if (i == 0) {
            // The current schedule: the first row of the day (1, 1, 0 on an
            // empty day).
            ui::guarded(QStringLiteral("db_open"), [&] {
                eng::Cursor &y = areas.area(QStringLiteral("chul_yejung"));
                y.goTop();
                g.grid3_rec = double(y.recno());
                g.recpos = double(y.recno());
                g.ccode = y.value(u"CODE").toNumber();
            });
        }
        if (row.alias == QLatin1String("song3_prt")) {
            // The slip-management list starts from its template at every start.
            ui::guarded(QStringLiteral("db_open"), [&] {
                const QString from = eng::LocalTable::tablePath(s.path(QStringLiteral("SEDBF\\IM_SONG.DBF")));
                const QString to = eng::LocalTable::tablePath(s.path(QStringLiteral("SODBF\\IM_SONG.DBF")));
                eng::LocalTable::copyFile(from, to);
            });
        }
    }
    ui::guarded(QStringLiteral("db_open"), [&] { areas.area(QStringLiteral("ondo")).zap(); });
    ui::guarded(QStringLiteral("db_open"), [&] {
        eng::Cursor &h = areas.area(QStringLiteral("hoching"));
        h.goTop();
        auto mark = [&](const char16_t *field) {
            const eng::Value v = h.value(QStringView(field));
            return (v.isText() ? v.toText() : v.toDisplay()).trimmed();
        };
        g.sMixOld = mark(u"MixOld");
        g.sMixNew = mark(u"MixNew");
        g.sMixRecycle = mark(u"MixRecycle");
        g.sRecycleQty = mark(u"RecycleQty");
    });
    s.setCaption(QStringLiteral("곰달아스콘 종합관리 시스템"));
}

} // namespace st
