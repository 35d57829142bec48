/*
 * A text box that turns Enter on a name fragment into a search and moves its host form to the
 * result. The code that serch returns is located in the site or customer record set, the focus
 * goes to the host's grid, and the row reached is reported through rowMarked. The record set must
 * be open under its alias, and the host must contain the grid.
 */
#include "common/name_search.h"

#include "common/lookup.h"
#include "engine/work_areas.h"
#include "ui/form.h"

namespace st {

NameSearchBox::NameSearchBox(Kind kind, eng::WorkAreas &areas, QWidget *parent, const QString &name)
    : ui::TextBox(!name.isEmpty()           ? name
                  : kind == Kind::Site ? QStringLiteral("현장명")
                                       : QStringLiteral("거래처명"),
                  parent)
    , m_kind(kind)
    , m_areas(areas)
{
    // Names are typed in Korean.
    setImeMode(1);
    keyPress = [this](const ui::EngineKey &k) {
        // Enter on blank text starts no search and returns false, as other keys do.
        if (!k.is(ui::Key::Enter) || text().trimmed().isEmpty())
            return false;
        search();
        return true;
    };
}

void NameSearchBox::search()
{
    const bool site = m_kind == Kind::Site;
    const QString alias = site ? QStringLiteral("IM_hyun") : QStringLiteral("IM_GER");
    // A box that sits on no form uses its top-level window as the host.
    QWidget *host = ui::formOf(this);
    if (!host)
        host = window();
    const QString code = serch(m_areas, text().trimmed(), site ? QStringLiteral("d16_cname") : QStringLiteral("d11_cname"),
                               alias, host, objectName());

    eng::Cursor &c = m_areas.area(alias);
    const QString codeField = site ? QStringLiteral("D16_code") : QStringLiteral("D11_code");
    const int codeIndex = c.requireField(codeField);
    const QString wanted = code.trimmed();
    // A blank code (nothing chosen) matches no row: the pointer goes past
    // the last row and no row is marked.
    c.locate([&](const eng::Record &r) { return !wanted.isEmpty() && r.value(codeIndex).toText().trimmed() == wanted; });

    QWidget *grid = host->findChild<QWidget *>(QStringLiteral("GRID1"));
    // findChild compares object names with regard to case, so both spellings are tried.
    if (!grid)
        grid = host->findChild<QWidget *>(QStringLiteral("Grid1"));
    // The record pointer has already moved at this point, but the mark has not changed.
    if (!grid)
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1.GRID1 이(가) 없습니다.").arg(host->objectName()),
                               host->objectName() + QStringLiteral(".GRID1"));
    grid->setFocus();

    // With 120 rows and nothing chosen the mark is 121, which no row has.
    m_mark = c.eof() ? c.recordCount() + 1 : c.recno();
    // Called before the refresh, so a host that paints from its stored mark already has the new
    // one.
    if (rowMarked)
        rowMarked(m_mark);
    if (auto *f = qobject_cast<ui::Form *>(host))
        f->refresh();
    else
        host->update();
}

} // namespace st
