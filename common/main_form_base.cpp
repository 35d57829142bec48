/*
 * Builds the controls common to the main forms and routes the schedule grid's events to a
 * replaceable handler object. The grid's callbacks are wired once in the constructor and look up
 * the handler when an event arrives, so a derived form can install it later through setGridEvents.
 * Station globals decide at construction which controls are visible and how the message box is
 * named; changing them afterwards does not alter the form. Quitting goes through askQuit, which
 * asks first and then ends the event loop.
 */
#include "common/main_form_base.h"

#include "common/company_selector.h"
#include "data/station.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QRadioButton>

namespace st {

MainFormBase::MainFormBase(Station &s, const QString &name, QWidget *parent)
    : ui::Form(name, parent)
    , m_station(s)
{
    resize(ui::MainWindow::kWidth - 4, ui::MainWindow::kHeight - 30);
    m_workDate = new ui::TextBox(QStringLiteral("txtWorkDate"), this);
    m_workDate->setGeometry(10, 8, 220, 24);
    m_workDate->setReadOnly(true);
    auto *msg = new ui::TextBox(s.isShipping() ? QStringLiteral("Text27") : QStringLiteral("Text5"), this);
    msg->setGeometry(240, 8, 500, 24);
    msg->setReadOnly(true);
    if (!s.isShipping()) {
        // The visible box is called Text5 here, so a hidden Text27 is added for code that
        // addresses the field by that name.
        auto *t27 = new ui::TextBox(QStringLiteral("Text27"), this);
        t27->hide();
    }
    // Must exist before the company selector is created below, since the selector's start reloads
    // it.
    m_grid = new ui::Grid(QStringLiteral("Grid3"), this);
    m_grid->setGeometry(10, 40, width() - 20, 420);
    m_grid->headerDblClick = [this](int column) {
        if (m_gridEvents)
            m_gridEvents->headerDblClick(column);
    };
    m_grid->keyPress = [this](const ui::EngineKey &k, int column) {
        // Without a handler the result is false.
        return m_gridEvents && m_gridEvents->keyPress(k, column);
    };
    m_grid->dblClick = [this](int column) {
        if (m_gridEvents)
            m_gridEvents->dblClick(column);
    };
    // Schedule entry: the switch and the mode group; the panel yej_input1
    // (masters/) is placed by the station's form and gives them their click.
    const bool entry = s.g().yyejung.isSet() && s.g().yyejung.get().trimmed() == QLatin1String("Y");
    m_check4 = new ui::CheckBox(QStringLiteral("Check4"), QStringLiteral("예정작업"), this);
    m_check4->setGeometry(660, height() - 100, 90, 24);
    // An unset yyejung counts as no, and blanks around the "Y" are ignored.
    m_check4->setVisible(entry);
    m_opt = new ui::OptionGroup(QStringLiteral("OPT"),
                                {QStringLiteral("주문서 예정"), QStringLiteral("관수주문서예정"), QStringLiteral("출하 단독 예정")},
                                Qt::Horizontal, this);
    m_opt->setGeometry(660, height() - 74, 330, 24);
    // The second mode is hidden rather than left out, so the third keeps the number 3, which is
    // selected next.
    m_opt->button(2)->hide();
    m_opt->setValue(3);
    m_opt->setVisible(entry);
    // Both main forms carry the company selector; its start reloads the grid.
    m_company = new CompanySelector(s.g(), this, this);
    m_company->setGeometry(750, 8, 120, 24);
    auto *quit = new ui::CommandButton(QStringLiteral("Command12"), QStringLiteral("종 료"), this);
    quit->setGeometry(width() - 110, height() - 40, 100, 30);
    showWorkDay(QStringLiteral(" 자료보기"));
}

ui::TextBox *MainFormBase::shownBox(const QString &name, const QRect &at, QWidget *parent, Qt::Alignment align)
{
    auto *b = new ui::TextBox(name, parent);
    b->setGeometry(at);
    // A disabled box takes neither focus nor input, but would be drawn greyed. The colours are
    // therefore set for the Disabled group: dark blue on pale yellow.
    b->setEnabled(false);
    b->setAlignment(align | Qt::AlignVCenter);
    QPalette p = b->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 128));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 240));
    b->setPalette(p);
    return b;
}

QWidget *MainFormBase::yej_input1()
{
    // Looked up by name at each call, so no pointer has to be kept in step with the panel. A
    // widget of that name deeper in the form is not taken.
    return findChild<QWidget *>(QStringLiteral("yej_input1"), Qt::FindDirectChildrenOnly);
}

void MainFormBase::showWorkDay(const QString &modeWord)
{
    // The word is appended as it is, so it must bring its own leading blank, as " 자료보기" does.
    m_workDate->setText(m_station.g().yydate.get() + modeWord);
}

void MainFormBase::setGridEvents(std::unique_ptr<ScheduleGridEvents> events)
{
    // The former handler is destroyed here; passing null switches the grid's events off.
    m_gridEvents = std::move(events);
}

void MainFormBase::askQuit(const QString &text, int style, bool closeTables)
{
    if (m_asking || released())
        return;
    // The message box runs its own event loop, in which a second quit request can arrive; this
    // flag turns it away. After Yes it stays set, so the question is not asked again while the
    // form goes.
    m_asking = true;
    if (ui::messagebox(text, style, QStringLiteral("종료 확인")) != ui::ID::Yes) {
        m_asking = false;
        return;
    }
    // Tables are closed before the loop ends and the form is released; with closeTables false,
    // look_code and the tables stay as they are.
    if (closeTables) {
        m_station.g().look_code = QString();
        m_station.closeTables();
    }
    ui::MainWindow::endEventLoop(0);
    release();
}

} // namespace st
