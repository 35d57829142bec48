/*
 * Decides where a picked row is written and writes it there. handOverFlags reads the station's
 * globals into plain values, handOverPlan turns these into an ordered list of targets without
 * touching any window or record, and writePick writes one target through writeRow or writeBoxes. A
 * missing row, field or box does not stop the rest: its name is collected, and missedTargets makes
 * one error of the names for the caller to throw.
 */
#include "masters/handover.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "ui/controls.h"

namespace st {

namespace {

bool is(double v, double n)
{
    return v == n;
}

// A global's number, nullopt when the station does not create it or it is
// still false.
std::optional<double> numberOf(const Global<Num> &g)
{
    if (!g.exists() || !g.isSet())
        return std::nullopt;
    return g.get();
}

double numberOr0(const Global<Num> &g)
{
    return numberOf(g).value_or(0.0);
}

QWidget *findBox(QWidget *host, const QString &name)
{
    // Names ignore case (TEXT22 and Text22 are one box). Nearest first, and
    // never inside a nested panel that takes its own picks: the schedule-entry
    // panel on a main form has boxes named as the console's (Text22, Text35),
    // and the console's truck must not land in the panel's aggregate box.
    QList<QWidget *> level{host};
    while (!level.isEmpty()) {
        QList<QWidget *> next;
        for (QWidget *parent : std::as_const(level))
            for (QObject *o : parent->children()) {
                auto *w = qobject_cast<QWidget *>(o);
                if (!w)
                    continue;
                if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    return w;
                // A receiver is itself compared by name above; only its children are left out. So
                // a search for yej_input1 finds the panel, while a search for Text22 does not
                // enter it.
                if (!dynamic_cast<PickReceiver *>(w))
                    next << w;
            }
        level = std::move(next);
    }
    return nullptr;
}

QStringList writeBoxes(Station &s, const QString &panel, const PickWrites &writes)
{
    const QString where = panel.isEmpty() ? QStringLiteral("FORM_chk") : QStringLiteral("FORM_chk.") + panel;
    ui::Form *form = s.g().form_chk.get().isSet() ? s.g().form_chk.get().data() : nullptr;
    QWidget *host = form;
    if (host && !panel.isEmpty())
        host = findBox(form, panel);
    QStringList missed;
    // Without a form or panel every name is reported, such as FORM_chk.yej_input1.Text18.
    for (const PickWrite &w : writes)
        if (!host || !putPickBox(host, w.name, w.value))
            missed << where + QLatin1Char('.') + w.name;
    return missed;
}

QStringList writeRow(eng::Cursor *c, const QString &alias, int recno, const PickWrites &writes)
{
    QStringList missed;
    // A recno of 12 in a view of 9 rows goes to row 9; a recno of 0 leaves the cursor where it
    // stands.
    if (c && recno > 0)
        c->go(qMin(recno, c->recordCount()));
    // With no current row nothing is written and all the names count as missed.
    if (!c || c->currentRow() < 0) {
        for (const PickWrite &w : writes)
            missed << alias + QLatin1Char('.') + w.name;
        return missed;
    }
    for (const PickWrite &w : writes) {
        const int f = c->fieldIndex(w.name);
        if (f < 0)
            missed << alias + QLatin1Char('.') + w.name;
        else
            c->replace(f, w.value);
    }
    return missed;
}

} // namespace

// host must not be null. A receiver answers alone: when it refuses a name, its text boxes are not
// searched. Otherwise the nearest widget of that name decides, and one that is not a text box
// gives false.
bool putPickBox(QWidget *host, const QString &box, const eng::Value &v)
{
    if (auto *r = dynamic_cast<PickReceiver *>(host))
        return r->receivePick(box, v);
    auto *t = qobject_cast<ui::TextBox *>(findBox(host, box));
    if (!t)
        return false;
    t->setValue(v);
    return true;
}

// Depends on its arguments only. For a truck in the shipping station with bp1Sele 1, no slip edit
// and HEAD1 0, the plan is ConsoleBoxes1, then Queue1; with HEAD1 at 3 the queue is left out.
HandOverPlan handOverPlan(bool shipping, PickerKind picker, const HandOverFlags &f)
{
    HandOverPlan p;
    const double head = f.head.value_or(0.0);
    // Tested before everything else, so HEAD 10 overrides the slip-edit and plant flags.
    if (is(head, 10)) {
        p.maintenance = true;
        p.headAfter = 0.0;
        return p;
    }
    const bool slipEdit = is(f.임의발행, 1) || is(f.수정발행, 1);
    auto panel = [&] {
        p.targets << PickTarget::PanelBoxes;
        p.headAfter = 0.0;
    };
    switch (picker) {
    case PickerKind::Bhap:
        break; // the mix picker writes into no caller's row or box
    case PickerKind::Car:
        // The status station is settled first, so slip-edit flags do not redirect its truck pick.
        if (!shipping) {
            p.targets << PickTarget::StatusBoxes;
        } else if (slipEdit) {
            p.targets << PickTarget::Song3Prt << PickTarget::SlipBoxes;
        } else {
            if (is(f.bp1Sele, 1))
                p.targets << PickTarget::ConsoleBoxes1;
            if (is(f.bp2Sele, 1))
                p.targets << PickTarget::ConsoleBoxes2;
            if (is(f.head1.value_or(0.0), 0)) {
                if (is(f.bp1Sele, 1))
                    p.targets << PickTarget::Queue1;
                if (is(f.bp2Sele, 1))
                    p.targets << PickTarget::Queue2;
            }
        }
        break;
    case PickerKind::Ger:
    case PickerKind::Hyun:
        // A slip edit goes before HEAD: with HEAD 5 the pick still goes to the slip, and HEAD
        // stays 5 because only the panel branch resets it.
        if (slipEdit)
            p.targets << PickTarget::Song3Prt << PickTarget::SlipBoxes;
        else if (shipping && is(head, 0))
            p.targets << PickTarget::ScheduleRow;
        else if (is(head, 5))
            panel();
        break;
    case PickerKind::Material:
        // No slip dialog opens them: the slip-edit flags play no part.
        if (shipping && is(head, 0))
            p.targets << PickTarget::ScheduleRow;
        else if (is(head, 5))
            panel();
        break;
    }
    return p;
}

// HEAD and HEAD1 keep the difference between unset and 0; the other flags fall back to 0.
HandOverFlags handOverFlags(const Globals &g)
{
    HandOverFlags f;
    f.head = numberOf(g.head);
    f.임의발행 = numberOr0(g.임의발행);
    f.수정발행 = numberOr0(g.수정발행);
    f.bp1Sele = numberOr0(g.bp1_sele);
    f.bp2Sele = numberOr0(g.bp2_sele);
    f.head1 = numberOf(g.head1);
    return f;
}

bool shippingStation(const Station &s)
{
    const Global<Txt> &mode = s.g().ch_vomu;
    if (!mode.exists() || !mode.isSet())
        return s.isShipping();
    // Case and surrounding blanks do not count, so " chul " is the shipping station too.
    return mode.get().trimmed().compare(QLatin1String("CHUL"), Qt::CaseInsensitive) == 0;
}

QStringList writePick(Station &s, PickTarget target, const PickWrites &writes)
{
    eng::WorkAreas &a = s.areas();
    switch (target) {
    case PickTarget::ScheduleRow: {
        // recpos lowered to the row count; 0 writes where the view stands.
        const int recpos = int(s.g().recpos.get());
        return writeRow(a.find(QStringLiteral("chul_yejung")), QStringLiteral("chul_yejung"), recpos, writes);
    }
    case PickTarget::Song3Prt:
        return writeRow(a.find(QStringLiteral("song3_prt")), QStringLiteral("song3_prt"), 0, writes);
    case PickTarget::Queue1:
        return writeRow(a.find(QStringLiteral("ch_ip1")), QStringLiteral("ch_ip1"), 0, writes);
    case PickTarget::Queue2:
        return writeRow(a.find(QStringLiteral("ch_ip2")), QStringLiteral("ch_ip2"), 0, writes);
    case PickTarget::PanelBoxes:
        return writeBoxes(s, QStringLiteral("yej_input1"), writes);
    // These four share one lookup from the form itself; what tells them apart is the box names the
    // caller passes.
    case PickTarget::SlipBoxes:
    case PickTarget::ConsoleBoxes1:
    case PickTarget::ConsoleBoxes2:
    case PickTarget::StatusBoxes:
        return writeBoxes(s, {}, writes);
    }
    return {};
}

// Builds the error and does not throw it, so the caller chooses the moment.
eng::EngineError missedTargets(const QStringList &missed)
{
    return eng::EngineError(eng::ErrMemberNotFound,
                            QStringLiteral("선택한 값을 넣을 곳이 없습니다: %1").arg(missed.join(QStringLiteral(", "))),
                            missed.join(QStringLiteral(", ")));
}

} // namespace st
