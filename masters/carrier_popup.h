#pragma once
// The carrier pop-up 운반회사: the console's list of carriers (customers
// whose code begins with "6") in a browse window over im_ger. Codes and
// names are edited in place; F1, while the list shows, appends the next
// carrier (app_bl). However the list is closed, the carrier under the
// cursor goes into the form's boxes Text10 (code) and Text9 (name).
#include <QString>

namespace ui {
class BrowseWindow;
class Form;
} // namespace ui

namespace eng {
class Cursor;
}

namespace st {

class Station;

void 운반회사(Station &s, ui::Form *form);

// The pop-up itself, and how it was closed: the carrier on which it was
// left (carrier false on an empty list or a row that is no carrier) and
// whether Esc closed it. enterPicks: Enter in the list (not in a cell
// being edited) closes it too, taking the row.
struct CarrierPick {
    bool escaped = false;
    bool carrier = false;
    QString code;
    QString name;
};
CarrierPick pickCarrier(Station &s, bool enterPicks = false);

// F1 in the list: a row with the next carrier code (600001 for the first)
// appended to the customer view, the list on it. Past 699999 the operator
// is told that no carrier code is left and nothing is added.
void app_bl(eng::Cursor &customers, ui::BrowseWindow *list = nullptr);

} // namespace st
