#pragma once
// sujung2 ("송장관리"): the oldest slip manager. It lists the slips of the
// console's current schedule from the start-up day's day file (its copy
// SODBF\IM_SONG, slips/day_listing.h) and carries the corrections of load,
// cumulative load, time, truck and plant into the one slip of the day's
// slip view with the same date, schedule and number, while the console
// shows the start-up day. A window of its own beside the console, which
// stays usable; Command1 closes it. Opened by openSujung2 (slips/open.h).
#include "ui/form.h"

#include <QList>
#include <optional>

namespace eng {
class Cursor;
class Value;
class ViewCursor;
} // namespace eng

namespace ui {
class Grid;
}

namespace st {

class Station;

class Sujung2Form : public ui::Form {
    Q_OBJECT
public:
    explicit Sujung2Form(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; }
    void escape() override;
    void _exe(const QString &buttonName) override;

    void sortBy(int column);
    // "추  가", "전체발행" and the print-or-preview question.
    void addSlip();
    void printAll();
    void askPreview();
    // The listing's message at opening (the day file could not be read).
    const QString &openingMessage() const { return m_openingMessage; }
    const QList<int> &touched() const { return m_touched; }

private:
    bool storeCell(int column, const eng::Value &value);
    // Whether corrections reach the day's slips; says once why not on
    // another work day.
    bool carries();
    // The slip of the view for the listing's current row, or -1.
    int slipOfCurrentRow();
    void runAction(int code);
    void syncFromSlips(double code);
    void close();
    void touch(int code);
    eng::Cursor &listing();
    eng::ViewCursor &song();

    Station &m_s;
    ui::Grid *m_grid;
    int m_area = 0;
    int m_sorted = 1;
    QString m_openingMessage;
    bool m_toldOtherDay = false;
    // in_chk and CH_NUGE: the slip just added, whose load is still to come.
    std::optional<double> m_addedBase;
    int m_addedRow = -1;
    QList<int> m_touched;
};

} // namespace st
