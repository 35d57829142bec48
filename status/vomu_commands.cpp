// The status form's commands: the menu Combo1, the past-period button, the
// work-day navigation, the schedule delete and the hidden maintenance.
#include "common/structure_editor.h"
#include "common/work_day.h"
#include "data/config.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "masters/schedule.h"
#include "masters/schedule_delete.h"
#include "status/menu_screens.h"
#include "status/open.h"
#include "status/schedule_rows.h"
#include "status/status_menu.h"
#include "status/vomu_form.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QFileInfo>
#include <QStyle>

#include <algorithm>

namespace st {

namespace {

// The maintenance's work area.
constexpr int kMaintenanceArea = 62;

// work as it was before, whatever ends the maintenance.
struct WorkRestore {
    // Held by reference, so the destructor writes to the station's own globals; prior must be read
    // before work is set to 1.
    Globals &g;
    double prior;
    ~WorkRestore() { g.work = prior; }
};

// The maintenance's area closed, whatever ends the maintenance.
struct AreaCloser {
    Station &s;
    ~AreaCloser() { s.areas().close(kMaintenanceArea); }
};

// Opens path exclusively in the maintenance's area; a table in use elsewhere
// gets a notice and nothing is opened.
eng::Cursor *openExclusive(Station &s, const QString &path)
{
    try {
        s.areas().useTable(kMaintenanceArea, path, {}, true);
    } catch (const eng::EngineError &e) {
        // Only the two sharing errors become a notice and a null result; any other error, such as
        // a damaged table, goes on to the caller.
        if (e.number() != eng::ErrFileInUse && e.number() != eng::ErrFileLockedByOther)
            throw;
        ui::messagebox(QStringLiteral("%1\r다른 곳에서 사용 중이라 열 수 없습니다.").arg(path), ui::MB::OK | ui::MB::Exclamation,
                       QStringLiteral("확인"));
        return nullptr;
    }
    // The cursor belongs to the work area and is good only until that area is closed; the caller
    // closes it.
    return &s.areas().area(kMaintenanceArea);
}

// The columns are taken from the cursor as it stands, so a table whose structure was changed must
// be opened again before it comes here.
void browseToEdit(eng::Cursor &c, const QString &title)
{
    ui::BrowseWindow w(c, title, ui::browseColumnsOf(c), ui::CellRect{3, 2, 40, 126});
    w.setObjectName(QStringLiteral("유지보수"));
    w.setEditable(true);
    w.browse();
}

} // namespace

void VomuForm::buildCommands()
{
    txtWorkDate()->setGeometry(10, 40, 136, 26);
    txtWorkDate()->setReadOnly(false);
    // A refused day keeps the focus in the box, so the day is not taken over until it can be read.
    txtWorkDate()->valid = [this] {
        if (typedWorkDay(txtWorkDate()->value()))
            return true;
        badDateNotice();
        return false;
    };
    txtWorkDate()->lostFocus = [this] {
        if (holdsFocus())
            txtWorkDateLeft();
    };
    auto *prev = new ui::CommandButton(QStringLiteral("Command8"), QString(), this);
    prev->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    prev->setToolTip(QStringLiteral("전일"));
    prev->setGeometry(148, 40, 28, 26);
    prev->click = [this] { stepWorkDay(-1); };
    auto *next = new ui::CommandButton(QStringLiteral("Command7"), QString(), this);
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next->setToolTip(QStringLiteral("다음일"));
    next->setGeometry(176, 40, 28, 26);
    next->click = [this] { stepWorkDay(1); };

    // The menu and the past-period button under the totals.
    m_combo1 = new ui::ComboBox(QStringLiteral("Combo1"), this);
    m_combo1->setGeometry(656, 600, 160, 28);
    m_combo1->setToolTip(QStringLiteral("메뉴"));
    m_combo1->interactiveChange = [this] { Combo1_InteractiveChange(); };
    // By keyboard the arrows move through the entries without running one
    // and Enter runs the entry shown; a pick in the open list runs at once.
    m_combo1->keyPress = [this](const ui::EngineKey &k) {
        if (k.is(ui::Key::Up) || k.is(ui::Key::Down)) {
            const int to = m_combo1->currentIndex() + (k.is(ui::Key::Up) ? -1 : 1);
            if (to >= 0 && to < m_combo1->count())
                m_combo1->setCurrentIndex(to);
            // The key counts as handled even at the first or last entry, where the index stays as
            // it is.
            return true;
        }
        if (k.is(ui::Key::Enter)) {
            Combo1_InteractiveChange();
            return true;
        }
        return false;
    };
    auto *review = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("지난일자 출하확인 "), this);
    review->setGeometry(824, 600, 182, 28);
    review->click = [this] { Command2_Click(); };

    auto *del = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("예정삭제"), this);
    del->setGeometry(656, 634, 100, 28);
    // The button shows only when the setting is present and is "Y" apart from blanks around it; it
    // is read once, as the form is built.
    del->setVisible(station().g().yyejung.isSet() && station().g().yyejung.get().trimmed() == QLatin1String("Y"));
    del->click = [this] { Command1_Click(); };
}

// Marks the form busy and returns the earlier work value, which the caller must hand to endBusy
// exactly once, when the opened screen is done. da gets the day typed in the box, or yydate when
// the text cannot be read.
double VomuForm::beginBusy()
{
    Globals &g = station().g();
    const double prior = g.work.get();
    g.work = 1.0;
    g.vomu = this;
    const std::optional<QString> day = typedWorkDay(txtWorkDate()->value());
    g.da = day ? eng::Value(eng::parseDateText(*day)) : eng::Value(eng::parseDateText(g.yydate.get()));
    return prior;
}

void VomuForm::endBusy(double prior)
{
    station().g().work = prior;
}

void VomuForm::resumeTimers()
{
    if (Check4()->value() == 1)
        return; // schedule entry holds both until it ends
    m_tmrYejung->setEnabled(true);
    m_tmrCompany->setEnabled(true);
}

// Runs the entry shown. The texts are compared with their leading blank, so they must match the
// menu's entries exactly. Timers stop before a screen opens and start again on each path; "돌아가기"
// leaves before anything is touched.
void VomuForm::Combo1_InteractiveChange()
{
    const QString entry = m_combo1->currentText();
    if (entry == QStringLiteral(" 돌아가기"))
        return;
    Globals &g = station().g();
    m_tmrCompany->setEnabled(false);
    if (entry == QStringLiteral(" 자료보기")) {
        control<ui::CommandButton>(QStringLiteral("Command2"))->setFocus();
        // Command2_Click does its own beginBusy. Calling it here first would make 1 the value
        // remembered there, and work would stay 1 after the review closes.
        Command2_Click();
        resumeTimers();
        return;
    }
    const double prior = beginBusy();
    // For the screens that are finished when their open call returns: leaving the branch, also by
    // an exception, puts work back first and then starts the timers.
    struct Resume {
        VomuForm *f;
        double prior;
        ~Resume()
        {
            f->endBusy(prior);
            f->resumeTimers();
        }
    };
    if (entry == QStringLiteral(" 일보출력")) {
        Resume r{this, prior};
        openReportScreen(station());
    } else if (entry == QStringLiteral(" 송장발행")) {
        Resume r{this, prior};
        control<ui::CommandButton>(QStringLiteral("Command2"))->setFocus();
        g.임의발행 = 1.0;
        // Written on every issue, because "송장관리" leaves 수정발행 at 1.
        g.수정발행 = 0.0;
        openHandIssue(station());
    } else if (entry == QStringLiteral(" 송장관리")) {
        Resume r{this, prior};
        control<ui::CommandButton>(QStringLiteral("Command2"))->setFocus();
        g.수정발행 = 1.0;
        openSlipManager(station());
    } else if (entry == QStringLiteral(" 동하중(1)") || entry == QStringLiteral(" 동하중(2)")) {
        control<ui::CommandButton>(QStringLiteral("Command2"))->setFocus();
        // The plant comes from the digit in the entry: "동하중(2)" gives 2, the other gives 1.
        const int plant = entry.contains(QLatin1Char('2')) ? 2 : 1;
        g.start_date = batchRecordDay(eng::Clock::instance().today());
        g.HOGI = QString::number(plant);
        ui::Form *f = openBatchRecord(station(), plant);
        // This screen stays open after the call, so work is put back at its release, or at once
        // when no form came. The timers run again meanwhile, with work still 1.
        if (f)
            connect(f, &ui::Form::formReleased, this, [this, prior] { endBusy(prior); });
        else
            endBusy(prior);
        resumeTimers();
    } else {
        endBusy(prior);
        resumeTimers();
    }
}

void VomuForm::Command2_Click()
{
    Globals &g = station().g();
    // With a review already open, its release handler holds the value work had before; a second
    // beginBusy would only record the 1 set for that review.
    if (g.OVOMU_name.ref().isSet()) {
        openPastReview(station()); // the open review to the front; work stays as it is
        return;
    }
    const double prior = beginBusy();
    ui::Form *review = openPastReview(station());
    // A form already released on return would send no further signal, so work is put back directly
    // in that case.
    if (review && !review->released())
        connect(review, &ui::Form::formReleased, this, [this, prior] { endBusy(prior); });
    else
        endBusy(prior);
}

// Steps from the day in the box, not from yydate, so a day typed but not yet taken over is the
// starting point.
void VomuForm::stepWorkDay(int days)
{
    const std::optional<QString> day = typedWorkDay(txtWorkDate()->value());
    if (!day) {
        badDateNotice();
        return;
    }
    changeWorkDay(st::stepWorkDay(*day, days));
}

void VomuForm::txtWorkDateLeft()
{
    // Valid let only a readable day leave the box.
    if (const std::optional<QString> day = typedWorkDay(txtWorkDate()->value()))
        changeWorkDay(*day);
}

// yydate is set first, so that all that is reloaded below works with the new day. There is no
// comparison with the old day: the same day again also reloads everything.
void VomuForm::changeWorkDay(const QString &day)
{
    Globals &g = station().g();
    g.yydate = day;
    showWorkDay(QStringLiteral(" 자료 보기"));
    yejung().requery();
    rebuildTruckList();
    tot_yejung(); // the slip list, then the totals
    그리드_ini();
    Grid3()->setFocus();
}

void VomuForm::Command1_Click()
{
    Globals &g = station().g();
    // The requery and count below need a view cursor; with any other kind of cursor the command
    // does nothing.
    auto *y = dynamic_cast<eng::ViewCursor *>(&yejung());
    if (!y)
        return;
    y->requery();
    if (y->count() == 0)
        return;
    // The row at recpos (a record number), no further than the last one;
    // then the first row of its number.
    y->go(std::clamp(int(g.recpos.isSet() ? g.recpos.get() : 1.0), 1, y->recordCount()));
    const int code = int(y->value(u"CODE").toNumber());
    g.ccode = double(code);
    y->goTop();
    y->locate([code](const eng::Record &r) { return int(r.value(u"CODE").toNumber()) == code; });
    // recpos and ccode are set before the question, so they point at this schedule even when the
    // delete is declined.
    g.recpos = double(y->recno());
    if (askDeleteSchedule(*y, Grid3()) != ScheduleDeleteOutcome::Deleted)
        return;
    y->requery();
    tot_yejung();
    y->goTop();
    // After the last schedule is gone the view is at its end and recpos becomes 0; otherwise it is
    // the first row.
    g.recpos = double(y->eof() ? 0 : y->recno());
    Grid3()->refresh();
}

void VomuForm::Label12_RightClick()
{
    // companyTick flips this flag with the heading text, so the line shown at the moment of the
    // click decides.
    if (m_makerShown)
        maintainSettings();
    else
        maintainTable();
}

void VomuForm::maintainSettings()
{
    Station &s = station();
    Globals &g = s.g();
    WorkRestore restore{g, g.work.get()};
    g.work = 1.0;
    eng::Cursor *etc = openExclusive(s, s.path(QStringLiteral("madbf\\etc.dbf")));
    if (!etc)
        return;
    // Declared only after the table opened, so a failed open closes nothing. It is destroyed
    // before restore: the area closes first, then work returns to its earlier value.
    const AreaCloser close{s};
    browseToEdit(*etc, QStringLiteral(" > 설정 자료  [종료=ESC키] < "));
    etc->goTop();
    // The settings are taken from the first record after the editing; an empty table leaves the
    // globals as they were.
    if (!etc->eof())
        applyMaintainedSettings(*etc, g);
}

void VomuForm::maintainTable()
{
    Station &s = station();
    Globals &g = s.g();
    WorkRestore restore{g, g.work.get()};
    g.work = 1.0;
    // Remembers the selected work area before any table is opened and selects it again on every
    // way out, a cancelled file choice included.
    struct Reselect {
        eng::WorkAreas &areas;
        int area;
        ~Reselect() { areas.select(area); }
    } reselect{s.areas(), s.areas().selected()};
    const QString file = ui::getFile(QStringLiteral("dbf"), s.folder(), QString(), this,
                                     ui::FileDialogTexts{QStringLiteral("화일이름(N)"), QStringLiteral("확인"),
                                                         QStringLiteral("취소")});
    if (file.isEmpty())
        return;
    // Opening it first gives the in-use notice; the editor then holds the
    // table exclusively itself while its structure is changed.
    if (!openExclusive(s, file))
        return;
    s.areas().close(kMaintenanceArea);
    editTableStructure(file, this);
    // The cursor of the first opening ended with its area, so the changed table is opened anew; if
    // another station took it meanwhile, the notice appears and no browse follows.
    eng::Cursor *c = openExclusive(s, file);
    if (!c)
        return;
    const AreaCloser close{s};
    browseToEdit(*c, QStringLiteral(" > %1 < ").arg(QFileInfo(file).fileName()));
}

} // namespace st
