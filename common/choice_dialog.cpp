/*
 * Builds and runs a modal dialog with side by side groups of stacked buttons and returns which
 * button was clicked. form1 checks the arguments, stores a ChoiceForm in the global yyes and
 * enters the modal loop; the form's timer then calls yesno, which takes sizes and captions from
 * choiceLayout and fills the form with UserCmdGroup widgets. A click travels back through
 * UserCmdGroup::clicked, which sets the form's retval and releases it, ending the loop.
 */
#include "common/choice_dialog.h"

#include "data/station.h"
#include "engine/cp949.h"
#include "engine/error.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace st {

namespace {

const QString kMessageFace = QStringLiteral("견고딕");
const QString kButtonFace = QStringLiteral("바탕체");

// A child widget does not paint its palette background by itself; setAutoFillBackground makes the
// colour show.
void paint(QWidget *w, const QColor &back, const QColor &text = Qt::black)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Example: "1,2,YES NO  " with m_leng 4. The second comma is byte 3, so base is 4; group 1 takes
// bytes 4 to 7, "YES ", and group 2 takes 8 to 11, "NO  ". A slice past the end of str1 gives an
// empty caption.
QString choiceCaption(const QString &str1, int m_leng, int r)
{
    // Byte offset after the second comma (commas are single bytes).
    int base = 0;
    int commas = 0;
    int offset = 0;
    QList<QPair<int, QString>> chars; // byte offset and character
    for (qsizetype i = 0; i < str1.size(); ++i) {
        QString c(str1.at(i));
        // A surrogate pair is one character; split, its halves would be measured and cut
        // separately.
        if (str1.at(i).isHighSurrogate() && i + 1 < str1.size() && str1.at(i + 1).isLowSurrogate())
            c += str1.at(++i);
        chars.append({offset, c});
        offset += eng::cp949::width(c);
        if (c == QLatin1String(",") && ++commas == 2)
            base = offset;
    }
    const int start = base + m_leng * (r - 1);
    const int end = start + m_leng;
    QString out;
    // Takes whole characters only. With "가나다", no commas and m_leng 3, "나" covers bytes 2 and 3,
    // across the border of two slices: group 1 gets "가", group 2 gets "다" and "나" appears in
    // neither.
    for (const auto &[at, c] : chars)
        if (at >= start && at + eng::cp949::width(c) <= end)
            out += c;
    return out;
}

// Example: mcount 2, m_leng 4, y_no 3. Buttons are 50 wide and the form is 60 * 2 + 20 = 140 by 90
// + 2 * 27 = 144. The groups start at x 10 and 70 and are 3 * 27 - 2 = 79 high, as no gap follows
// the last button.
ChoiceLayout choiceLayout(int mcount, int m_leng, const QString &str1, int y_no)
{
    const int rows = y_no == 0 ? 1 : y_no;
    ChoiceLayout l;
    l.buttonWidth = m_leng * 10 + 10;
    l.form = QSize((l.buttonWidth + 10) * mcount + 20, 90 + (rows - 1) * 27);
    l.message = QRect(3, 10, l.form.width() - 6, 25);
    for (int r = 1; r <= mcount; ++r) {
        l.groups << QRect((r - 1) * (l.buttonWidth + 10) + 10, 50, l.buttonWidth,
                          rows * l.buttonStep - (l.buttonStep - l.buttonHeight));
        l.captions << choiceCaption(str1, m_leng, r);
    }
    return l;
}

// Button names restart at Command1 in each group, so a name alone does not identify a button
// within the form. The height formula has to agree with the group rectangles in choiceLayout.
UserCmdGroup::UserCmdGroup(const QString &name, int tabIndex, int buttons, const QString &caption, int buttonWidth,
                           QWidget *parent)
    : QWidget(parent)
    , m_tabIndex(tabIndex)
{
    setObjectName(name);
    paint(this, QColor(0, 255, 0));
    const ChoiceLayout l; // button height and step
    for (int k = 1; k <= buttons; ++k) {
        auto *b = new ui::CommandButton(QStringLiteral("Command%1").arg(k), caption, this);
        b->setFont(ui::formFont(kButtonFace, 12, true));
        b->setGeometry(0, (k - 1) * l.buttonStep, buttonWidth, l.buttonHeight);
        b->click = [this, k] { clicked(k); };
    }
    // Sized to its buttons.
    resize(buttonWidth, buttons * l.buttonStep - (l.buttonStep - l.buttonHeight));
}

void UserCmdGroup::clicked(int button)
{
    ui::Form *f = ui::formOf(this);
    if (!f)
        return;
    // The group counts from 0 and the button from 1. retval must be set before release, since
    // release closes the form and the result is read from it.
    f->retval = QStringLiteral("%1/%2").arg(m_tabIndex).arg(button);
    f->release();
}

ChoiceForm::ChoiceForm(const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1,
                       int y_no)
    : ui::Form(QStringLiteral("form1"))
    , m_msg(msg)
    , m_msgChk(msg_chk)
    , m_str1(str1)
    , m_mcount(mcount)
    , m_mleng(m_leng)
    , m_yno(y_no)
    , m_timer(new ui::Timer(QStringLiteral("Timer1"), this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Invisible until yesno has built it: a dialog that hides ends its own
    // modal loop, so it only turns transparent.
    setWindowOpacity(0.0);
    m_timer->onTimer = [this] {
        // Switched off before building, so that a second tick cannot add another set of controls
        // to the same form.
        m_timer->setEnabled(false);
        yesno(*this, m_msg, m_msgChk, m_mcount, m_mleng, m_str1, m_yno);
    };
}

void ChoiceForm::Init()
{
    m_timer->setInterval(500);
}

void yesno(ui::Form &yyes, const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1,
           int y_no)
{
    const ChoiceLayout l = choiceLayout(mcount, m_leng, str1, y_no);
    yyes.setUpdatesEnabled(false);
    paint(&yyes, Qt::black);
    yyes.setWindowTitle(msg_chk);
    yyes.setFixedSize(l.form);
    QWidget *host = ui::MainWindow::instance();
    // Centred over the main window, else on the primary screen. For a 1920 by 1080 screen and a
    // 140 by 144 form the centres are (959, 539) and (69, 71), which puts the form at (890, 468).
    const QRect area = host ? host->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    yyes.move(area.center() - QRect(QPoint(), l.form).center());

    auto *message = new ui::Label(QStringLiteral("Label1"), msg, &yyes);
    message->setGeometry(l.message);
    message->setFont(ui::formFont(kMessageFace, 12, true));
    paint(message, QColor(255, 255, 0));

    // Tab order follows the groups (tab index r - 1): the order they are made in.
    for (int r = 1; r <= mcount; ++r) {
        // y_no 0 must become 1 here as well: choiceLayout does so only for its own sizes, and the
        // group would otherwise have no button.
        auto *group = new UserCmdGroup(QStringLiteral("Cr_CmdGrp%1").arg(r, 2, 10, QLatin1Char('0')), r - 1,
                                       y_no == 0 ? 1 : y_no, l.captions[r - 1], l.buttonWidth, &yyes);
        group->move(l.groups[r - 1].topLeft());
        // The form is already open, only transparent, and Qt does not show children added to a
        // visible parent by itself.
        group->show();
    }
    message->show();
    yyes.setUpdatesEnabled(true);
    // Last, once the controls are in place, so the operator does not see the dialog being built.
    yyes.setWindowOpacity(1.0);
    yyes.show();
    // Several groups have a Command1; the search meets the groups in the order they were made, so
    // the first group's top button gets the focus.
    if (auto *first = yyes.findChild<QWidget *>(QStringLiteral("Command1")))
        first->setFocus();
}

QString form1(Station &s, const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1,
              int y_no)
{
    if (mcount < 1 || y_no < 0 || m_leng < 0)
        throw eng::EngineError(eng::ErrInvalidArgument,
                               QStringLiteral("선택 창을 만들 수 없습니다: 단추 묶음 %1개, 묶음당 단추 %2개, 글자 폭 %3")
                                   .arg(mcount)
                                   .arg(y_no)
                                   .arg(m_leng),
                               QStringLiteral("DO FORM form1"));
    auto *f = new ChoiceForm(msg, msg_chk, mcount, m_leng, str1, y_no);
    Globals &g = s.g();
    // Stored before the modal loop starts, so code that runs while the dialog is open finds it
    // under yyes.
    g.yyes = Ref(f);
    return ui::runModal(g.yyes.ref(), f);
}

} // namespace st
