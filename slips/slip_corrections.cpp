/*
 * Turns a correction of a slip into field writes and carries it through the later slips of its
 * schedule. slipCellChange and truckChange only decide what to write; applySlipChange writes it
 * and lets cascadeCumulative bring the running loads up to date; storeSlipChange checks the
 * change, applies it and commits it together with the recounts. renumberAfterVoid and the cascade
 * both work from tripOrder, so they agree on which slip precedes which. Rows are passed around as
 * zero-based stored rows, while go() takes that number plus one.
 */
#include "slips/slip_corrections.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule_recount.h"
#include "slips/slip_actions.h"

#include <algorithm>
#include <set>

namespace st {

namespace {

// Looks the field positions up once per operation, so that the scans and sort comparisons below
// read by index instead of by name.
struct Fields {
    int code, chek, nuge1, nuge2, lube, time, cono;
    explicit Fields(const eng::Cursor &c)
        : code(c.requireField(u"CODE")), chek(c.requireField(u"CHEK")), nuge1(c.requireField(u"NUGE1")),
          nuge2(c.requireField(u"NUGE2")), lube(c.requireField(u"LUBE")), time(c.requireField(u"TIME")),
          cono(c.requireField(u"CONO"))
    {
    }
};

double num(const eng::Cursor &c, int row, int field)
{
    return c.valueAt(row, field).toNumber();
}

// Writes one field of a row; the pointer is put back afterwards.
void put(eng::Cursor &c, int row, int field, const eng::Value &v)
{
    // Moves the pointer only when needed and leaves it on the written row. The loops that call
    // this remember the earlier row themselves.
    if (c.currentRow() != row)
        c.go(row + 1);
    c.replace(field, v);
}

// Holds a view's row sends while several of its rows change, so that one
// unit of work sends them all.
struct HeldSends {
    eng::ViewCursor *v;
    bool before;
    // A cursor that is not a server view gives a null pointer here, and the hold then does
    // nothing. The earlier setting is kept so that a hold already in force survives this one.
    explicit HeldSends(eng::Cursor &c) : v(dynamic_cast<eng::ViewCursor *>(&c)), before(v && v->holdsRowSends())
    {
        if (v)
            v->holdRowSends(true);
    }
    ~HeldSends()
    {
        if (v)
            v->holdRowSends(before);
    }
};

bool isVoid(const eng::Record &r)
{
    return r.value(u"CHEK").toNumber() == 1;
}

void mark(SlipCellChange &c, const eng::Record &r)
{
    if (isVoid(r))
        return;
    c.writes << qMakePair(QStringLiteral("CHEK"), eng::Value(3.0)) << qMakePair(QStringLiteral("CHEK_CONT"), eng::Value(kCorrectedWord));
}

QString entityOf(const QString &e)
{
    // A blank entity counts as 001, the same rule the number check in storeSlipChange applies in
    // its SQL; the two must stay alike or a duplicate number would be missed.
    const QString t = e.trimmed();
    return t.isEmpty() ? QStringLiteral("001") : t;
}

} // namespace

std::vector<int> tripOrder(const eng::Cursor &slips, double code)
{
    const Fields f(slips);
    std::vector<int> rows;
    for (int row = 0; row < slips.recordCount(); ++row) {
        // Deleted rows are left out only while the cursor hides them; otherwise they take part
        // like the others.
        if (slips.hidesDeleted() && slips.rowDeleted(row))
            continue;
        if (num(slips, row, f.code) == code && num(slips, row, f.chek) != 1)
            rows.push_back(row);
    }
    // Slips equal in all three keys keep their stored order, so repeated calls on unchanged data
    // give the same sequence.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const double na = num(slips, a, f.nuge1), nb = num(slips, b, f.nuge1);
        if (na != nb)
            return na < nb;
        const QString ta = slips.valueAt(a, f.time).toText(), tb = slips.valueAt(b, f.time).toText();
        if (ta != tb)
            return ta < tb;
        return num(slips, a, f.cono) < num(slips, b, f.cono);
    });
    return rows;
}

QList<int> cascadeCumulative(eng::Cursor &slips, int row)
{
    const Fields f(slips);
    QList<int> changed;
    if (num(slips, row, f.chek) == 1)
        return changed;
    // The order is fixed before the first write. NUGE2 is not a sort key, so the writes below
    // could not disturb it anyway.
    const std::vector<int> trip = tripOrder(slips, num(slips, row, f.code));
    const auto at = std::find(trip.begin(), trip.end(), row);
    if (at == trip.end())
        return changed;
    const int keep = slips.eof() ? -1 : slips.currentRow();
    double cumulative = num(slips, row, f.nuge2);
    for (auto it = at + 1; it != trip.end(); ++it) {
        // Rounding at each step keeps binary residue out of the sum, so the exact comparison below
        // does not report slips that are already right. With 12 on the starting slip and later
        // loads of 6 and 6.5, the later slips get 18 and 24.5.
        cumulative = eng::roundHalfAway(cumulative + num(slips, *it, f.lube), 2);
        if (num(slips, *it, f.nuge2) != cumulative) {
            put(slips, *it, f.nuge2, cumulative);
            changed << *it;
        }
    }
    if (keep >= 0 && slips.currentRow() != keep)
        slips.go(keep + 1);
    return changed;
}

// The slip must already carry CHEK 1 when this is called. If it still counted, it would be in the
// trip order itself and be taken as the slip before the later ones, leaving the gap open.
QList<int> renumberAfterVoid(eng::Cursor &slips, int voided)
{
    const Fields f(slips);
    QList<int> changed;
    const double code = num(slips, voided, f.code);
    // The voided slip's place in the trip order it had while it counted.
    std::vector<int> trip = tripOrder(slips, code);
    const double vNuge1 = num(slips, voided, f.nuge1), vCono = num(slips, voided, f.cono);
    const QString vTime = slips.valueAt(voided, f.time).toText();
    // Finds the first counted slip that sorts strictly after the voided one, by the same three
    // keys as tripOrder. A change to the sort keys there has to be made here too.
    const auto later = std::find_if(trip.begin(), trip.end(), [&](int r) {
        const double n = num(slips, r, f.nuge1);
        if (n != vNuge1)
            return n > vNuge1;
        const QString t = slips.valueAt(r, f.time).toText();
        if (t != vTime)
            return t > vTime;
        return num(slips, r, f.cono) > vCono;
    });
    const int keep = slips.eof() ? -1 : slips.currentRow();
    double trips = 0, cumulative = 0;
    // Example: four trips of 6 each with trip 2 voided. The slip before gives trip 1 and load 6,
    // so old trip 3 becomes 2 with 12 and old trip 4 becomes 3 with 18.
    if (later != trip.begin()) {
        trips = num(slips, *(later - 1), f.nuge1);
        cumulative = num(slips, *(later - 1), f.nuge2);
    }
    // NUGE1 is a sort key, so the loop must run over the order collected before the writes;
    // sorting again midway could mix renumbered slips with those still waiting.
    for (auto it = later; it != trip.end(); ++it) {
        trips += 1;
        cumulative = eng::roundHalfAway(cumulative + num(slips, *it, f.lube), 2);
        bool touched = false;
        if (num(slips, *it, f.nuge1) != trips) {
            put(slips, *it, f.nuge1, trips);
            touched = true;
        }
        if (num(slips, *it, f.nuge2) != cumulative) {
            put(slips, *it, f.nuge2, cumulative);
            touched = true;
        }
        if (touched)
            changed << *it;
    }
    if (keep >= 0 && slips.currentRow() != keep)
        slips.go(keep + 1);
    return changed;
}

SlipCellChange slipCellChange(const eng::Record &r, const QString &field, const eng::Value &typed,
                              std::optional<double> addedBase)
{
    SlipCellChange c;
    const QString name = field.toUpper();
    if (name == QLatin1String("LUBE")) {
        const double old = r.value(u"LUBE").toNumber(), now = typed.toNumber();
        // Tested before the comparison with the old load, so a just added slip gets its cumulative
        // load even when the typed load equals the stored one. A base of 12 and a load of 6 give
        // 18.
        if (addedBase) {
            c.writes << qMakePair(QStringLiteral("LUBE"), typed)
                     << qMakePair(QStringLiteral("NUGE2"), eng::Value(eng::roundHalfAway(*addedBase + now, 2)));
            mark(c, r);
            c.cascade = true;
            return c;
        }
        if (old == now)
            return c;
        c.writes << qMakePair(QStringLiteral("LUBE"), typed);
        if (old == 0)
            return c; // as the old managers did: no mark, no new cumulative loads
        // Replaces the old load's share of the running total instead of summing the earlier slips
        // again: load 6 corrected to 7 turns a cumulative 18 into 19. The cascade then starts from
        // this value.
        c.writes << qMakePair(QStringLiteral("NUGE2"), eng::Value(eng::roundHalfAway(r.value(u"NUGE2").toNumber() - old + now, 2)));
        mark(c, r);
        c.cascade = true;
        return c;
    }
    // Names other than NUGE2 and TIME keep the caller's spelling, which is why storeSlipChange
    // compares field names without regard to case.
    c.writes << qMakePair(name == QLatin1String("NUGE2") || name == QLatin1String("TIME") ? name : field, typed);
    if (name == QLatin1String("NUGE2"))
        c.cascade = true;
    else if (name == QLatin1String("TIME"))
        mark(c, r);
    return c;
}

SlipCellChange truckChange(const eng::Record &r, const QString &cno, const QString &name)
{
    SlipCellChange c;
    c.writes << qMakePair(QStringLiteral("CNO"), eng::Value(cno)) << qMakePair(QStringLiteral("NAME"), eng::Value(name));
    // Both numbers are trimmed, so padding alone does not mark the slip. CNO and NAME are written
    // in either case.
    if (cno.trimmed() != r.value(u"CNO").toText().trimmed())
        mark(c, r);
    return c;
}

QList<int> applySlipChange(eng::Cursor &slips, int row, const SlipCellChange &c)
{
    if (slips.currentRow() != row)
        slips.go(row + 1);
    // The writes must come before the cascade, which reads CHEK, CODE and NUGE2 back from this
    // row.
    for (const auto &[field, value] : c.writes)
        slips.replace(field, value);
    QList<int> changed{row};
    if (c.cascade)
        changed << cascadeCumulative(slips, row);
    return changed;
}

SlipStoreOutcome storeSlipChange(Station &s, eng::ViewCursor &song, int row, const SlipCellChange &c)
{
    SlipStoreOutcome out;
    if (c.writes.isEmpty())
        return out;
    // Number, kind, entity and server id are taken while the row still holds its old values; the
    // checks and the recount of the former schedule depend on them.
    const eng::Record r(song, row);
    const qint64 id = song.rowId(row);
    const QString day = s.g().yydate.get();
    const int oldCode = int(r.value(u"CODE").toNumber());
    int newCode = oldCode;
    eng::Connection &conn = song.connection();
    for (const auto &[field, value] : c.writes) {
        if (field.compare(QLatin1String("CODE"), Qt::CaseInsensitive) == 0) {
            newCode = int(value.toNumber());
            // An unchanged schedule number is not looked up, so retyping it passes even when the
            // schedule is no longer there.
            if (newCode != oldCode
                && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {day, newCode})
                           .toInt()
                       == 0) {
                out.refusal = QStringLiteral("예정No %1 은(는) %2 의 예정이 아닙니다. 바꾸지 않았습니다.").arg(newCode).arg(day);
                return out;
            }
        } else if (field.compare(QLatin1String("CONO"), Qt::CaseInsensitive) == 0) {
            const int cono = int(value.toNumber());
            // The slip's own id is excluded, so keeping its present number is no conflict.
            const int held = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"hon\" = ? AND "
                                                        "COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = ? AND \"cono\" = ? AND \"id\" <> ?"),
                                         {day, r.value(u"HON").toNumber(), entityOf(r.value(u"법인코드").toText()), cono, id})
                                 .toInt();
            if (held > 0) {
                out.refusal = QStringLiteral("송장No %1 은(는) 다른 송장이 쓰고 있습니다. 바꾸지 않았습니다.").arg(cono);
                return out;
            }
        }
    }

    {
        // A cascade moves across several rows, and without the hold they could be sent one by one
        // outside the unit of work. It is declared outside the try block so that it is still in
        // force while the catch block reverts.
        HeldSends hold(song);
        try {
            applySlipChange(song, row, c);
            eng::UnitOfWork w(conn);
            w.add(song);
            // The set folds equal numbers into one, so a correction that leaves CODE alone
            // recounts its schedule once.
            std::set<int> codes{oldCode, newCode};
            for (int code : codes)
                for (const eng::ServerStatement &st : recountStatements(code, day))
                    w.exec(st);
            // Also recounts the schedule the slip names on the server at commit, which can differ
            // from the one this station read.
            for (const eng::ServerStatement &st : recountStatementsOfSlip(id))
                w.exec(st);
            w.commit();
        } catch (...) {
            // Nothing of a refused correction stays on the station.
            song.revert();
            throw;
        }
    }
    if (song.currentRow() != row)
        song.go(row + 1);
    out.stored = true;
    out.schedules << oldCode;
    if (newCode != oldCode)
        out.schedules << newCode;
    // The schedule rows are re-read only after the commit, when the recounted figures are on the
    // server.
    for (int code : out.schedules)
        refreshScheduleRows(s, {double(code)});
    return out;
}

void recountSchedules(Station &s, eng::ViewCursor &song, const QList<int> &codes)
{
    // Returns before a unit of work is opened, so changes waiting in the view are not sent by an
    // empty list.
    if (codes.isEmpty())
        return;
    const QString day = s.g().yydate.get();
    eng::UnitOfWork w(song.connection());
    w.add(song);
    // Repeated numbers are recounted once here, though the refresh below follows the list as
    // given.
    for (int code : std::set<int>(codes.begin(), codes.end()))
        for (const eng::ServerStatement &st : recountStatements(code, day))
            w.exec(st);
    w.commit();
    for (int code : codes)
        refreshScheduleRows(s, {double(code)});
}

} // namespace st
