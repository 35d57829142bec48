/*
 * Prepares a plant's own copy of a slip layout in two steps that share targetPath: Init overwrites
 * the copy with the source layout, and the button then edits the field expressions inside that
 * copy. Since Init starts from the source again, rewrites made in an earlier run are lost when the
 * form is opened anew. The text work sits in free functions that need no form; the form opens the
 * table, hands it over and shows the two lists that come back.
 */
#include "common/layout_copy.h"

#include "data/station.h"
#include "engine/local_table.h"
#include "report/layout.h"
#include "report/layout_file.h"
#include "ui/controls.h"

namespace st {

G3Replacement g3Replacement(int plant)
{
    // A plant number other than 2 is treated as plant 1.
    return plant == 2 ? G3Replacement{QLatin1Char('2'), QLatin1Char('2')} : G3Replacement{QLatin1Char(' '), QLatin1Char(' ')};
}

QString rewriteG3(const QString &expr, G3Replacement r, int *pL, int *pU)
{
    // Adding 1 turns "not found" (-1) into 0. In "song3_prt.cno" the g is at index 3, so l is 4,
    // which is also the index of the 3 to replace; with '2' the result is "song2_prt.cno".
    const int l = int(expr.indexOf(QLatin1String("g3"), 0, Qt::CaseSensitive)) + 1;
    const int u = int(expr.indexOf(QLatin1String("G3"), 0, Qt::CaseSensitive)) + 1;
    if (pL)
        *pL = l;
    if (pU)
        *pU = u;
    QString out = expr;
    if (l > 0)
        out[l] = r.lower; // the character after the g: position l + 1, index l
    if (u > 0)
        out[u] = r.upper;
    return out;
}

G3Rewrite rewriteSlipLayout(eng::Cursor &layout, int plant)
{
    const int type = layout.requireField(u"OBJTYPE");
    const int expr = layout.requireField(u"EXPR");
    const G3Replacement r = g3Replacement(plant);
    G3Rewrite out;
    for (layout.goTop(); !layout.eof(); layout.skip()) {
        if (int(layout.value(type).toNumber()) != int(rpt::ObjType::Field))
            continue;
        const QString e = layout.value(expr).toText();
        int pL = 0, pU = 0;
        const QString changed = rewriteG3(e, r, &pL, &pU);
        const QString recno = QStringLiteral("%1").arg(layout.recno(), 3);
        // The old expression is listed whether or not it matches. For "song3_prt.cno" in record 7,
        // pU is 0 and the line ends in "    7    0".
        out.found << e + QStringLiteral("  ") + recno + QStringLiteral("  ") + QStringLiteral("%1").arg(pU, 3);
        if (pL > 0 || pU > 0) {
            // Records without a match are not written at all.
            layout.replace(expr, changed);
            out.rewritten << changed + QStringLiteral("  ") + recno;
        }
    }
    return out;
}

LayoutCopyForm::LayoutCopyForm(Station &s, int plant, QWidget *parent)
    : ui::Form(plant == 2 ? QStringLiteral("송장파일정리_2호기") : QStringLiteral("송장파일정리_1호기"), parent)
    , m_s(s)
    , m_plant(plant)
{
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(760, 520);
    m_found = new ui::EditBox(QStringLiteral("Edit1"), this);
    m_found->setGeometry(8, 8, 744, 220);
    m_found->setReadOnly(true);
    m_rewritten = new ui::EditBox(QStringLiteral("Edit2"), this);
    m_rewritten->setGeometry(8, 236, 744, 220);
    m_rewritten->setReadOnly(true);
    for (ui::EditBox *e : {m_found, m_rewritten}) {
        QFont f = e->font();
        f.setFamilies({QStringLiteral("NanumGothicCoding"), QStringLiteral("DejaVu Sans Mono")});
        e->setFont(f);
        // Without wrapping, one line in the box stays one record.
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    auto *b = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("파일정리"), this);
    b->setGeometry(320, 468, 120, 36);
}

QString LayoutCopyForm::targetPath() const
{
    return m_s.path(m_plant == 2 ? QStringLiteral("print\\song20.frx") : QStringLiteral("print\\song10.frx"));
}

void LayoutCopyForm::Init()
{
    // song30 over the plant's copy, replaced without asking.
    rpt::copyLayoutFiles(m_s.path(QStringLiteral("print\\song30.frx")), targetPath());
}

void LayoutCopyForm::_exe(const QString &button)
{
    if (button == QLatin1String("Command3"))
        송장인쇄파일_20정리();
}

void LayoutCopyForm::송장인쇄파일_20정리()
{
    // Emptied first, so that a failure to open the table does not leave the lists of an earlier
    // press on screen.
    m_found->setValue(QString());
    m_rewritten->setValue(QString());
    eng::LocalTable layout(targetPath(), eng::LocalTable::Mode::Exclusive);
    const G3Rewrite r = rewriteSlipLayout(layout, m_plant);
    // The lists are copies of the text, so the exclusively opened table can be closed before they
    // are shown.
    layout.close();
    m_found->setValue(r.found.join(QLatin1Char('\n')));
    m_rewritten->setValue(r.rewritten.join(QLatin1Char('\n')));
}

void open송장파일정리(Station &s, int plant)
{
    auto *f = new LayoutCopyForm(s, plant);
    // Tells after the modal run whether the form has been deleted meanwhile; if not, it is
    // released here.
    QPointer<LayoutCopyForm> self(f);
    f->showModal();
    if (self)
        self->release();
}

} // namespace st
