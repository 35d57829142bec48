#pragma once
// Lookup pop-ups: find a site or a customer by part of its name (serch) and a
// customer by code, name or browsing (look_ger). Both show their result set
// in a browse window and leave it open until the next call replaces it.
//
// The typed fragment is compared in code on the decoded names (a plain,
// case-sensitive substring test): it is never part of a condition or SQL
// text, so a quote or a "%" in it neither breaks nor widens the search, and a
// match never straddles two Korean characters.
#include "ui/browse.h"

#include <QString>

class QWidget;

namespace eng {
class Cursor;
class Record;
class WorkAreas;
} // namespace eng

namespace st {

// True when the name field's text holds fragment (an empty fragment always).
bool nameContains(const QString &name, const QString &fragment);

// The browse window's cells beside a control whose cell on its form is
// (column, row): rows row-7 to row+15, columns column+20 to column+90.
ui::CellRect serchCells(QPoint controlCell);

// serch(l_value, f_item, file_name, frm_name, obj_name): the rows of the
// record set file_name (alias) whose name field f_item ("d16_cname" sites,
// "d11_cname" customers) holds l_value, ordered by name (CP949 byte order),
// into the result set 검색 (columns 코드 and 명칭), shown beside the control
// obj_name of frm_name. Returns 코드 of the row chosen; a blank code when
// nothing matched. Throws ErrFieldNotFound for another f_item.
QString serch(eng::WorkAreas &areas, const QString &l_value, const QString &f_item, const QString &file_name,
              QWidget *frm_name, const QString &obj_name);

// Whether look_ger opens its list: when the code was not taken at once and
// the operator asked for more than Enter on empty boxes.
bool lookGerOpensList(int nkeycode, const QString &look_code, const QString &look_name, bool codeFound);

// The condition of look_ger on a customer row: class digit mg (first
// character of D11_CODE; empty: every class) and name fragment look_name.
bool lookGerMatches(const eng::Record &r, const QString &mg, const QString &look_name);

// look_ger(mg, look_code, look_name, nkeycode): re-queries the customer view
// im_ger, takes the matching customers ordered by name into Ger_Search,
// takes look_code at once on Enter when it exists, otherwise opens the list
// as lookGerOpensList says. Leaves Ger_Search selected and on the chosen
// customer, and im_ger on the same customer.
void look_ger(eng::WorkAreas &areas, const QString &mg, const QString &look_code, const QString &look_name,
              int nkeycode);

} // namespace st
