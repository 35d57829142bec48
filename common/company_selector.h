#pragma once
// The company selector 회사명: one combo Combo1 with "곰달", "푸실", "전체".
// It chooses the corporate entity the station works for (company_jong) and
// the firm title printed on reports and slips (tform7), then asks its host
// to reload what it shows (그리드_ini).
#include "common/main_form.h"
#include "data/globals.h"

#include <QWidget>
#include <optional>

namespace ui {
class ComboBox;
} // namespace ui

namespace st {

struct CompanyChoice {
    double company_jong;
    QString tform7;
};

// The entity and title of an item of the selector; nullopt for any other text.
std::optional<CompanyChoice> companyChoice(const QString &item);

// Sets company_jong and tform7 for item; another text changes neither and
// gives false.
bool applyCompanyChoice(Globals &g, const QString &item);

class CompanySelector : public QWidget {
    Q_OBJECT
public:
    // host: the form that reloads under the chosen entity (not owned; a
    // host without a grid passes a NoGridIniHost). name: the name the
    // host places it under.
    CompanySelector(Globals &g, GridIniHost *host, QWidget *parent = nullptr,
                    const QString &name = QStringLiteral("회사명1"));

    ui::ComboBox *Combo1() const { return m_combo; }

    // The start with the host: the three items, "곰달" shown, the station set
    // back to 곰달 and the host reloaded. The host calls it once its own
    // controls exist (from its Init), so its 그리드_ini finds them.
    void Init();

    // The operator confirmed item (Combo1's InteractiveChange).
    void choose(const QString &item);

private:
    Globals &m_g;
    GridIniHost *m_host;
    ui::ComboBox *m_combo;
};

} // namespace st
