/*
 * Lets the operator pick a company from a combo and writes the matching number and title into the
 * globals. Init and choose both go through applyCompanyChoice, which looks the text up with
 * companyChoice, and reload the host afterwards, so the host sees the new values.
 */
#include "common/company_selector.h"

#include "common/main_form.h"
#include "ui/controls.h"

#include <QHBoxLayout>

namespace st {

namespace {
// companyChoice and Init address these by position, the first being the start value; reorder them
// only together with companyChoice.
const QString kItems[] = {QStringLiteral("곰달"), QStringLiteral("푸실"), QStringLiteral("전체")};
}

std::optional<CompanyChoice> companyChoice(const QString &item)
{
    if (item == kItems[0])
        return CompanyChoice{1, QStringLiteral("곰달 아스콘 (주)")};
    if (item == kItems[1])
        return CompanyChoice{2, QStringLiteral("푸실공영 아스콘(주)")};
    if (item == kItems[2])
        return CompanyChoice{3, QStringLiteral("곰달/푸실공영 아스콘(주)")};
    return std::nullopt;
}

bool applyCompanyChoice(Globals &g, const QString &item)
{
    const auto c = companyChoice(item);
    // Left before either global is written, so number and title always change as a pair.
    if (!c)
        return false;
    g.company_jong = c->company_jong;
    g.tform7 = c->tform7;
    return true;
}

CompanySelector::CompanySelector(Globals &g, GridIniHost *host, QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_g(g)
    , m_host(host)
    , m_combo(new ui::ComboBox(QStringLiteral("Combo1"), this))
{
    setObjectName(name);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_combo);
    m_combo->interactiveChange = [this] { choose(m_combo->currentText()); };
}

void CompanySelector::Init()
{
    m_combo->clear();
    for (const QString &item : kItems)
        m_combo->addItem(item);
    m_combo->setCurrentIndex(0);
    applyCompanyChoice(m_g, kItems[0]);
    if (m_host)
        m_host->그리드_ini();
    update();
}

void CompanySelector::choose(const QString &item)
{
    // The result is not used: with an unknown text the globals stay as they were and the host
    // still reloads.
    applyCompanyChoice(m_g, item);
    if (m_host)
        m_host->그리드_ini();
}

} // namespace st
