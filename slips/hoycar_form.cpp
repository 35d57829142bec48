/*
 * Shows the current slip of chul_song in a one-line window, takes a target schedule number and a
 * time, and hands them to divertLoad when Enter is pressed in the last box. One table drives both
 * the building of the boxes and their filling, so the constructor and Init stay in step. The main
 * form is disabled from Init until Destroy, which also brings its totals up to date. A refusal
 * keeps the window open for another number; the other normal ends of confirmKey release it.
 */
#include "slips/hoycar_form.h"

#include "common/main_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "slips/hoycar.h"
#include "slips/open.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

namespace {

struct Box {
    const char *name;
    const char *field; // empty: not from the slip
    const char *mask;
    QRect at;
    bool editable;
};

// The load shows as "99.99": a load of ten tons and more does not fit
// "9.99".
const Box kBoxes[] = {
    {"Text16", "CODE", "99", QRect(10, 10, 36, 26), false},      {"Text17", "SAHO", "", QRect(50, 10, 200, 26), false},
    {"Text18", "HYUN", "", QRect(254, 10, 200, 26), false},      {"Text19", "BCODE", "9-999", QRect(458, 10, 60, 26), false},
    {"Text20", "BHAP", "", QRect(522, 10, 228, 26), false},      {"Text21", "LUBE", "99.99", QRect(10, 44, 60, 26), false},
    {"Text22", "", "", QRect(74, 44, 60, 26), false},            {"Text23", "CNO", "9999", QRect(138, 44, 56, 26), false},
    {"Text24", "NAME", "", QRect(198, 44, 100, 26), false},      {"Text25", "TIME", "XXXX", QRect(302, 44, 56, 26), false},
    {"Text26", "BNO", "9", QRect(362, 44, 30, 26), false},       {"Text27", "CODE", "99", QRect(520, 44, 40, 26), true},
    {"Text28", "", "XXXX", QRect(564, 44, 60, 26), true},        {"Text29", "BNO", "9", QRect(628, 44, 30, 26), true}};

} // namespace

HoycarForm::HoycarForm(Station &s, QWidget *parent) : ui::Form(QStringLiteral("hoycar"), parent), m_s(s)
{
    setWindowTitle(QStringLiteral("회차발행"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(760, 80);
    for (const Box &b : kBoxes) {
        auto *t = new ui::TextBox(QString::fromUtf8(b.name), this);
        t->setGeometry(b.at);
        if (*b.mask)
            t->setMask(QString::fromUtf8(b.mask));
        if (!b.editable) {
            t->setEnabled(false);
            QPalette p = t->palette();
            // Locked boxes take the active text colour, since Qt would otherwise draw the disabled
            // text greyed.
            p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
            t->setPalette(p);
        }
    }
    control<ui::TextBox>(QStringLiteral("Text29"))->keyPress = [this](const ui::EngineKey &k) {
        confirmKey(k.code);
        return true;
    };
}

void HoycarForm::Init()
{
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(false);
    eng::Cursor &song = m_s.areas().area(QStringLiteral("chul_song"));
    g.so_pos = double(song.recno());
    for (const Box &b : kBoxes) {
        auto *t = control<ui::TextBox>(QString::fromUtf8(b.name));
        // Text22 and Text28 have no field and are skipped here; Text28 then gets "-", which
        // divertLoad reads as the current time.
        if (*b.field)
            t->setValue(song.value(QString::fromUtf8(b.field)));
    }
    control<ui::TextBox>(QStringLiteral("Text28"))->setValue(QStringLiteral("-"));
    control<ui::TextBox>(QStringLiteral("Text27"))->setFocus();
}

// Enter confirms; another key closes the window without diverting. Init puts the slip's own CODE
// in both Text16 and Text27, so Enter on an untouched number also just closes: with 12 in both,
// divertLoad is not called.
void HoycarForm::confirmKey(int key)
{
    const QString from = control<ui::TextBox>(QStringLiteral("Text16"))->value().trimmed();
    const QString to = control<ui::TextBox>(QStringLiteral("Text27"))->value().trimmed();
    if (key != ui::Key::Enter || from == to) {
        reloadCarDisp(m_s);
        release();
        return;
    }
    const Diversion d = divertLoad(m_s, to, control<ui::TextBox>(QStringLiteral("Text28"))->value());
    if (!d.refusal.isEmpty()) {
        // Nothing was written: the number can be typed again.
        ui::messagebox(d.refusal, ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
        control<ui::TextBox>(QStringLiteral("Text27"))->setFocus();
        return;
    }
    release();
}

// Undoes the disabling done in Init under the same test, so a station without a running main form
// passes through both unchanged.
void HoycarForm::Destroy()
{
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get()) {
        MainForm &m = mainFormOf(g.mirox.get().data());
        m.setEnabled(true);
        m.tot_yejung();
    }
}

void openHoycar(Station &s)
{
    auto *form = new HoycarForm(s);
    ui::FormRef<ui::Form> local;
    ui::runModal(local, form);
}

} // namespace st
