/*
 * Runs the dispatch screen: opening it prepares four work tables, and a date change copies that
 * day's files into two of them, computes the result in memory, writes it to the other two and
 * shows it. The controls are made in the constructor, but nothing loads before Init() has opened
 * the tables, which reload() checks. The grid reads straight from m_rows through a plain pointer,
 * so it is detached whenever that table is refilled or closed.
 */
#include "status/dispatch_form.h"

#include "common/day_file.h"
#include "common/main_form_base.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "status/dispatch_status.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QFrame>
#include <QStyle>

namespace st {

namespace {
// Creates the table from the field list only when its file is missing, so an existing one is
// opened with the structure and records it already has.
std::unique_ptr<eng::LocalTable> ownTable(Station &s, const QString &winPath, const eng::FieldList &fields)
{
    const QString path = eng::LocalTable::tablePath(s.path(winPath));
    if (!QFileInfo(path).isFile())
        eng::LocalTable::create(path, fields);
    return std::make_unique<eng::LocalTable>(path, eng::LocalTable::Mode::Exclusive);
}
} // namespace

DispatchForm::DispatchForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("배차현황"), parent), m_s(s)
{
    setWindowTitle(QStringLiteral("레미콘 배차현황"));
    setFixedSize(760, 580);
    setAutoFillBackground(true);
    auto *border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setGeometry(rect());
    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("레 미 콘  일 배 차 현 황"), this);
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(160, 8, 440, 34);
    auto *quit = new ui::CommandButton(QStringLiteral("Command2"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(700, 8, 48, 34);

    auto *dayButton = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("작업일자"), this);
    dayButton->setGeometry(12, 52, 80, 26);
    dayButton->setFocusPolicy(Qt::NoFocus);
    m_date = new ui::TextBox(QStringLiteral("Text1"), this);
    m_date->setGeometry(94, 52, 100, 26);
    // Returns true even for an unusable date, so the focus can leave the box; reload() then
    // returns early and the former list stays.
    m_date->valid = [this] {
        reload();
        return true;
    };
    // The lambda below advances x by 64 for the label, by the box's width and by a gap of 16: the
    // four labels start at 12, 182, 352 and 522.
    int x = 12;
    auto total = [&](const char16_t *caption, const char *name, int width) {
        auto *l = new ui::Label(QString(), QString::fromUtf16(caption), this);
        l->setGeometry(x, 86, 64, 22);
        MainFormBase::shownBox(QString::fromLatin1(name), QRect(x + 64, 84, width, 26), this);
        x += 64 + width + 16;
    };
    total(u"예 정 량", "Text2", 90);
    total(u"출 하 량", "Text3", 90);
    total(u"잔    량", "Text4", 90);
    total(u"차대수", "Text5", 50);
    auto *status = new ui::Label(QStringLiteral("Label2"), QString(), this);
    status->setGeometry(12, 116, 736, 22);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(12, 142, 736, 426);
    m_grid->setReadOnly(true);
    m_grid->setRecordMark(true);
    // Hidden until reload() first gets past its date check.
    m_grid->hide();
}

DispatchForm::~DispatchForm() = default;

void DispatchForm::Init()
{
    // The reference may hold no form, so it is tested here and again in Destroy() before use.
    if (m_s.g().mirox.get().isSet())
        m_s.g().mirox.get()->setEnabled(false);
    m_schedules = ownTable(m_s, kDispatchScheduleCopy, scheduleRecordFields());
    m_slips = ownTable(m_s, kDispatchSlipCopy, slipTextFields());
    m_totals = ownTable(m_s, QStringLiteral("SEDBF\\예정"), dispatchTotalsFields());
    m_rows = ownTable(m_s, QStringLiteral("SEDBF\\배차"), dispatchRowFields());
    // Must come before reload(), which takes the day from this box.
    m_date->setValue(eng::Value(eng::Clock::instance().today()));
    reload();
    m_date->setFocus();
}

void DispatchForm::Destroy()
{
    // The grid still points at m_rows; resetting the tables first would leave it with a dangling
    // pointer.
    m_grid->setRecordSource(nullptr);
    m_schedules.reset();
    m_slips.reset();
    m_totals.reset();
    m_rows.reset();
    if (m_s.g().mirox.get().isSet())
        m_s.g().mirox.get()->setEnabled(true);
}

void DispatchForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command2"))
        release();
}

void DispatchForm::reload()
{
    const QDate day = m_date->date();
    // The tables are null before Init() and after Destroy(), and the date box can call this at
    // either time.
    if (!day.isValid() || !m_schedules)
        return;
    const Globals &g = m_s.g();
    const QString error = 누계데이타작성(*m_schedules, *m_slips, m_s.folder(),
                                        m_s.settings() ? m_s.settings()->drives() : eng::DriveMap{},
                                        vanopFolder(g.sha_d.get(), g.def_dir.get()), day);
    // An error does not end the reload. Both copies are empty then, so the totals come out as zero
    // and the list is cleared instead of still showing the previous day.
    if (!error.isEmpty())
        ui::messagebox(error, ui::MB::Exclamation, QStringLiteral("일자 파일"));

    m_grid->show();
    control<ui::Label>(QStringLiteral("Label2"))->setText(QStringLiteral(" 레미콘 차량별배차현황 조회중입니다!!!"));
    const DispatchResult r = 배차현황(*m_schedules, *m_slips, day);
    control<ui::TextBox>(QStringLiteral("Text2"))->setValue(eng::picture(r.totals.planned, QStringLiteral("999,999.99")));
    control<ui::TextBox>(QStringLiteral("Text3"))->setValue(eng::picture(r.totals.shipped, QStringLiteral("999,999.99")));
    control<ui::TextBox>(QStringLiteral("Text4"))->setValue(eng::picture(r.totals.remaining, QStringLiteral("999,999.99")));
    control<ui::TextBox>(QStringLiteral("Text5"))->setValue(eng::picture(r.totals.trips, QStringLiteral("999")));
    // The next call empties and refills m_rows, so the grid must not be reading it meanwhile.
    m_grid->setRecordSource(nullptr);
    writeDispatchTables(*m_schedules, r, *m_totals, *m_rows);
    eng::LocalTable *rows = m_rows.get();
    // Looked up once and captured by value, so the time column does not search for the field by
    // name for each row drawn.
    const int hour = rows->requireField(u"시간");
    auto col = [](int n, const char16_t *caption, const char16_t *field, int width, bool right = false) {
        ui::GridColumn c = ui::fieldColumn(n, QString::fromUtf16(caption), QString::fromUtf16(field), width);
        if (right)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    ui::GridColumn time = col(7, u"시간", u"", 60);
    // The column is bound to no field because the stored text differs from the shown one: "24:30"
    // is kept in the table and appears as "00:30".
    time.source = [hour](const eng::Record &rec) { return eng::Value(shownTime(eng::trimRight(rec.value(hour).toText()))); };
    m_grid->setColumns({col(1, u"거래처명", u"SAHO", 170), col(2, u"현장명", u"HYUN", 190), col(3, u"예정량", u"YE", 70, true),
                        col(4, u"출하량", u"CH", 70, true), col(5, u"차번호", u"CNO", 60), col(6, u"기사명", u"NAME", 80), time});
    // Attached only now that the rows are written and the columns are set.
    m_grid->setRecordSource(rows);
    rows->goTop();
    m_grid->refresh();
}

} // namespace st
