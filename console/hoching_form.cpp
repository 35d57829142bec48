/*
 * Shows four texts of one record in the hoching area for editing and hands them to the station's
 * globals on exit. The constructor builds the boxes from a table and binds them to the record's
 * fields, Init puts the cursor on the record, and Command1_Click copies the fields out. Init and
 * Destroy disable and enable the form held in form_chk, so openHoching has to set that first.
 */
#include "console/hoching_form.h"

#include "data/station.h"
#include "ui/controls.h"
#include "ui/fonts.h"

#include <QStyle>

namespace st {

namespace {

struct Mark {
    const char *box;
    const char16_t *field, *caption;
};
// The constructor makes one label and one box per entry, from top to bottom. Init gives the focus
// to the first entry's box, so the order matters.
const Mark kMarks[] = {{"txtMixOld", u"MixOld", u"구재혼합물:"},
                       {"txtMixNew", u"MixNew", u"신재혼합물:"},
                       {"RecycleQty", u"RecycleQty", u"재생골재사용량:"},
                       {"txtMixRecycle", u"MixRecycle", u"재활용혼합물:"}};

} // namespace

HochingForm::HochingForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("hoching"), parent)
    , m_station(s)
{
    const QString title = QStringLiteral("재생 아스콘 표시사항");
    setWindowTitle(title);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(360, 250);
    auto *heading = new ui::Label(QStringLiteral("Label1"), title, this);
    heading->setFont(ui::formFont(QString(), 14, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(10, 10, 340, 30);
    eng::Cursor *h = s.areas().find(QStringLiteral("hoching"));
    int y = 56;
    for (const Mark &m : kMarks) {
        auto *label = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(m.box)), QString::fromUtf16(m.caption), this);
        label->setGeometry(20, y, 120, 26);
        auto *box = new ui::TextBox(QLatin1String(m.box), this);
        box->setGeometry(146, y, 150, 26);
        // When the area is not found the boxes are still built, only unbound.
        if (h)
            box->bindField(h, QString::fromUtf16(m.field));
        // The boxes start at 56, 90, 124 and 158; the last ends at 184, above the exit button at
        // 196.
        y += 34;
    }
    auto *exit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("임의 발행 종료"));
    exit->setGeometry(306, 196, 40, 40);
}

void HochingForm::Init()
{
    Globals &g = m_station.g();
    if (g.form_chk.get().isSet())
        g.form_chk.get()->setEnabled(false);
    eng::Cursor &h = m_station.areas().area(QStringLiteral("hoching"));
    // The bound boxes follow the cursor's record, so it is placed before refresh fills them.
    h.go(1);
    refresh();
    control<QWidget>(QLatin1String(kMarks[0].box))->setFocus();
}

void HochingForm::Destroy()
{
    Globals &g = m_station.g();
    g.임의발행 = 0.0;
    g.수정발행 = 0.0;
    if (g.form_chk.get().isSet())
        g.form_chk.get()->setEnabled(true);
}

// Takes the same road as the button, so the globals are filled on this exit too.
void HochingForm::escape()
{
    Command1_Click();
}

void HochingForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        Command1_Click();
}

void HochingForm::Command1_Click()
{
    Globals &g = m_station.g();
    const eng::Cursor &h = m_station.areas().area(QStringLiteral("hoching"));
    // Read from the record, not from the boxes: typed text counts once its box has stored it.
    g.sMixOld = h.value(u"MixOld").toText().trimmed();
    g.sMixNew = h.value(u"MixNew").toText().trimmed();
    g.sMixRecycle = h.value(u"MixRecycle").toText().trimmed();
    g.sRecycleQty = h.value(u"RecycleQty").toText().trimmed();
    release();
}

void openHoching(Station &s, ui::Form *host)
{
    Globals &g = s.g();
    // Set before the form runs, because Init disables whatever form_chk holds.
    g.form_chk = host;
    ui::runModal(g.lsong_name.ref(), new HochingForm(s));
}

} // namespace st
