#pragma once
// sujung1 ("송장관리"): the older, editable slip manager over the day's slip
// view (slips/slip_corrections.h does its bookkeeping). Modal over the
// console, no close box; Command1 closes it. Run from the maintenance
// launcher by its form name (openSujung1, slips/open.h).
#include "ui/form.h"

#include <QList>

namespace eng {
class Value;
class ViewCursor;
}

namespace ui {
class Grid;
}

namespace st {

class Station;

class Sujung1Form : public ui::Form {
    Q_OBJECT
public:
    explicit Sujung1Form(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; }
    void escape() override;
    void _exe(const QString &buttonName) override;

    // A header click on shown column n.
    void sortBy(int column);
    // The schedules touched while the form is open (recounted at closing).
    const QList<int> &touched() const { return m_touched; }

private:
    bool storeCell(int column, const eng::Value &value);
    void close(bool byEsc);
    eng::ViewCursor &song();

    Station &m_s;
    ui::Grid *m_grid;
    int m_sorted = 1;
    QList<int> m_touched;
};

} // namespace st
