/*
 * Lists the slips of one schedule number and corrects, reissues, voids, moves or renumbers them.
 * Two cursors carry the work: the server view chul_song, and a sorted in-memory extract of it that
 * the operator points into. An action on one slip takes its number from the current list row,
 * finds that slip in the view with findSlip, acts on it and brings the list up to date. The move
 * and the renumbering instead send SQL with the recounts in one unit of work. Current rows are
 * shared state, so callers note a slip number or position before re-reading.
 */
#include "slips/car_disp.h"

#include "common/main_form.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/select_into.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/carrier_popup.h"
#include "masters/schedule_recount.h"
#include "masters/slip_numbering.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kProgram = QStringLiteral("car_disp");
const QString kList = QStringLiteral("myResult");

const QStringList kListColumns = {u"CODE"_qs,  u"SCODE"_qs,   u"SAHO"_qs, u"HCODE"_qs, u"HYUN"_qs,    u"BCODE"_qs,
                                  u"BHAP"_qs,  u"LUBE"_qs,    u"TIME"_qs, u"TEMP"_qs,  u"CNO"_qs,     u"NAME"_qs,
                                  u"NUGE1"_qs, u"NUGE2"_qs,   u"M_BCODE"_qs, u"M_BHAP"_qs, u"BNO"_qs, u"CHEK_CONT"_qs,
                                  u"CONO"_qs,  u"CHEK"_qs,    u"REMK"_qs};

// Brings both spellings of the default entity to one value before comparing: "", blanks and "001"
// all become "001".
QString entityOf(const QString &e)
{
    return e.trimmed().isEmpty() ? QStringLiteral("001") : e.trimmed();
}

// Drops decimals and pads with blanks on the left, so that comparing texts orders whole
// non-negative numbers by size: "         9" sorts before "        10", where "9" would sort after
// "10".
QString number10(double v)
{
    return QString::number(qint64(v)).rightJustified(10, u' ');
}

bool yes(const QString &question)
{
    return ui::messagebox(question, ui::MB::YesNo | ui::MB::Question, QStringLiteral("아니오 예")) == ui::ID::Yes;
}

void stop(const QString &text)
{
    ui::messagebox(text, ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
}

} // namespace

// Asks the server directly, so the answer does not depend on what the view has loaded. Without a
// matching row the result keeps found false and zeros, so callers test found before using the
// numbers.
ServerSchedule scheduleOnServer(eng::Connection &c, const QString &workDay, double code)
{
    ServerSchedule s;
    const eng::SqlRows r = c.query(QStringLiteral("SELECT \"id\", \"code\", \"hon\", \"ye\", \"ch\", \"nuge\", \"법인코드\" FROM "
                                                  "\"yejung\" WHERE \"date\" = ? AND \"code\" = ?"),
                                   {QVariant(workDay), QVariant(code)});
    if (r.rows.empty())
        return s;
    // The values are read by position and must stay in the order of the SELECT list.
    const auto &row = r.rows.front();
    s.found = true;
    s.id = row[0].toLongLong();
    s.code = row[1].toDouble();
    s.hon = row[2].toDouble();
    s.ye = row[3].toDouble();
    s.ch = row[4].toDouble();
    s.nuge = row[5].toDouble();
    s.entity = row[6].toString();
    return s;
}

QString targetRefusal(const QString &entity, double hon, double fromCode, const ServerSchedule &target)
{
    // One failed test is enough to refuse. A slip set of entity "" and kind 2 may go from schedule
    // 3 to schedule 5 of entity "001" and kind 2, but not back to 3 itself, nor to a schedule of
    // kind 1.
    if (!target.found || target.code == fromCode || target.hon != hon || entityOf(target.entity) != entityOf(entity))
        return kMoveRefused;
    return {};
}

int chosenSchedule(const QString &comboText)
{
    // "12 ABC" gives 12 and "7 ABC" gives 7; an empty text gives 0, which move treats as no target
    // chosen.
    return int(eng::VAL(comboText.left(2)));
}

// The empty result also acts as a filter: columnclick leaves before touching a cursor when the
// column has no field here.
QString carDispField(const QString &columnName)
{
    static const QList<QPair<QString, QString>> table = {
        {u"Column2"_qs, u"CNO"_qs},   {u"Column4"_qs, u"TIME"_qs},  {u"Column5"_qs, u"LUBE"_qs},    {u"Column6"_qs, u"NUGE2"_qs},
        {u"Column7"_qs, u"TEMP"_qs},  {u"Column8"_qs, u"NUGE1"_qs}, {u"Column9"_qs, u"M_BCODE"_qs}, {u"Column14"_qs, u"REMK"_qs}};
    for (const auto &[column, field] : table)
        if (column == columnName)
            return field;
    return {};
}

QString newSlipTime(const QString &typed)
{
    if (typed.trimmed().isEmpty() || typed.contains(QLatin1Char('-')))
        return eng::Clock::instance().timeOfDay().toString(QStringLiteral("HHmm"));
    return typed;
}

CarDisp::CarDisp(Station &s, double code) : m_s(s), m_code(code) {}

CarDisp::~CarDisp() = default;

// The pointer cast yields null for another kind of cursor, so an area of that name that is not a
// server view ends in an error here instead of being used for writing.
eng::ViewCursor &CarDisp::song()
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&m_s.areas().area(QStringLiteral("chul_song")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), kProgram);
    return *v;
}

eng::MemCursor &CarDisp::list()
{
    // The area can already hold a list read by another object of this class, perhaps for a
    // different schedule. Its existence is therefore not enough: m_read forces one read by this
    // object first, and the lookup covers an area closed since.
    if (!m_read || !m_s.areas().find(kList))
        reread();
    return dynamic_cast<eng::MemCursor &>(m_s.areas().area(kList));
}

void CarDisp::reread(double keepCono, int keepPos)
{
    eng::ViewCursor &v = song();
    // Pending edits go out before the requery, so that the rows read back include them.
    v.send();
    v.requery();
    const QDate day = eng::parseDateText(m_s.g().yydate());
    const int fDate = v.requireField(u"DATE"), fCode = v.requireField(u"CODE"), fChek = v.requireField(u"CHEK"),
              fTime = v.requireField(u"TIME"), fNuge1 = v.requireField(u"NUGE1"), fCono = v.requireField(u"CONO");
    // A local copy lets the filter capture the number by value; naming m_code there would capture
    // this instead.
    const double code = m_code;
    // selectInto reads past the view's entity filter: the number alone.
    eng::MemCursor &r = eng::selectInto(
        m_s.areas(), kList, v, kListColumns,
        [=](const eng::Record &rec) {
            return rec.value(fDate).toDate() == day && rec.value(fCode).toNumber() == code && rec.value(fChek).toNumber() != 1;
        },
        [=](const eng::Record &rec) {
            // The sort key has fixed-width parts, so a plain text comparison orders by time, then
            // NUGE1, then CONO. Time 0830, trip 2 and slip 15 give "0830", then 2 and 15 each
            // padded to ten characters. This order also decides the trip numbers that renumber
            // assigns.
            return eng::Value(rec.value(fTime).toText().leftJustified(4, u' ') + number10(rec.value(fNuge1).toNumber())
                              + number10(rec.value(fCono).toNumber()));
        });
    m_read = true;
    r.goTop();
    // A negative number means that no slip is asked for. When the slip has left the list, control
    // falls through to the position.
    if (keepCono >= 0 && r.locate([&](const eng::Record &rec) { return rec.value(u"CONO").toNumber() == keepCono; }))
        return;
    r.goTop();
    // Positions count from 1 and are lowered to the last row: keepPos 5 with four rows left
    // selects row 4. After a void this puts the operator on the slip that moved up.
    if (keepPos > 0 && r.recordCount() > 0)
        r.go(qMin(keepPos, r.recordCount()));
}

// The header comes from the first list row, whichever row is current, and is read through a
// separate Record so that the operator's position stays. An empty list gives empty texts. The move
// uses these values to select its slips.
CarDisp::Header CarDisp::header()
{
    Header h;
    const eng::Cursor &c = list();
    if (c.recordCount() == 0)
        return h;
    // Record counts rows from 0, while go and recno count from 1.
    eng::Record first(c, 0);
    h.scode = first.value(u"SCODE").toText();
    h.saho = first.value(u"SAHO").toText();
    h.hcode = first.value(u"HCODE").toText();
    h.hyun = first.value(u"HYUN").toText();
    h.bcode = first.value(u"BCODE").toText();
    h.bhap = first.value(u"BHAP").toText();
    return h;
}

double CarDisp::totalLoad()
{
    double sum = 0;
    list().eachRow([&](const eng::Record &r) { sum += r.value(u"LUBE").toNumber(); });
    // Rounding to two decimals removes the binary residue of adding fractions, such as 0.1 + 0.2.
    return eng::roundHalfAway(sum, 2);
}

int CarDisp::totalCount()
{
    return list().count();
}

// Scans the view for the day, schedule and slip number together and makes the row current on
// exactly one match. After false the view has not been placed on the wanted slip, so a caller must
// not write to the current row.
bool CarDisp::findSlip(double cono)
{
    eng::ViewCursor &v = song();
    const QDate day = eng::parseDateText(m_s.g().yydate());
    const int fDate = v.requireField(u"DATE"), fCode = v.requireField(u"CODE"), fCono = v.requireField(u"CONO");
    int found = -1, matches = 0;
    v.eachRow([&](const eng::Record &r) {
        if (r.value(fDate).toDate() == day && r.value(fCode).toNumber() == m_code && r.value(fCono).toNumber() == cono) {
            ++matches;
            found = r.recno();
        }
    });
    // Two slips of one pair would be another firm's or kind's slip under
    // this schedule: touch neither.
    if (matches != 1)
        return false;
    v.go(found);
    return true;
}

// Works from the current list row; an empty list or a position past its end gives false.
bool CarDisp::findSlip()
{
    eng::MemCursor &l = list();
    if (l.eof())
        return false;
    return findSlip(l.value(u"CONO").toNumber());
}

bool CarDisp::columnclick(const QString &columnName, const eng::Value &value, const QString &carrierName)
{
    const QString field = carDispField(columnName);
    if (field.isEmpty())
        return false;
    eng::MemCursor &l = list();
    if (l.eof())
        return false;
    // Number and position are both noted before any re-read: the number finds the same slip again,
    // the position serves when the slip is gone.
    const double cono = l.value(u"CONO").toNumber();
    const int pos = l.recno();
    if (!findSlip(cono)) {
        reread(-1, pos);
        return false;
    }
    eng::ViewCursor &v = song();
    // The recount statements are built from the slip's server id, which stays the same whatever
    // the edited cell holds.
    const qint64 id = v.currentId();
    v.replace(field, value);
    if (field == QLatin1String("M_BCODE"))
        v.replace(u"M_BHAP", eng::Value(carrierName));
    // The changed cell and, for a load, the recount are committed together, so the schedule's
    // totals cannot be stored without the load they count, or the other way round.
    eng::UnitOfWork w(v.connection());
    w.add(v);
    if (field == QLatin1String("LUBE"))
        for (const eng::ServerStatement &st : recountStatementsOfSlip(id))
            w.exec(st);
    try {
        w.commit();
    } catch (const eng::EngineError &e) {
        // The cell is not left pending: sent later, a load would miss its
        // recount.
        v.revert();
        reread(cono, pos);
        // By now the edit is reverted and the list re-read for any engine error. A conflict is
        // reworded to name the slip; other errors go on unchanged.
        if (e.number() != eng::ErrUpdateConflict)
            throw;
        throw eng::EngineError(eng::ErrUpdateConflict,
                               QStringLiteral("송장 No %1 은(는) 다른 곳에서 바뀌었습니다. 목록을 다시 읽었고 아무것도 바꾸지 않았습니다.")
                                   .arg(cono),
                               kProgram);
    }
    // Reads the stored row back before it is copied to the list, so the list shows the server's
    // value and not the typed one.
    v.refreshCurrent();
    if (field == QLatin1String("LUBE"))
        refreshScheduleRows(m_s, {m_code});
    // A carrier fills two list columns, hence the full re-read. Other fields are copied singly and
    // the row keeps its place, even for TIME or NUGE1, which are part of the sort key; the next
    // re-read sorts it in.
    if (field == QLatin1String("M_BCODE")) {
        reread(cono, pos);
    } else {
        // The list row holds what was stored.
        l.replace(field, v.value(field));
    }
    return true;
}

void CarDisp::pickCarrier()
{
    eng::MemCursor &l = list();
    if (l.eof())
        return;
    const double cono = l.value(u"CONO").toNumber();
    // The st:: prefix is needed, because inside the class the plain name finds this method and not
    // the free function.
    const CarrierPick p = st::pickCarrier(m_s, true);
    // Esc keeps the carrier the slip has; so does a list without carriers.
    if (p.escaped || !p.carrier) {
        reread(cono);
        return;
    }
    // columnclick writes to whichever list row is current, so the slip is located again after the
    // pop-up.
    list().locate([&](const eng::Record &r) { return r.value(u"CONO").toNumber() == cono; });
    columnclick(QStringLiteral("Column9"), eng::Value(p.code), p.name);
}

// Reads the current row of chul_song, so findSlip must have succeeded first. HON 1 with PRT 2
// gives print\SONG312.
QString CarDisp::slipLayoutOf() const
{
    const eng::Cursor &v = m_s.areas().area(QStringLiteral("chul_song"));
    return QStringLiteral("print\\SONG3%1%2").arg(int(v.value(u"HON").toNumber())).arg(int(v.value(u"PRT").toNumber()));
}

void CarDisp::reissue()
{
    eng::MemCursor &l = list();
    if (l.eof())
        return;
    const double cono = l.value(u"CONO").toNumber();
    Globals &g = m_s.g();
    g.ccono = cono;
    // The requery picks up changes made at other stations; findSlip must come after it, because
    // the layout name and the reissue depend on the freshly read row.
    song().requery();
    if (!findSlip(cono)) {
        reread(cono);
        return;
    }
    SlipActionOptions o;
    o.layout = slipLayoutOf();
    // A slip voided meanwhile is refused with its notice (del_input).
    del_input(m_s, kActReissue, {}, SlipActionForm::Method, o);
    reread(cono);
}

void CarDisp::voidSlip()
{
    eng::MemCursor &l = list();
    if (l.eof())
        return;
    const double cono = l.value(u"CONO").toNumber();
    const int pos = l.recno();
    if (!yes(slipAction(kActVoid)->question))
        return;
    // The slip may have changed while the question stood open, so its state is read again after
    // the answer. One that already carries the void word is left alone and the list is merely
    // refreshed.
    song().requery();
    if (findSlip(cono) && song().value(u"CHEK_CONT").toText().trimmed() != slipAction(kActVoid)->word) {
        SlipActionOptions o;
        // The operator has already answered the question above.
        o.ask = false;
        del_input(m_s, kActVoid, {}, SlipActionForm::Method, o);
    }
    reread(-1, pos);
}

void CarDisp::corrected()
{
    eng::MemCursor &l = list();
    if (l.eof())
        return;
    const double cono = l.value(u"CONO").toNumber();
    m_s.g().ccono = cono;
    song().requery();
    if (!findSlip(cono)) {
        reread(cono);
        return;
    }
    SlipActionOptions o;
    o.ask = false;
    const SlipActionOutcome out = del_input(m_s, kActCorrected, {}, SlipActionForm::Method, o);
    // The dialog writes the corrected slip back and recounts (vomu_song).
    if (out.written)
        openCorrectedIssue(m_s, song().currentId());
    reread(cono);
}

// Returns the number of slips reissued, which can be less than the range and even 0; -1 is kept
// for a range in the wrong order or a refused question.
int CarDisp::reprintRange(double from, double to)
{
    if (from > to) {
        stop(kRangeAgain);
        return -1;
    }
    const QString question = eng::STR(from, 3) + QStringLiteral(" 번 부터") + eng::STR(to, 3) + QStringLiteral(" 번 까지")
        + QLatin1Char('\r') + QStringLiteral("재발행 하시겠습니까?");
    if (!yes(question))
        return -1;
    // The slips of the positions as listed at the last re-read.
    eng::MemCursor &l = list();
    // Slip numbers are collected before the first reissue, so that later re-reads and changed
    // positions cannot alter which slips the range meant.
    QList<double> conos;
    // The range is cut to the list: 0 to 99 over twelve rows takes rows 1 to 12. The row index is
    // one less than the position.
    for (int pos = qMax(1, int(from)); pos <= qMin(int(to), l.recordCount()); ++pos)
        conos << eng::Record(l, pos - 1).value(u"CONO").toNumber();
    // The slip to return to is the one in the global ccono as it stood before the loop, not the
    // current list row.
    const double keep = m_s.g().ccono.isSet() ? m_s.g().ccono() : -1;
    song().requery();
    int done = 0;
    SlipActionOptions o;
    o.ask = false;
    o.refusalBox = false; // a slip voided meanwhile is skipped
    o.preview = true;
    for (double cono : conos) {
        // The view is newer than the list, so each slip is checked again; one that is gone,
        // ambiguous or has CHEK 1 is passed over and not counted.
        if (!findSlip(cono) || song().value(u"CHEK").toNumber() == 1)
            continue;
        if (del_input(m_s, kActReissue, {}, SlipActionForm::Method, o).written)
            ++done;
    }
    reread(keep);
    return done;
}

// Checks source, target and the operator's consent in that order, and returns false at the first
// that fails, before the unit of work is begun. The slips take over the target's header fields
// along with its number.
bool CarDisp::move(const QString &comboText)
{
    eng::MemCursor &l = list();
    if (l.recordCount() == 0)
        return false;
    Globals &g = m_s.g();
    const QString day = g.yydate();
    eng::ViewCursor &v = song();
    eng::Connection &c = v.connection();
    const ServerSchedule from = scheduleOnServer(c, day, m_code);
    if (!from.found)
        return false;
    const QString ye = eng::STR(eng::roundHalfAway(from.ye, 0), 10);
    ui::messagebox(ye, ui::MB::OK, QString());
    const int chosen = chosenSchedule(comboText);
    if (chosen == 0) {
        stop(kMoveNoTarget);
        return false;
    }
    // The target first, before anything is written.
    const ServerSchedule to = scheduleOnServer(c, day, chosen);
    if (const QString r = targetRefusal(from.entity, from.hon, m_code, to); !r.isEmpty()) {
        stop(r);
        return false;
    }
    if (!yes(QStringLiteral("송장전체를 이동 하시겠습니까?")))
        return false;
    if (to.ye == 0)
        ui::messagebox(ye, ui::MB::OK, QString());

    const Header h = header();
    const eng::SqlRows t = c.query(QStringLiteral("SELECT \"scode\", \"saho\", \"hcode\", \"hyun\", \"bcode\", \"bhap\", \"s_ger\", "
                                                  "\"s_hyun\", \"s_tel\", \"h_tel\" FROM \"yejung\" WHERE \"id\" = ?"),
                                   {QVariant(to.id)});
    if (t.rows.empty())
        return false;
    const auto &tr = t.rows.front();
    // Names and selected columns are paired by index, so this array, the SELECT above and the
    // loop's limit of 10 must change together.
    static const char *const kCarried[] = {"SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "S_GER", "S_HYUN", "S_TEL", "H_TEL"};
    const eng::FieldList fields = slipFields();
    QStringList sets{QStringLiteral("\"code\" = ?")};
    eng::SqlParams params{QVariant(double(chosen))};
    for (int i = 0; i < 10; ++i) {
        const QString name = QString::fromLatin1(kCarried[i]);
        sets << QStringLiteral("%1 = ?").arg(eng::sqlName(name));
        params << eng::toSqlValue(fields[eng::findField(fields, name)].coerce(eng::Value(tr[i].toString())));
    }
    // The slips of the listed schedule that carry its header, void ones
    // too; only of its entity and kind (the target's).
    QString where = QStringLiteral("\"date\" = ? AND \"code\" = ? AND \"hon\" = ? AND COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = ?");
    // Parameters bind by position: eleven for the SET list, then these four, then six header
    // values, in the order in which the question marks appear in the statement.
    params << QVariant(day) << QVariant(m_code) << QVariant(from.hon) << QVariant(entityOf(from.entity));
    const QString headerValues[] = {h.scode, h.saho, h.hcode, h.hyun, h.bcode, h.bhap};
    static const char *const kHeader[] = {"SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP"};
    // Trimmed as the server's TRIM does, of blanks only: QString::trimmed()
    // also drops an ideographic space or a tab the name ends with.
    auto blanksTrimmed = [](const QString &t) {
        qsizetype from = 0, to = t.size();
        while (from < to && t.at(from) == u' ')
            ++from;
        while (to > from && t.at(to - 1) == u' ')
            --to;
        return t.mid(from, to - from);
    };
    for (int i = 0; i < 6; ++i) {
        where += QStringLiteral(" AND TRIM(%1) = ?").arg(eng::sqlName(QString::fromLatin1(kHeader[i])));
        params << QVariant(blanksTrimmed(headerValues[i]));
    }

    // The order inside the unit matters: slips first, then the planned quantity, then the
    // recounts. The quantity is written under the condition that the target's is still 0 on the
    // server, so one entered meanwhile is not overwritten. Its remainder takes the new quantity as
    // a parameter, because the column would still yield the old value within the same UPDATE.
    eng::UnitOfWork w(c);
    w.add(v);
    // A move that moves no slip is refused, not reported as done.
    w.exec(QStringLiteral("UPDATE \"songjang\" SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), where), params,
           eng::Expect::AtLeastOne);
    // The planned quantity travels to a target that has none.
    w.exec(QStringLiteral("UPDATE \"yejung\" SET \"ye\" = ?, \"jan\" = %1 WHERE \"id\" = ? AND \"ye\" = 0")
               .arg(remainderSql().replace(QStringLiteral("\"ye\""), QStringLiteral("?"))),
           {QVariant(from.ye), QVariant(from.ye), QVariant(to.id)});
    // Both schedules are recounted after the slips have changed their number: the old one loses
    // them and the new one gains them.
    for (const eng::ServerStatement &st : recountStatements(int(m_code), day))
        w.exec(st);
    for (const eng::ServerStatement &st : recountStatements(chosen, day))
        w.exec(st);
    w.commit();

    reread();
    refreshScheduleRows(m_s, {m_code, double(chosen)});
    ui::messagebox(kMoveCheck, ui::MB::OK, QString());
    return true;
}

// Writes trip numbers and running loads in list order, provided that the slips on the server still
// match the list. The count check sets ch to itself: it changes no value, but it affects a row
// just when the number of counted slips equals the number listed, and so can fail the unit.
bool CarDisp::renumber()
{
    if (!yes(QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?")))
        return false;
    eng::MemCursor &l = list();
    const double keep = l.eof() ? -1 : l.value(u"CONO").toNumber();
    const QString day = m_s.g().yydate();
    eng::ViewCursor &v = song();
    eng::Connection &c = v.connection();
    if (l.recordCount() == 0 || !scheduleOnServer(c, day, m_code).found) {
        reread(keep);
        return false;
    }
    // The list's slips in list order, as read.
    struct Row {
        double cono, lube;
    };
    QList<Row> rows;
    l.eachRow([&](const eng::Record &r) { rows << Row{r.value(u"CONO").toNumber(), r.value(u"LUBE").toNumber()}; });

    eng::UnitOfWork w(c);
    // No slip is issued, voided or moved on this schedule meanwhile: the
    // numbering's lock, then the schedule row's, as the recount takes it.
    lockSlipNumbers(w, c);
    w.add(v);
    // The recount is split around the slip updates: its first statement runs before them to take
    // the schedule row's lock, its last one after them to total the new state.
    const QList<eng::ServerStatement> recount = recountStatements(int(m_code), day);
    w.exec(recount.first());
    double sum = 0;
    int trip = 0;
    for (const Row &r : rows) {
        // Loads 6, 7.5 and 5.25 give trips 1, 2, 3 and running sums 6, 13.5, 18.75. Rounding at
        // each step keeps binary residue from building up over a long list.
        sum = eng::roundHalfAway(sum + r.lube, 2);
        ++trip;
        // The slip must still be this schedule's counted slip with the load
        // the list shows.
        w.exec(QStringLiteral("UPDATE \"songjang\" SET \"nuge1\" = ?, \"nuge2\" = ? WHERE \"date\" = ? AND \"code\" = ? AND "
                              "\"cono\" = ? AND \"chek\" <> 1 AND ROUND(\"lube\", 2) = ?"),
               {QVariant(double(trip)), QVariant(sum), QVariant(day), QVariant(m_code), QVariant(r.cono), QVariant(eng::roundHalfAway(r.lube, 2))},
               eng::Expect::ExactlyOne);
    }
    // ... and no other counted slip has come.
    w.exec(QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" WHERE \"date\" = ? AND \"code\" = ? AND (SELECT COUNT(*) FROM "
                          "\"songjang\" s WHERE s.\"date\" = ? AND s.\"code\" = ? AND s.\"chek\" <> 1) = ?"),
           {QVariant(day), QVariant(m_code), QVariant(day), QVariant(m_code), QVariant(double(rows.size()))},
           eng::Expect::ExactlyOne);
    w.exec(recount.last());
    try {
        w.commit();
    } catch (const eng::EngineError &e) {
        // Only a conflict becomes a notice and a false result, with the list re-read first so that
        // the operator sees the current slips behind it. Other errors go to the caller.
        if (e.number() != eng::ErrUpdateConflict)
            throw;
        reread(keep);
        stop(kRenumberRefused);
        return false;
    }
    reread(keep);
    refreshScheduleRows(m_s, {m_code});
    return true;
}

void CarDisp::leave()
{
    Globals &g = m_s.g();
    // The recount comes first, so the main window rebuilds its totals and truck list afterwards.
    // With no main window registered, the recount alone is done.
    Yejung_Apply(int(m_code), m_s.areas(), g);
    if (g.mirox.isSet() && g.mirox.get()) {
        MainForm &m = mainFormOf(g.mirox.get().data());
        m.tot_yejung();
        m.rebuildTruckList();
    }
}

} // namespace st
