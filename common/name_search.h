#pragma once
// The name-search boxes of the site and customer pickers: Enter on a typed
// name fragment lists the matching names (serch), positions the picker's
// record set on the one chosen and hands the focus to the picker's list
// GRID1.
#include "ui/controls.h"

#include <functional>

namespace eng {
class WorkAreas;
}

namespace st {

class NameSearchBox : public ui::TextBox {
    Q_OBJECT
public:
    enum class Kind { Site, Customer };

    // Site: searches IM_hyun by d16_cname; Customer: IM_GER by d11_cname.
    // name: the name the host places it under ("현장명1"; empty: the class's
    // own name "현장명" or "거래처명"). The host form is the form the box
    // sits on.
    NameSearchBox(Kind kind, eng::WorkAreas &areas, QWidget *parent = nullptr, const QString &name = {});

    Kind kind() const { return m_kind; }

    // Enter on the box: the search itself (also for form code).
    void search();

    // The picker's current-row mark after a search (hyu_recno for sites,
    // ger_RECNO for customers): the record number reached, past the last row
    // when nothing was chosen. The picker stores it where it keeps the mark.
    std::function<void(int recno)> rowMarked;
    int lastMark() const { return m_mark; }

private:
    Kind m_kind;
    eng::WorkAreas &m_areas;
    int m_mark = 0;
};

} // namespace st
