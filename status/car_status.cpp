/*
 * Shows one truck's standby row in six text boxes and an option group, and writes the edits back
 * through the shared standby view. The constructor lays out the controls from a table and then
 * loads the row once. After that the controls alone hold the edits, until the save button collects
 * them with entry() and hands them to the save routine of the panel's kind. The view and the
 * host's truck box belong to others and can disappear first, so each use fetches them again and
 * copes with null.
 */
#include "status/car_status.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "engine/viewcursor.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

namespace st {

namespace {

constexpr int kWidth = 250, kHeight = 330;

struct BoxRow {
    const char16_t *name;
    const char16_t *label;
    const char16_t *mask;
};
// Top to bottom: Text5, Text6, (the options), Text4, Text1, Text2, Text3.
const BoxRow kRows[] = {{u"Text5", u"차번호", u"9999"}, {u"Text6", u"이  름", u""},  {u"Text4", u"순  번", u"999"},
                        {u"Text1", u"일  계", u"999"},  {u"Text2", u"실 재", u"999"}, {u"Text3", u"가 탕", u"999"}};

// The text after the four letters of "Text" is the box's number: "Text5" gives 5 and its box is
// stored in m_boxes[4]. A row added to kRows needs a number from 1 to 6, or the constructor writes
// outside that array.
int boxNumber(const char16_t *name)
{
    return QStringView(name).mid(4).toInt();
}

} // namespace

CarTruckPanel::CarTruckPanel(Station &s, Kind kind, eng::Cursor *view, ui::TextBox *text100, QWidget *parent)
    : QWidget(parent)
    , m_s(s)
    , m_kind(kind)
    , m_view(view)
    , m_text100(text100)
{
    const bool counts = kind == Kind::Counts;
    setObjectName(counts ? QStringLiteral("car_edit") : QStringLiteral("car_status"));
    resize(kWidth, kHeight);
    setAutoFillBackground(true);
    auto *frame = new ui::Label(QStringLiteral("Shape1"), QString(), this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(0, 0, kWidth, kHeight);

    int y = 8;
    for (const BoxRow &r : kRows) {
        const QString name = QString::fromUtf16(r.name);
        // The option group has no row of its own in kRows; it is placed just before Text4 and its
        // 116 pixels push the remaining rows down.
        if (name == QLatin1String("Text4")) {
            auto *caption = new ui::Label(QStringLiteral("Label_상태"), QStringLiteral("상  태"), this);
            caption->setGeometry(8, y, 56, 22);
            m_option = new ui::OptionGroup(QStringLiteral("Optiongroup1"),
                                           {QStringLiteral("배차불가"), QStringLiteral("대 기 중"), QStringLiteral("운 행 중"),
                                            QStringLiteral("야간운행"), QStringLiteral("취    소")},
                                           Qt::Vertical, this);
            m_option->setGeometry(70, y, 120, 110);
            // This choice stands until load() finds a row, so it remains when the truck box is
            // blank or the truck has no row for the work day.
            m_option->setValue(5);
            y += 116;
        }
        auto *caption = new ui::Label(QStringLiteral("Label_") + name, QString::fromUtf16(r.label), this);
        caption->setGeometry(8, y, 56, 22);
        auto *box = new ui::TextBox(name, this);
        box->setGeometry(70, y, name == QLatin1String("Text6") ? 120 : 60, 22);
        if (r.mask[0])
            box->setMask(QString::fromUtf16(r.mask));
        // Both kinds edit box 4, the standby order. The counts kind opens the others as well,
        // except box 1, the day total.
        const int n = boxNumber(r.name);
        // What the panel may not change is shown disabled.
        const bool editable = n == 4 || (counts && (n == 5 || n == 6 || n == 2 || n == 3));
        box->setEnabled(editable);
        m_boxes[n - 1] = box;
        y += 26;
    }
    if (counts) {
        auto *note = new ui::Label(QStringLiteral("Label_안내"),
                                   QStringLiteral("※ 실재 탕수 및 가탕수를 조정하시면\n일계및 월계가 자동 조절 됨니다."), this);
        note->setGeometry(8, y, kWidth - 16, 34);
        y += 36;
    }
    m_save = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("수정저장"), this);
    m_save->setGeometry(30, y + 2, 90, 26);
    m_save->click = [this] { ui::guarded(objectName() + QStringLiteral(".Command1.Click"), [this] { Command1_Click(); }); };
    m_cancel = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("취 소"), this);
    m_cancel->setGeometry(130, y + 2, 90, 26);
    m_cancel->click = [this] { Command2_Click(); };
    // The counts panel's note makes it taller.
    resize(kWidth, y + 36);
    // The rows and the options end at y = 8 + 6 * 26 + 116 = 280, so the panel becomes 316 high,
    // or 352 with the 36 of the note. The frame was made for kHeight and has to follow.
    frame->resize(kWidth, y + 36);

    // Loading comes last because load() writes into the boxes and the option group created above.
    ui::guarded(objectName() + QStringLiteral(".Init"), [this] { load(); });
}

ui::TextBox *CarTruckPanel::box(int n) const
{
    return n >= 1 && n <= 6 ? m_boxes[n - 1] : nullptr;
}

QString CarTruckPanel::hostTruck() const
{
    return m_text100 ? m_text100->value() : QString();
}

TruckRowEntry CarTruckPanel::entry() const
{
    TruckRowEntry e;
    e.carNo = box(5)->value();
    e.driverName = box(6)->value();
    e.option = m_option->value();
    e.standbyOrder = box(4)->number();
    e.dayTotal = box(1)->number();
    e.dayReal = box(2)->number();
    e.dayAdjust = box(3)->number();
    return e;
}

// A blank truck number leaves the panel empty without a message. A number with no row for the work
// day, or no view to search, gives row -1 and is reported.
void CarTruckPanel::load()
{
    const QString host = hostTruck();
    if (host.trimmed().isEmpty())
        return;
    eng::Cursor *view = m_view.get();
    const int row = view ? findPlanDateRow(*view, planDateKey(m_s.g().yydate.get()), host) : -1;
    if (row < 0) {
        // car_status names the truck it looked for; car_edit leaves the number empty.
        if (m_kind == Kind::Status)
            box(5)->setValue(host);
        ui::messagebox(kNotToday, ui::MB::OK | ui::MB::Question, QStringLiteral("확인"));
        return;
    }
    const TruckRowEntry e = entryOfRow(*view, row);
    box(5)->setValue(m_kind == Kind::Counts ? host : e.carNo);
    box(6)->setValue(e.driverName);
    box(4)->setValue(eng::Value(e.standbyOrder));
    m_option->setValue(e.option);
    if (m_kind == Kind::Counts) {
        box(1)->setValue(eng::Value(e.dayTotal));
        box(2)->setValue(eng::Value(e.dayReal));
        box(3)->setValue(eng::Value(e.dayAdjust));
    }
}

void CarTruckPanel::Command1_Click()
{
    const QString key = planDateKey(m_s.g().yydate.get());
    SaveOutcome out{SaveOutcome::Result::NotToday, kNotToday};
    eng::Cursor *view = m_view.get();
    // The counts kind passes the host's number beside the entry because box 5 is editable there
    // and may no longer name the loaded truck. In the status kind box 5 is disabled, so the entry
    // is enough.
    if (view)
        out = m_kind == Kind::Status ? saveTruckStatus(*view, key, entry()) : saveTruckCounts(*view, key, hostTruck(), entry());
    else if (m_kind == Kind::Counts && !missingEntryText(entry()).isEmpty())
        out = {SaveOutcome::Result::Refused, missingEntryText(entry())};
    switch (out.result) {
    // A refusal keeps the panel open with its entries so they can be corrected; the other two
    // results close it.
    case SaveOutcome::Result::Refused:
        ui::messagebox(out.message, ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
        return;
    case SaveOutcome::Result::NotToday:
        ui::messagebox(out.message);
        hide();
        return;
    case SaveOutcome::Result::Saved:
        // Only a ViewCursor can send its changed rows on; another cursor just keeps the edit. If
        // send() throws, the saved message is not shown and the panel stays open.
        if (auto *v = dynamic_cast<eng::ViewCursor *>(view))
            v->send();
        ui::messagebox(out.message, ui::MB::OK, QStringLiteral("확인"));
        hide();
        return;
    }
}

void CarTruckPanel::Command2_Click()
{
    hide();
}

} // namespace st
