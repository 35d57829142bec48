/*
 * Edits one row in place through bound boxes and keeps a copy to undo the edits. Init has gul find
 * or add the row, copies its values and then binds the boxes; _exe ends the dialog either by
 * running gul again or by writing the copy back through putBack. Init looks the boxes up by the
 * names the constructor gave them, so the names in both places have to agree.
 */
#include "status/approval_dialog.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "report/approval.h"
#include "status/approval_boxes.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QContextMenuEvent>

namespace st {

void openLayoutDesigner(const QString &layout)
{
    ui::messagebox(QStringLiteral("레이아웃 설계 화면이 아직 없습니다.\rPRINT\\%1 은(는) layouttool 로 고칩니다.").arg(layout),
                   ui::MB::OK | ui::MB::Information, QStringLiteral("확인"));
}

ApprovalDialog::ApprovalDialog(Station &s, const QString &layout, eng::Cursor &seo, QWidget *parent)
    : ui::Form(QStringLiteral("결재난대화상자"), parent)
    , m_s(s)
    , m_layout(layout)
    , m_seo(seo)
{
    setWindowTitle(QStringLiteral("결재"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(300, 336);

    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("결재칸 및 양식번호 수정"), this);
    heading->setGeometry(10, 8, 280, 26);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);

    auto *countLabel = new ui::Label(QStringLiteral("Label2"), QStringLiteral("결재 칸수"), this);
    countLabel->setGeometry(20, 42, 80, 24);
    auto *count = new ui::TextBox(QStringLiteral("Text1"), this);
    count->setGeometry(110, 42, 40, 24);
    // 2.5 fails the whole-number test and 8 the upper bound; the message takes its bound from the
    // same constant.
    count->valid = [count] {
        const double n = count->number();
        if (n >= 0 && n <= rpt::kMaxApprovalBoxes && n == int(n))
            return true;
        ui::messagebox(QStringLiteral("결재 칸수는 0 에서 %1 까지입니다.").arg(rpt::kMaxApprovalBoxes),
                       ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        return false;
    };
    for (int i = 1; i <= kApprovalCaptions; ++i) {
        auto *l = new ui::Label(QStringLiteral("Label%1").arg(i + 2), QStringLiteral("결재<%1 >").arg(i), this);
        l->setGeometry(20, 42 + i * 30, 80, 24);
        auto *t = new ui::TextBox(QStringLiteral("결재%1").arg(i), this);
        t->setGeometry(110, 42 + i * 30, 120, 24);
    }
    auto *none = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    none->setGeometry(240, 42, 40, 24);
    auto *done = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("완 료"), this);
    done->setGeometry(50, 296, 90, 30);
    auto *cancel = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("취  소"), this);
    cancel->setGeometry(160, 296, 90, 30);
}

ApprovalDialog::~ApprovalDialog() = default;

void ApprovalDialog::Init()
{
    // gul goes first: it makes the layout's row current, and the row number, the copy and the
    // bindings below all refer to that row. A row it has just added enters the copy with its
    // defaults, so cancelling keeps that row.
    gul(m_s.g(), m_seo, m_layout);
    m_row = m_seo.recno();
    m_opened.clear();
    for (int i = 0; i < m_seo.fieldCount(); ++i)
        m_opened << m_seo.value(i);
    control<ui::TextBox>(QStringLiteral("Text1"))->bindField(&m_seo, QStringLiteral("no1"));
    for (int i = 1; i <= kApprovalCaptions; ++i)
        control<ui::TextBox>(QStringLiteral("결재%1").arg(i))->bindField(&m_seo, QStringLiteral("man%1").arg(i));
    control<ui::TextBox>(QStringLiteral("Text1"))->setFocus();
}

void ApprovalDialog::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command2")) {
        // The boxes are bound to the row alone; this second run carries the edited count and
        // captions into the variables.
        gul(m_s.g(), m_seo, m_layout);
        release();
    } else if (buttonName == QLatin1String("Command3")) {
        putBack();
        release();
    }
}

void ApprovalDialog::putBack()
{
    // The cursor may stand elsewhere by now, so the row is made current by its number before its
    // fields are written. Fields that still equal the copy are not written.
    m_seo.go(m_row);
    for (int i = 0; i < m_opened.size(); ++i)
        if (!(m_seo.value(i) == m_opened[i]))
            m_seo.replace(i, m_opened[i]);
}

void ApprovalDialog::contextMenuEvent(QContextMenuEvent *e)
{
    // Accepting the event keeps Qt from passing it on to the parent widget.
    e->accept();
    ui::guarded(objectName() + QStringLiteral(".RightClick"), [this] { openLayoutDesigner(m_layout); });
}

} // namespace st
