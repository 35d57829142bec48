/*
 * Moves the load of the current slip to another schedule of the same day. The checks come first
 * and end in a refusal text with nothing changed. Then the old slip is marked as not counted and a
 * new one is inserted for the target, together with the booking and the recounts, in one unit of
 * work. Afterwards the views are read again, the new slip is found by its key and printed, and an
 * open slip list is reloaded.
 */
#include "slips/hoycar.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule.h"
#include "masters/schedule_recount.h"
#include "masters/slip_numbering.h"
#include "slips/car_disp.h"
#include "slips/open.h"
#include "slips/slip_actions.h"

#include <QRegularExpression>
#include <QUuid>

namespace st {

namespace {

const QString kProgram = QStringLiteral("hoycar");

// The fields the new slip takes from the target schedule.
const char *const kFromTarget[] = {"SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "S_GER", "S_HYUN", "S_TEL", "H_TEL"};

} // namespace

// At the end of the view the result comes back with no refusal set, so an empty refusal alone does
// not prove that a slip was made.
Diversion divertLoad(Station &s, const QString &targetText, const QString &timeText)
{
    Diversion out;
    auto *song = dynamic_cast<eng::ViewCursor *>(&s.areas().area(QStringLiteral("chul_song")));
    if (!song)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), kProgram);
    if (song->eof())
        return out;
    // One or two digits, with blanks allowed around them: " 7 " passes, "123" and an empty text
    // are refused.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,2}\\s*$"));
    if (!digits.match(targetText).hasMatch()) {
        out.refusal = kDivertNoNumber;
        return out;
    }
    const double target = targetText.trimmed().toDouble();
    // A slip marked here gets CHEK 1 itself, so the same load cannot be diverted twice.
    if (song->value(u"CHEK").toNumber() == 1) {
        out.refusal = kDivertNotCounted;
        return out;
    }
    const Globals &g = s.g();
    const QString day = g.yydate();
    eng::Connection &c = song->connection();
    const double oldCode = song->value(u"CODE").toNumber();
    const double hon = song->value(u"HON").toNumber();
    const QString entity = song->value(u"법인코드").toText();
    // The target is looked up on the server, not in the local schedule view, whose rows may be
    // older.
    const ServerSchedule to = scheduleOnServer(c, day, target);
    if (!to.found) {
        out.refusal = kDivertNoSchedule.arg(target);
        return out;
    }
    if (!targetRefusal(entity, hon, oldCode, to).isEmpty()) {
        out.refusal = kDivertRefused;
        return out;
    }
    // The columns stand in the same order as kFromTarget, because the loop below pairs them by
    // index.
    const eng::SqlRows t = c.query(QStringLiteral("SELECT \"scode\", \"saho\", \"hcode\", \"hyun\", \"bcode\", \"bhap\", \"s_ger\", "
                                                  "\"s_hyun\", \"s_tel\", \"h_tel\" FROM \"yejung\" WHERE \"id\" = ?"),
                                   {QVariant(to.id)});
    // The schedule may have gone between the two queries.
    if (t.rows.empty()) {
        out.refusal = kDivertNoSchedule.arg(target);
        return out;
    }

    const QString time = newSlipTime(timeText);
    const double load = song->value(u"LUBE").toNumber();
    const QString truck = song->value(u"CNO").toText();
    const qint64 id = song->currentId();
    // The slip number is not known before the insert. This key identifies the new slip afterwards,
    // both for its number and for its row in the view.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);

    // The new slip: every field of the diverted one, then its own.
    SlipValues values;
    // Copied before CHEK and CHEK_CONT are changed on the old slip. Fields the view does not have
    // are left out.
    for (const eng::FieldDef &f : slipFields()) {
        const int i = song->fieldIndex(f.name);
        if (i >= 0)
            values.append({f.name, song->value(i)});
    }
    // Overwrites a copied value, ignoring case in the name, or appends it if the view had no such
    // field. No field is listed twice in the insert.
    auto set = [&values](const QString &name, const eng::Value &v) {
        for (auto &[n, value] : values)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                value = v;
                return;
            }
        values.append({name, v});
    };
    set(QStringLiteral("CODE"), eng::Value(target));
    set(QStringLiteral("CHEK"), eng::Value(0.0));
    set(QStringLiteral("CHEK_CONT"), eng::Value(QStringLiteral("    ")));
    // The bound 10 is the length of kFromTarget and of the column list in the query; all three
    // change together.
    for (int i = 0; i < 10; ++i)
        set(QString::fromLatin1(kFromTarget[i]), eng::Value(t.rows.front()[i].toString()));
    set(QStringLiteral("TIME"), eng::Value(time));
    set(QStringLiteral("ISSUE_KEY"), eng::Value(key));
    const eng::ServerStatement insert = newSlipInsertStatement(values, day, SlipNumberScope::Entity, hon, entity, to.id);
    const eng::ServerStatement book = bookLoadStatement(to.id, load, time, truck);
    const QList<eng::ServerStatement> recountOld = recountStatements(int(oldCode), day);
    const QList<eng::ServerStatement> recountNew = recountStatements(int(target), day);

    song->send();
    song->replace(u"CHEK", eng::Value(1.0));
    song->replace(u"CHEK_CONT", eng::Value(QStringLiteral("회차")));
    try {
        // With a load of 6, a later slip of the old schedule at trip 5 and cumulative 38.5 goes to
        // trip 4 and 32.5. Later means a higher id than the diverted slip.
        commitNewSlip(c, [&](eng::UnitOfWork &w) {
            w.add(*song);
            w.exec(book);
            w.exec(insert);
            // The old schedule's later slips lose one trip and the load.
            w.exec(QStringLiteral("UPDATE \"songjang\" SET \"nuge1\" = \"nuge1\" - 1, \"nuge2\" = ROUND(\"nuge2\" - ?, 2) "
                                  "WHERE \"date\" = ? AND \"code\" = ? AND \"id\" > ?"),
                   {QVariant(load), QVariant(day), QVariant(oldCode), QVariant(id)});
            // The recounts come last, so that they see the marked slip, the new slip and the
            // corrected totals.
            for (const eng::ServerStatement &st : recountOld)
                w.exec(st);
            for (const eng::ServerStatement &st : recountNew)
                w.exec(st);
        });
    } catch (const eng::EngineError &e) {
        // Nothing of it may reach the server later.
        song->revert();
        song->requery();
        // Back to the diverted slip after the requery, since the message below reads CONO from the
        // current record.
        goToSlipId(*song, id);
        // Only an update conflict gets the explanatory text; other errors go on unchanged.
        if (e.number() != eng::ErrUpdateConflict)
            throw;
        throw eng::EngineError(eng::ErrUpdateConflict,
                               QStringLiteral("송장 No %1 또는 예정 %2 이(가) 다른 곳에서 바뀌었습니다. 목록을 다시 읽었고 아무것도 바꾸지 "
                                              "않았습니다. %3")
                                   .arg(song->value(u"CONO").toText().trimmed())
                                   .arg(target)
                                   .arg(e.message()),
                               kProgram);
    }

    out.cono = slipNumberOfKey(c, key);
    song->requery();
    refreshScheduleRows(s, {oldCode, target});
    // The new slip current, its previous truck computed from the slips.
    int newRow = -1;
    const int fKey = song->requireField(u"ISSUE_KEY");
    // The new slip can be missing from the visible rows, for instance when the view's filter hides
    // it. Then nothing is printed, but its number is still returned.
    for (int row : song->visibleRows())
        if (song->valueAt(row, fKey).toText().trimmed() == key)
            newRow = row;
    if (newRow >= 0) {
        // Rows count from 0 and records from 1, so row 0 is reached with go(1).
        song->go(newRow + 1);
        out.fCarno = previousTruckOf(*song, target, song->value(u"NUGE1").toNumber());
        eng::Cursor &buffer = s.areas().area(QStringLiteral("song3_prt"));
        copySlipToBuffer(*song, buffer);
        buffer.replace(u"F_CARNO", eng::Value(out.fCarno));
        reloadCarDisp(s);
        printSlipBuffer3(s, reissuePrint(g.송장인쇄.get(), g.prt_use.get()), reissueLayout(song->value(u"PRT").toNumber()));
    } else {
        reloadCarDisp(s);
    }
    return out;
}

} // namespace st
