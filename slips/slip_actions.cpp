/*
 * Carries out an action on the current slip of chul_song, such as voiding, restoring, reprinting
 * or correcting it. slipChange decides from the slip's status what is to be written, copied or
 * printed without touching any data, and del_input then does it. The order there matters: the slip
 * and the recount of its schedule are stored in one unit of work, the view is read again, and
 * after that the print buffer is filled and printed. Because a reread can move the rows, the slip
 * is found again by its server id.
 */
#include "slips/slip_actions.h"

#include "common/main_form.h"
#include "common/standby_update.h"
#include "console/open.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/settings.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule_recount.h"
#include "status/open.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kProgram = QStringLiteral("del_input");

eng::ViewCursor &slipView(Station &s)
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&s.areas().area(QStringLiteral("chul_song")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), kProgram);
    return *v;
}

bool asked(const SlipAction &a)
{
    return a.question.isEmpty()
        || ui::messagebox(a.question, ui::MB::YesNo | ui::MB::Question, QStringLiteral("아니오 예")) == ui::ID::Yes;
}

} // namespace

// An id that is no longer listed ends at the first row. Row indexes count from 0, go() from 1.
void goToSlipId(eng::ViewCursor &v, qint64 id)
{
    for (int row : v.visibleRows())
        if (v.rowId(row) == id) {
            v.go(row + 1);
            return;
        }
    v.goTop();
}

// Does nothing when chul_yejung is not open as a view. The break re-reads a row once even when the
// same code is passed twice, as del_input does when a slip kept its schedule.
void refreshScheduleRows(Station &s, std::initializer_list<double> codes)
{
    auto *y = dynamic_cast<eng::ViewCursor *>(s.areas().find(QStringLiteral("chul_yejung")));
    if (!y)
        return;
    const int fCode = y->requireField(u"CODE");
    for (int row = 0; row < y->recordCount(); ++row)
        if (!y->rowDeleted(row))
            for (double code : codes)
                if (y->valueAt(row, fCode).toNumber() == code) {
                    y->refreshRow(row);
                    break;
                }
}

const QList<SlipAction> &slipActions()
{
    // Voiding and the return trip share status 1 and differ in the word alone, so checks that must
    // tell them apart compare the word. The status -1 marks the action that writes no slip.
    static const QList<SlipAction> table = {
        {kActVoid, QStringLiteral("삭제 하시겠습니까?"), 1, QStringLiteral("삭제")},
        {kActRestore, QStringLiteral("복구 하시겠습니까?"), 0, QStringLiteral("복구")},
        {kActReturn, QStringLiteral("회차 처리 하시겠습니까?"), 1, QStringLiteral("회차")},
        {kActReissue, QStringLiteral("재발행 하시겠습니까?"), 2, QStringLiteral("재발")},
        {kActCorrected, QStringLiteral("수정발행 하시겠습니까?"), 3, QStringLiteral("수정")},
        {kActPlantSwap, QStringLiteral("호기 수정 하시겠습니까?"), 4, QStringLiteral("호기")},
        {kActTripOnly, QStringLiteral("탕수 수정 하시겠습니까?"), 5, QStringLiteral("탕수")},
        {kActWaterTrucks, QString(), -1, QString()},
    };
    return table;
}

const SlipAction *slipAction(int code)
{
    for (const SlipAction &a : slipActions())
        if (a.code == code)
            return &a;
    return nullptr;
}

// Plants swap within the pairs 1-2 and 3-4; another or an empty value gives nullopt, which
// slipChange turns into a refusal.
std::optional<QString> swappedPlant(const QString &bno)
{
    const QString b = bno.trimmed();
    if (b == QLatin1String("1"))
        return QStringLiteral("2");
    if (b == QLatin1String("2"))
        return QStringLiteral("1");
    if (b == QLatin1String("3"))
        return QStringLiteral("4");
    if (b == QLatin1String("4"))
        return QStringLiteral("3");
    return std::nullopt;
}

// An unknown code or one without a slip status returns the change as constructed, with nothing
// asked for. Voiding a slip already marked void, or returning one already marked returned, comes
// back the same way.
SlipChange slipChange(int code, double chek, const QString &word, const QString &bno, const QString &reason,
                      SlipActionForm form)
{
    SlipChange c;
    const SlipAction *a = slipAction(code);
    if (!a || a->status < 0)
        return c;
    const QString w = word.trimmed();
    auto set = [&] {
        c.write = true;
        c.chek = a->status;
        c.word = a->word;
    };
    switch (code) {
    case kActVoid:
        // The word is tested, not CHEK: a returned slip has CHEK 1 as well and can still be
        // voided, while one already marked "삭제" is not written again.
        if (w != a->word) {
            set();
        }
        break;
    case kActRestore:
        // A slip with status 1 is restored in both forms, a trip-only slip (5) just through
        // Method; status 0, 2, 3 or 4 leaves the change empty.
        if (chek == 1 || (chek == 5 && form == SlipActionForm::Method)) {
            set();
            c.standby = form == SlipActionForm::Method;
        }
        break;
    case kActReturn:
        if (w != a->word) {
            set();
            c.remk = form == SlipActionForm::Program ? QStringLiteral("임의 회차") : reason.trimmed();
        }
        break;
    case kActReissue:
        // A reprint must not change what the slip counts: a void or return
        // trip stays out, a trip-only slip stays trip-only.
        if (chek == 1) {
            c.refusal = kReissueOfVoidRefused;
            break;
        }
        set();
        if (chek == 5) {
            c.chek = 5;
            c.word = QStringLiteral("탕수");
        }
        c.print = true;
        c.buffer = true;
        break;
    case kActCorrected:
        set();
        c.buffer = true;
        break;
    case kActPlantSwap:
        if (const auto b = swappedPlant(bno)) {
            set();
            c.bno = *b;
        } else {
            c.refusal = QStringLiteral("호기가 \"%1\" 인 송장은 호기수정을 할 수 없습니다.").arg(bno.trimmed());
        }
        break;
    case kActTripOnly:
        set();
        break;
    default:
        break;
    }
    return c;
}

// Looks for the highest NUGE1 below nuge1 among the listed slips of the schedule, leaving out
// those with CHEK 1. For trip 5 with trips 2, 3 and 4 listed and 4 void, it returns the truck of
// trip 3. Of equal trip numbers the first row met wins; without an earlier trip the result is
// empty.
QString previousTruckOf(const eng::Cursor &slips, double code, double nuge1)
{
    const int fCode = slips.requireField(u"CODE"), fChek = slips.requireField(u"CHEK"),
              fNuge1 = slips.requireField(u"NUGE1"), fCno = slips.requireField(u"CNO");
    double best = -1;
    QString cno;
    for (int row : slips.visibleRows()) {
        const double n = slips.valueAt(row, fNuge1).toNumber();
        if (slips.valueAt(row, fCode).toNumber() != code || slips.valueAt(row, fChek).toNumber() == 1 || n >= nuge1
            || n <= best)
            continue;
        best = n;
        cno = slips.valueAt(row, fCno).toText();
    }
    return cno;
}

// Fields are matched by name, and a buffer field the slip lacks keeps its former value. Record 1
// is reused; it is appended first when the buffer is empty.
void copySlipToBuffer(const eng::Cursor &slip, eng::Cursor &buffer)
{
    if (buffer.recordCount() == 0)
        buffer.appendBlank();
    buffer.go(1);
    for (int f = 0; f < buffer.fieldCount(); ++f) {
        const int from = slip.fieldIndex(buffer.fields()[size_t(f)].name);
        if (from >= 0)
            buffer.replace(f, slip.value(from));
    }
}

ReissuePrint reissuePrint(double 송장인쇄, const QString &prtUse)
{
    if (송장인쇄 != 1)
        return ReissuePrint::Nothing;
    return prtUse.trimmed().compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0 ? ReissuePrint::TextSlip
                                                                                     : ReissuePrint::Layout;
}

// A PRT of 2 gives print\SONG32; decimals are cut off.
QString reissueLayout(double prt)
{
    return QStringLiteral("print\\SONG3%1").arg(int(prt));
}

// The way Nothing prints nothing, and preview matters for Layout alone: the text slip goes out the
// same way with or without it.
void printSlipBuffer3(Station &s, ReissuePrint way, const QString &layout, bool preview)
{
    eng::Cursor &buffer = s.areas().area(QStringLiteral("song3_prt"));
    if (way == ReissuePrint::TextSlip) {
        printTextSlip(s, QStringLiteral("3"));
    } else if (way == ReissuePrint::Layout) {
        if (preview) {
            printLayout(s, layout, buffer, true, rpt::RowSource::FirstRecord);
        } else {
            PrintTarget t;
            t.destination = rpt::Destination::Printer;
            t.printer = s.settings()->printer().trimmed();
            printLayoutTo(s, layout, buffer, t, rpt::RowSource::FirstRecord);
        }
    }
}

SlipActionOutcome del_input(Station &s, int nKey, const QString &pRemark, SlipActionForm form,
                            const SlipActionOptions &options)
{
    SlipActionOutcome out;
    const SlipAction *a = slipAction(nKey);
    if (!a)
        return out;
    // Water trucks: the list o_chul, without a question; it needs no slip.
    if (nKey == kActWaterTrucks) {
        openWaterTruckList(s);
        out.answered = true;
        return out;
    }
    eng::ViewCursor &song = slipView(s);
    if (song.count() == 0 || song.eof())
        return out;
    if (options.ask && !asked(*a))
        return out;
    out.answered = true;

    Globals &g = s.g();
    // Read before the write, because requery() replaces the rows and the position; the id finds
    // the slip again and cono names it in the conflict message.
    const qint64 id = song.currentId();
    const double code = song.value(u"CODE").toNumber();
    const QString cono = song.value(u"CONO").toText().trimmed();
    g.so_pos = double(song.recno());
    if (nKey != kActPlantSwap && nKey != kActTripOnly)
        g.ccode = code;

    const SlipChange c = slipChange(nKey, song.value(u"CHEK").toNumber(), song.value(u"CHEK_CONT").toText(),
                                    song.value(u"BNO").toText(), pRemark, form);
    if (!c.refusal.isEmpty()) {
        out.refusal = c.refusal;
        if (options.refusalBox)
            ui::messagebox(c.refusal, ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
        return out;
    }
    if (c.write) {
        song.replace(u"CHEK", eng::Value(c.chek));
        song.replace(u"CHEK_CONT", eng::Value(c.word));
        if (c.remk)
            song.replace(u"REMK", eng::Value(*c.remk));
        if (c.bno)
            song.replace(u"BNO", eng::Value(*c.bno));
        // The slip update and both recounts commit together, so the schedule's figures cannot be
        // stored without the slip or the slip without them. One recount goes by the code and the
        // work day, the other by the slip's id alone.
        eng::UnitOfWork w(song.connection());
        w.add(song);
        for (const eng::ServerStatement &st : recountStatements(int(code), g.yydate()))
            w.exec(st);
        for (const eng::ServerStatement &st : recountStatementsOfSlip(id))
            w.exec(st);
        try {
            w.commit();
        } catch (const eng::EngineError &e) {
            if (e.number() != eng::ErrUpdateConflict)
                throw;
            song.revert();
            song.requery();
            goToSlipId(song, id);
            throw eng::EngineError(eng::ErrUpdateConflict,
                                   QStringLiteral("송장 No %1 은(는) 다른 곳에서 바뀌었습니다. 목록을 다시 읽었고 아무것도 바꾸지 않았습니다.")
                                       .arg(cono),
                                   kProgram);
        }
        out.written = true;
        song.requery();
        goToSlipId(song, id);
        refreshScheduleRows(s, {code, song.value(u"CODE").toNumber()});
    }
    if (c.standby)
        StandbyUpdate(song.value(u"DATE").toText(), song.value(u"CNO").toText());

    // Copied after the reread, so the buffer holds the new status and word. F_CARNO follows the
    // copy, which could otherwise overwrite it.
    if (c.buffer) {
        eng::Cursor &buffer = s.areas().area(QStringLiteral("song3_prt"));
        copySlipToBuffer(song, buffer);
        if (nKey == kActReissue) {
            buffer.replace(u"F_CARNO",
                           eng::Value(previousTruckOf(song, song.value(u"CODE").toNumber(), song.value(u"NUGE1").toNumber())));
            g.pbsangsan = eng::Value(false);
        } else {
            g.수정발행 = 1.0;
            g.임의발행 = 0.0;
            // The caller opens the corrected issue (openCorrectedIssue).
        }
    }

    if (form == SlipActionForm::Program) {
        // The old program called a main form vanop that no station has;
        // the running main form's totals and schedule grid are refreshed.
        if (g.mirox.isSet() && g.mirox.get()) {
            MainForm &m = mainFormOf(g.mirox.get().data());
            // These three actions bring the day totals up to date; the others just redraw the
            // schedule grid.
            if (nKey == kActVoid || nKey == kActRestore || nKey == kActReturn)
                m.tot_yejung();
            if (ui::Grid *grid = m.Grid3())
                grid->refresh();
        }
    }

    // Printing comes after the commit, so a print error leaves the slip's new status stored.
    if (c.print) {
        out.printed = reissuePrint(g.송장인쇄.get(), g.prt_use.get());
        const QString layout = options.layout.isEmpty() ? reissueLayout(song.value(u"PRT").toNumber()) : options.layout;
        printSlipBuffer3(s, out.printed, layout, options.preview);
    }
    return out;
}

} // namespace st
