#pragma once
// A shipping station on the demo day's real views, on SQLite or (moved
// there) PostgreSQL, for the tests of the slip screens: the slip acted on
// set to a starting state, every schedule recounted so the day starts in
// agreement, a slip's column read straight from the server.
#include "data/station.h"
#include "engine/connection.h"
#include "engine/viewcursor.h"
#include "masters/schedule_recount.h"
#include "support/pg_folder.h"
#include "support/station_fixture.h"

#include <QFile>

namespace tst {

inline const QString kSlipDay = QStringLiteral("2024.03.07");

struct SlipDay {
    explicit SlipDay(bool onPg, const QByteArray &ini = {}) : f(options()), c(open(f, onPg, ini)) { f.g().송장인쇄 = 0.0; }
    static StationFixture::Options options()
    {
        StationFixture::Options o;
        o.open = false;
        return o;
    }
    static eng::Connection &open(StationFixture &f, bool onPg, const QByteArray &ini)
    {
        if (!ini.isEmpty()) {
            QFile file(f.file(QStringLiteral("stations.ini")));
            if (!file.open(QIODevice::Append))
                qFatal("stations.ini");
            file.write(ini);
        }
        if (onPg)
            moveToPostgres(f);
        f.restart(true);
        return *f.station().nhnd();
    }
    st::Station &s() { return f.station(); }
    eng::ViewCursor &song() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_song"))); }
    void recountAll()
    {
        const eng::SqlRows r = c.query(QStringLiteral("SELECT \"code\" FROM \"yejung\" WHERE \"date\" = ?"), {kSlipDay});
        for (const auto &row : r.rows)
            for (const st::ServerStatement &st : st::recountStatements(row[0].toInt(), kSlipDay))
                c.exec(st.sql, st.params);
    }
    // The slip acted on: the day's last, set to a starting state.
    qint64 prepare(double chek, const QString &word, const QString &bno)
    {
        eng::ViewCursor &v = song();
        v.requery();
        v.goBottom();
        const qint64 id = v.currentId();
        c.exec(QStringLiteral("UPDATE \"songjang\" SET \"chek\" = ?, \"chek_cont\" = ?, \"bno\" = ?, \"remk\" = 'old' WHERE \"id\" = ?"),
               {chek, word, bno, id});
        recountAll();
        v.requery();
        goTo(id);
        return id;
    }
    void goTo(qint64 id)
    {
        eng::ViewCursor &v = song();
        for (int row : v.visibleRows())
            if (v.rowId(row) == id)
                v.go(row + 1);
    }
    QVariant slip(qint64 id, const char *column)
    {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"songjang\" WHERE \"id\" = ?").arg(QString::fromUtf8(column)), {id});
    }

    StationFixture f;
    eng::Connection &c;
};

} // namespace tst
