/*
 * Checks a schedule's order against the delivery table and copies a queue row to the server table
 * of its plant. Both the check and the copy answer with the text to show, empty meaning success,
 * but the check lets server errors through while the copy turns them into text.
 */
#include "console/panel_server.h"

#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/unitofwork.h"

namespace st {

bool orderCheckApplies(const QString &scode, const QString &hcode)
{
    return scode.trimmed() == QLatin1String("100085") && hcode.trimmed() == QLatin1String("0898");
}

QString orderRefusal(eng::Connection &c, const QString &scode, const QString &hcode, const QString &workDay,
                     double seq)
{
    if (!orderCheckApplies(scode, hcode))
        return {};
    const eng::SqlRows rows = c.query(
        QStringLiteral("SELECT \"gubun\" FROM \"delivery\" WHERE \"deli_ymd\" = ? AND \"deli_seq\" = ? ORDER BY \"id\""),
        {QVariant(workDay), QVariant(seq)});
    if (rows.rows.empty())
        return kOrderMissing;
    // Only the row with the lowest id decides; a cancelled row after it does not refuse the order.
    if (rows.rows.front().value(0).toString().trimmed() == QLatin1String("2"))
        return kOrderCancelled;
    return {};
}

// Reads the row the cursor stands on and never moves it; row only fills slmp. The values must keep
// the order of the column list.
eng::ServerStatement queueCopyStatement(int plant, const eng::Cursor &queue, int row)
{
    auto text = [&](QStringView name) { return QVariant(queue.value(name).toText()); };
    // Halves round away from zero: 2.125 is sent as 2.13.
    auto tons = [&](QStringView name) { return QVariant(eng::roundHalfAway(queue.value(name).toNumber(), 2)); };
    return {QStringLiteral("INSERT INTO \"ch_ip%1\" (\"code\", \"saho\", \"hyun\", \"bhap\", \"slmp\", \"bno\", \"cno\", "
                           "\"lube\", \"s_lube\", \"t_bcode\", \"t_bhap\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(plant),
            {QVariant(queue.value(u"code").toNumber()), text(u"saho"), text(u"hyun"), text(u"bhap"), QVariant(row),
             text(u"bno"), text(u"cno"), tons(u"lube"), tons(u"s_lube"), text(u"t_bcode"), text(u"t_bhap")},
            eng::Expect::ExactlyOne};
}

QString copyQueueRow(eng::Connection &c, int plant, const eng::Cursor &queue, int row)
{
    // Only an EngineError from the insert or the commit becomes text; other exceptions pass
    // through.
    try {
        eng::UnitOfWork w(c);
        w.exec(queueCopyStatement(plant, queue, row));
        w.commit();
    } catch (const eng::EngineError &e) {
        return kQueueCopyFailed + e.message();
    }
    return {};
}

} // namespace st
