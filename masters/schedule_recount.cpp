#include "masters/schedule_recount.h"

#include "engine/dates.h"
#include "engine/error.h"
#include "engine/schema.h"
#include "engine/sqlresult.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule.h"

#include <QLoggingCategory>

namespace st {

namespace {

Q_LOGGING_CATEGORY(lcProcedures, "tavo.procedures")

const QString kSlipCondition = QStringLiteral("s.\"date\" = ? AND s.\"code\" = ? AND s.\"chek\" <> 1");

eng::ViewCursor &viewIn(eng::WorkAreas &areas, const QString &alias, const QString &program)
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&areas.area(alias));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("%1 은(는) 서버 뷰가 아닙니다").arg(alias), program);
    return *v;
}

// Local tables write every change at once; only a view has something to send.
void sendSelected(eng::WorkAreas &areas)
{
    if (auto *v = dynamic_cast<eng::ViewCursor *>(areas.currentOrNull()))
        v->send();
}

void callLogged(eng::Connection &c, const QString &name, const eng::SqlParams &params)
{
    try {
        c.callProcedure(name, params);
    } catch (const eng::EngineError &e) {
        // The stations use neither result nor effect of these procedures.
        qCWarning(lcProcedures).noquote() << name << "failed:" << c.scrub(e.message());
    }
}

} // namespace

namespace {

// The two statements of a recount of the schedule named by dayExpr and
// codeExpr (each an SQL expression holding one placeholder, bound to
// its value).
QList<ServerStatement> recountOf(const QString &dayExpr, const QVariant &dayValue, const QString &codeExpr,
                                 const QVariant &codeValue)
{
    const QString y = eng::sqlName(QStringLiteral("YEJUNG"));
    const QString s = eng::sqlName(QStringLiteral("SONGJANG"));
    const QString condition = QStringLiteral("s.\"date\" = %1 AND s.\"code\" = %2 AND s.\"chek\" <> 1").arg(dayExpr, codeExpr);
    const QString sum = QStringLiteral("(SELECT ROUND(COALESCE(SUM(s.\"lube\"), 0), 2) FROM %1 s WHERE %2)").arg(s, condition);
    const QString count = QStringLiteral("(SELECT COUNT(*) FROM %1 s WHERE %2)").arg(s, condition);
    const QString where = QStringLiteral("\"date\" = %1 AND \"code\" = %2").arg(dayExpr, codeExpr);
    QList<ServerStatement> out;
    // Both may change no row: a number without a schedule of the work day
    // leaves every schedule as it is and is no error (the slips it sends
    // with it are committed all the same). The unique index on DATE and
    // CODE keeps it to one row at most.
    // A station booking a load holds this row until it commits; waiting here
    // lets the next statement (a new snapshot) see its slip.
    out << ServerStatement{QStringLiteral("UPDATE %1 SET \"ch\" = \"ch\" WHERE %2").arg(y, where), {dayValue, codeValue},
                           eng::Expect::Any};
    eng::SqlParams p;
    for (int i = 0; i < 4; ++i)
        p << dayValue << codeValue;
    out << ServerStatement{QStringLiteral("UPDATE %1 SET \"nuge\" = %2, \"ch\" = %3, \"jan\" = %4 WHERE %5")
                               .arg(y, count, sum, remainderSql(sum), where),
                           p, eng::Expect::Any};
    return out;
}

} // namespace

QList<ServerStatement> recountStatements(int code, const QString &workDate)
{
    return recountOf(QStringLiteral("?"), QVariant(workDate), QStringLiteral("?"), QVariant{double(code)});
}

QList<ServerStatement> recountStatementsOfSlip(qint64 slipId)
{
    const QString s = eng::sqlName(QStringLiteral("SONGJANG"));
    const QVariant id{slipId};
    return recountOf(QStringLiteral("(SELECT o.\"date\" FROM %1 o WHERE o.\"id\" = ?)").arg(s), id,
                     QStringLiteral("(SELECT o.\"code\" FROM %1 o WHERE o.\"id\" = ?)").arg(s), id);
}

eng::FieldList lastSongFields()
{
    return {{"회전수", 'N', 10, 0}, {"누계출하량", 'N', 12, 2}};
}

void Yejung_Apply(int code, eng::WorkAreas &areas, const Globals &g)
{
    const QString program = QStringLiteral("Yejung_Apply");
    eng::ViewCursor &song = viewIn(areas, QStringLiteral("chul_song"), program);
    eng::ViewCursor &yejung = viewIn(areas, QStringLiteral("chul_yejung"), program);
    const QString day = g.yydate();
    eng::Connection &c = yejung.connection();

    eng::UnitOfWork w(c);
    w.add(song);
    w.add(yejung);
    for (const ServerStatement &st : recountStatements(code, day))
        w.exec(st);
    w.commit();

    song.requery();
    auto last = eng::selectToCursor(
        c, QStringLiteral("Last_song"),
        QStringLiteral("SELECT COUNT(*), ROUND(COALESCE(SUM(s.\"lube\"), 0), 2) FROM %1 s WHERE %2")
            .arg(eng::sqlName(QStringLiteral("SONGJANG")), kSlipCondition),
        {QVariant(day), QVariant(double(code))}, lastSongFields());
    areas.open(areas.number(QStringLiteral("Last_song")), std::move(last), QStringLiteral("Last_song"));

    areas.select(QStringLiteral("chul_yejung"));
    const int fCode = yejung.requireField(u"CODE");
    const int fDate = yejung.requireField(u"DATE");
    const QDate d = eng::parseDateText(day);
    if (yejung.locate([&](const eng::Record &r) { return r.value(fCode).toNumber() == code && r.value(fDate).toDate() == d; }))
        yejung.refreshCurrent();
}

void u_yejung(eng::WorkAreas &areas, eng::Connection &shipping, const Globals &g)
{
    sendSelected(areas);
    callLogged(shipping, QStringLiteral("update_yejung"), {QVariant(g.yydate()), QVariant(g.ccode())});
}

void u_songjang(eng::WorkAreas &areas, eng::Connection &shipping, const Globals &g, const QString &j_cno)
{
    // Row buffering sends a row when the pointer leaves it, so the current
    // row is the only one that can still be pending.
    sendSelected(areas);
    callLogged(shipping, QStringLiteral("update_songjang"),
               {QVariant(g.yydate()), QVariant(g.ccode()), QVariant(g.ccono()), QVariant(j_cno)});
}

} // namespace st
