/*
 * Provides date boxes with a drop-down calendar and a start box that drives an end box on the same
 * host. DateBox keeps its open state in b_code and grows or shrinks with it. StartDateBox adds a
 * day list on F1, held in a work area of the station for the life of the box, and copies its date
 * to the end box when it loses the focus. The end box is looked up at the time of use, so the two
 * may be created in either order.
 */
#include "common/date_range.h"

#include "common/day_list.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/guard.h"

#include <QFileInfo>
#include <QIcon>

namespace st {

namespace {
constexpr int kBoxWidth = 86;
constexpr int kHeight = 22;
// The class library lives in the CLASS folder: its picture
// "..\bmpico\image1.gif" is the program folder's bmpico\image1.gif.
const QString kPicture = QStringLiteral("CLASS\\..\\bmpico\\image1.gif");
} // namespace

DateBox::DateBox(Station &s, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_s(s)
    , m_box(new ui::TextBox(name, this))
    , m_button(new ui::CommandButton(QStringLiteral("Command1"), QString(), this))
    , m_calendar(new ui::MonthCalendar(QStringLiteral("d1"), this))
{
    setObjectName(name);
    m_box->setGeometry(0, 0, kBoxWidth, kHeight);
    m_box->setValue(eng::Value(QDate())); // a date box, empty until set
    m_button->setGeometry(kBoxWidth + 1, 0, kHeight, kHeight);
    m_button->setToolTip(QStringLiteral("여기를 클릭하면 달력이 표시 됩니다!!"));
    // The picture is optional: if it does not resolve to a file, the button stays without an icon
    // and works the same.
    const QString picture = eng::tryResolvePath(s.folder(), kPicture, s.settings() ? s.settings()->drives() : eng::DriveMap{});
    if (!picture.isEmpty() && QFileInfo(picture).isFile())
        m_button->setIcon(QIcon(picture));
    // Reached by the Tab key only; a mouse click leaves the focus where it was.
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->click = [this] { toggleCalendar(); };
    m_calendar->move(0, kHeight + 1);
    m_calendar->resize(m_calendar->sizeHint());
    m_calendar->hide();
    m_calendar->click = [this] { takeCalendarDate(); };
    // A single click takes the date and leaves the calendar open; a double click also closes it.
    m_calendar->dblClick = [this] {
        takeCalendarDate();
        hideCalendar();
    };
    setCollapsedSize({kBoxWidth + 1 + kHeight, kHeight});
}

// While the calendar is open only the size is remembered; hideCalendar applies it, so the open
// calendar is not cut off.
void DateBox::setCollapsedSize(QSize size)
{
    m_collapsed = size;
    if (!b_code)
        resize(size);
}

void DateBox::toggleCalendar()
{
    if (b_code) {
        hideCalendar();
        return;
    }
    m_calendar->setToday();
    b_code = true;
    // The container grows to hold the calendar and comes in front of the
    // controls it then covers.
    resize(std::max(m_collapsed.width(), m_calendar->width()), m_calendar->y() + m_calendar->height());
    m_calendar->show();
    raise();
}

// Undoes toggleCalendar: the small size comes back, and lower() puts the box behind its siblings
// again, since raise() had brought it in front of them.
void DateBox::hideCalendar()
{
    m_calendar->hide();
    b_code = false;
    resize(m_collapsed);
    m_box->setFocus();
    lower();
}

void DateBox::takeCalendarDate()
{
    m_box->setValue(eng::Value(QDate(m_calendar->year(), m_calendar->month(), m_calendar->day())));
}

EndDateBox::EndDateBox(Station &s, QWidget *parent)
    : DateBox(s, QStringLiteral("끝일자"), parent)
{
}

StartDateBox::StartDateBox(Station &s, QWidget *parent)
    : DateBox(s, QStringLiteral("시작일자"), parent)
    , m_tilde(new ui::Label(QStringLiteral("Label1"), QStringLiteral("~"), this))
{
    // The label starts at 86 + 22 + 3 = 111 and is 14 wide, so it ends at 125, which is the
    // collapsed width set below. That replaces the 109 set by DateBox; a smaller width would clip
    // the label.
    m_tilde->setGeometry(kBoxWidth + kHeight + 3, 0, 14, kHeight);
    m_tilde->setAlignment(Qt::AlignCenter);
    setCollapsedSize({kBoxWidth + kHeight + 17, kHeight});
    lower();
    const QDate today = eng::Clock::instance().today();
    dateBox()->setValue(eng::Value(QDate(today.year(), today.month(), 1)));
    dateBox()->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::F1))
            return false;
        showDayList();
        return true;
    };
    dateBox()->lostFocus = [this] { copyToEnd(); };
    ui::guarded(QStringLiteral("시작일자.Init"), [this] {
        // Area number and cursor are kept as a pair. The number alone is not enough, because after
        // a close it may stand for another table; the destructor and showDayList therefore compare
        // both.
        m_area = openDayList(m_s);
        m_list = m_s.areas().find(m_area);
    });
}

StartDateBox::~StartDateBox()
{
    // The day list goes with the box, unless the station closed it already.
    if (m_area && m_s.areas().find(m_area) == m_list)
        m_s.areas().close(m_area);
}

// Searches the parent for an EndDateBox named 끝일자1. The class names itself 끝일자, so the host has to
// give it the name with the 1; otherwise this throws.
EndDateBox *StartDateBox::endBox() const
{
    QWidget *host = parentWidget();
    EndDateBox *end = host ? host->findChild<EndDateBox *>(QStringLiteral("끝일자1")) : nullptr;
    if (!end) {
        const QString hostName = host ? host->objectName() : QString();
        throw eng::EngineError(eng::ErrMemberNotFound, QStringLiteral("%1.끝일자1 이(가) 없습니다.").arg(hostName),
                               hostName + QStringLiteral(".끝일자1"));
    }
    return end;
}

// Runs each time the start box is left and overwrites the end date, including one the operator has
// entered there.
void StartDateBox::copyToEnd()
{
    endBox()->dateBox()->setValue(eng::Value(eng::parseDateText(dateBox()->text())));
}

void StartDateBox::showDayList()
{
    eng::Cursor *list = m_area ? m_s.areas().find(m_area) : nullptr;
    if (!list || list != m_list)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("일자 목록(DAT\\FNAME)이 열려 있지 않습니다."),
                               QStringLiteral("SELECT FNAME"));
    orderDayList(*list);
    ui::BrowseWindow window(*list, QStringLiteral(">  출하 일자 현황 <"),
                            {{QStringLiteral("FNAME"), 15, QStringLiteral(" 일자 "), {}, {}}}, ui::CellRect{5, 40, 25, 60});
    window.browse();
    // The choice is the record on which the browse window leaves the cursor. It is set in both
    // boxes, so the range becomes that single day.
    const eng::Value day(eng::parseDateText(list->value(u"FNAME").toText()));
    dateBox()->setValue(day);
    EndDateBox *end = endBox();
    end->dateBox()->setValue(day);
    // Comes after both values are set: if the start box loses the focus here, copyToEnd runs and
    // copies the new day, not the old one.
    end->dateBox()->setFocus();
}

} // namespace st
