// The status form's menu Combo1. An entry runs when it is chosen in the
// open list, never while arrow keys move the closed box.
#include "batchrec/open.h"
#include "data/station.h"
#include "engine/dates.h"
#include "status/vomu_form.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace st {

namespace {
const QString kBatch1 = QStringLiteral(" 동하중(1)");
const QString kBatch2 = QStringLiteral(" 동하중(2)");
const QString kBack = QStringLiteral(" 돌아가기");
} // namespace

void VomuForm::buildMenu()
{
    // The menu is the status form's own Combo1 (the company selector holds
    // another inside 회사명1).
    m_menu = new ui::ComboBox(QStringLiteral("Combo1"), this);
    m_menu->setGeometry(624, 40, 120, 26);
    const Globals &g = station().g();
    if (g.ddong.get() == u"Y") {
        m_menu->addItem(kBatch1);
        if (g.bpan.get() == u"2")
            m_menu->addItem(kBatch2);
    }
    m_menu->addItem(kBack);
    m_menu->setCurrentIndex(-1);
    m_menu->setPlaceholderText(QStringLiteral(" 메  뉴"));
    m_menu->listChoice = [this] { menuChoice(m_menu->value()); };
}

void VomuForm::menuChoice(const QString &entry)
{
    Globals &g = station().g();
    m_tmrCompany->setEnabled(false);
    g.work = 1.0;
    g.vomu = this;
    g.da = eng::Value(eng::parseDateText(txtWorkDate()->value().left(10)));
    if (entry == kBatch1 || entry == kBatch2)
        batchrec::openBatchRecordFromMenu(station(), entry == kBatch1 ? 1 : 2, this);
    m_tmrYejung->setEnabled(true);
    m_tmrCompany->setEnabled(true);
}

} // namespace st
