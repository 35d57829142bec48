#pragma once
// The batch-record main screen of a plant, SUPER1 or SUPER2 (one class, the
// plant's own folder and tables), held in super_name while it is open. It
// disables the status form; the module's other screens disable it while
// they are open. Upper half: the batch split per load volume (BATCH) and
// the moisture and grading bands of the day (PP). Lower half: tolerances
// and rounding units (RAND1), the series in effect, the mix designs of that
// series (MDESIGN), the day to print and today. Everything typed lands in
// its table at once and is what the next run reads; no stored slip is
// touched here.
#include "ui/form.h"

#include <QString>

namespace ui {
class ComboBox;
class CommandButton;
class Grid;
class TextBox;
} // namespace ui

namespace st {
class Station;
}

namespace st::batchrec {

class SuperForm : public ui::Form {
    Q_OBJECT
public:
    SuperForm(Station &st, int plant, QWidget *parent = nullptr);

    int plant() const { return m_plant; }
    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    // Reloads the mix-design grid for the series in effect (I_MSX), in the
    // order the order button stands for.
    void gridchk();
    // The series in effect.
    const QString &I_MSX() const { return m_series; }
    // The day to print as Text5 shows it, and showing START_DATE there.
    QString text5Value() const;
    void showStartDate();

    ui::Grid *Grid5() const { return m_grid5; }

private:
    void buildTop();
    void buildBatchSplit();
    void buildBands();
    void buildTolerances();
    void buildMixDesigns();
    void setUpControls();
    void bindBands();
    void bindMixDesigns();
    // The series box: its value confirmed as the series in effect.
    void confirmSeries();
    void addMixDesign();
    void toggleOrder();
    void openSettings();
    void openReadDay();
    bool text5Valid();

    Station &m_st;
    int m_plant;
    QString m_series = QStringLiteral("0");
    bool m_gradeOrder = false;
    ui::Grid *m_batch;  // Grid3: BATCH
    ui::Grid *m_bands;  // Grid4: PP
    ui::Grid *m_grid1;  // RAND1 tolerances
    ui::Grid *m_grid2;  // RAND1 rounding units
    ui::Grid *m_grid5;  // MDESIGN
    ui::ComboBox *m_seriesBox; // mda_Cbo
    ui::CommandButton *m_order; // Command2
    ui::TextBox *m_text5;
    ui::TextBox *m_text2;
};

} // namespace st::batchrec
