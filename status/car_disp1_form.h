#pragma once
// car_disp1 ("차량관리"): the work day's trips of one truck, with their
// count and the truck's total load, for the dispatcher who shows a driver
// his trips. Modal, on top, centred, no close box; it changes no table.
// Opened through openTruckTrips (status/open.h); the rows come from
// status/truck_trips.h over the re-read slip view chul_song.
#include "ui/form.h"

#include <memory>

namespace eng {
class Cursor;
class MemCursor;
}

namespace ui {
class Grid;
}

namespace st {

class Station;

class CarDisp1Form : public ui::Form {
    Q_OBJECT
public:
    // cno and name as the truck list's row holds them (not trimmed).
    CarDisp1Form(Station &s, const QString &cno, const QString &name, QWidget *parent = nullptr);
    ~CarDisp1Form() override;

    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; } // no close box
    void escape() override { release(); }
    void _exe(const QString &buttonName) override;

    // CAR_myResult1, nullptr before Init.
    eng::Cursor *trips() const;

private:
    Station &m_s;
    QString m_cno;
    QString m_name;
    std::unique_ptr<eng::MemCursor> m_rows;
    ui::Grid *m_grid;
};

} // namespace st
