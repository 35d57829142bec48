/*
 * Builds a small fixed-size form from a table of five text boxes and binds them to fields of the
 * hoching area. The constructor creates and binds the controls, and Init then puts the area on its
 * first record and refreshes, so the boxes are filled after binding. The form has no save step of
 * its own; Command1 releases it, and Destroy enables the main window again.
 */
#include "slips/slip_texts_form.h"

#include "common/main_form.h"
#include "data/station.h"
#include "slips/open.h"
#include "ui/controls.h"
#include "ui/fonts.h"

#include <QStyle>

namespace st {

namespace {

struct MaterialText {
    const char *box;
    const char16_t *field, *caption;
};
// The order here is the order on screen, and Init gives the focus to the first entry.
const MaterialText kTexts[] = {{"Text3", u"시멘c", u"시멘트 회사명"},
                               {"Text5", u"골재c", u"굵은골재 산지"},
                               {"Text1", u"잔골c", u"잔골재 산 지"},
                               {"Text2", u"혼화c", u"혼화제 회사명"},
                               {"Text4", u"기타", u"기        타"}};

} // namespace

SlipTextsForm::SlipTextsForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("송장관리"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("송장관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(420, 300);
    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("지정사항 입력"), this);
    heading->setFont(ui::formFont(QString(), 14, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(10, 10, 400, 30);
    // The result is tested below, so the boxes are still created, but unbound, when no such area
    // is found.
    eng::Cursor *h = s.areas().find(QStringLiteral("hoching"));
    int y = 56;
    for (const MaterialText &t : kTexts) {
        auto *label = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(t.box)), QString::fromUtf16(t.caption), this);
        label->setGeometry(20, y, 120, 26);
        auto *box = new ui::TextBox(QLatin1String(t.box), this);
        box->setGeometry(146, y, 250, 26);
        if (h)
            box->bindField(h, QString::fromUtf16(t.field));
        // The rows start at 56, 90, 124, 158 and 192; the last box ends at 218, clear of the quit
        // button at 246.
        y += 34;
    }
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("임의 발행 종료"));
    quit->setGeometry(356, 246, 50, 40);
}

void SlipTextsForm::Init()
{
    m_s.areas().select(QStringLiteral("hoching"));
    // The move comes before refresh, so that the bound boxes are refreshed on the first record.
    m_s.areas().area(QStringLiteral("hoching")).goTop();
    refresh();
    control<QWidget>(QLatin1String(kTexts[0].box))->setFocus();
}

void SlipTextsForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        release();
}

void SlipTextsForm::Destroy()
{
    Globals &g = m_s.g();
    // The main window may be absent, so both the variable and the form reference in it are tested.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

void openSlipTexts(Station &s)
{
    ui::FormRef<ui::Form> local;
    ui::runModal(local, new SlipTextsForm(s));
}

} // namespace st
