#pragma once
// The report screen rview ("일보인쇄"): the shipped tons of a range and of
// its month, the summaries into myResult4 and Grid1, their printing with the
// approval boxes. Modal, no close box; opened through openReportScreen
// (status/open.h). What it computes lives in status/report_range.h and
// status/report_summaries.h; the approval boxes in status/approval_boxes.h.
#include "ui/form.h"

#include <QByteArray>
#include <QDate>
#include <QList>

namespace eng {
class Cursor;
class MemCursor;
}

namespace rpt {
class ChartWidget;
}

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Grid;
class Label;
class TextBox;
}

namespace st {

class CompanySelector;
class NoGridIniHost;
class Station;

class RviewForm : public ui::Form {
    Q_OBJECT
public:
    // Work areas of the screen's record sets (they stay open after it closes).
    static constexpr int kAreaSNuge = 60;
    static constexpr int kAreaWvNuge = 81;
    static constexpr int kAreaYNuge = 116;
    static constexpr int kAreaGraph1 = 121; // GRDBF\GRAPH1, the truck chart's kind
    static constexpr int kAreaGraph2 = 123; // GRDBF\GRAPH2, the mix chart's kind
    static constexpr int kAreaResult = 124;
    static constexpr int kAreaSeo = 140;

    explicit RviewForm(Station &s, QWidget *parent = nullptr);
    ~RviewForm() override;

    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; } // no close box
    void _exe(const QString &buttonName) override;

    // The load: range globals, the three range views, the figures.
    void load();
    // dis_grid: builds summary number into myResult4 and Grid1.
    void dis_grid(int number);
    // Command2 "인쇄".
    void print();
    // The grid's record set, nullptr before the first summary of the run.
    eng::Cursor *result() const;
    // graph (the mix chart into Oleboundcontrol1) and graph1 (the truck
    // chart into Oleboundcontrol2) over myResult4.
    void graph();
    void graph1();

private:
    void build();
    void makeFigure(const QString &name, const QString &caption, int x, int y);
    void setFigures(double range, double rangePublic, double month1, double month2);
    void truckBoxLeft();
    void showResult(int number);
    void writeResult(const eng::MemCursor &rows);
    void hideForSummary();
    void drawChart(rpt::ChartWidget *chart, const QByteArray &text, int kindArea);
    // The grid at full size, or beside or above a chart; the totals row
    // under the grid's columns.
    void placeResult(rpt::ChartWidget *chart);
    void showTotals(const QList<int> &columns);
    void openGraphTable(int area, const QString &path, const QString &alias);
    void approvalDialog();
    void previewSwitch();

    Station &m_s;
    std::unique_ptr<NoGridIniHost> m_noGrid;
    ui::TextBox *m_start;
    ui::TextBox *m_end;
    CompanySelector *m_company;
    ui::ComboBox *m_kind;
    ui::TextBox *m_truck;
    ui::CheckBox *m_preview;
    ui::Grid *m_grid;
    ui::Label *m_title;
    ui::Label *m_monthLine;
    rpt::ChartWidget *m_charts[2];

    // The range total and its public part of the last load: what every
    // summary but the planned and truck ones prints as LUBE_TOTAL/GA_TOTAL.
    double m_loadTotal = 0;
    double m_loadPublic = 0;
    // The station-wide selectors as the screen found them (put back at close).
    double m_savedCompany = 1;
    QString m_savedTitle;
    bool m_savedTitleSet = false;
    double m_savedKind = 4;
};

} // namespace st
