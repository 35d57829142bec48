/*
 * Takes an order from the list open under the alias jumun into the station's globals and then into
 * the host's entry panel. bindList shows the list in the grid, the register button copies the row
 * the cursor stands on, and both buttons hide the picker and pass the focus to the panel's save
 * button. The list is looked up by alias again at each bind and each copy, so the picker holds no
 * cursor of its own between calls.
 */
#include "status/order_picker.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QHeaderView>

namespace st {

namespace {

// The host opens the list in work area 3 under this alias.
const QString kOrderAlias = QStringLiteral("jumun");

} // namespace

OrderPicker::OrderPicker(Station &s, const QString &name, QWidget *host)
    : QWidget(host)
    , m_s(s)
    , m_host(host)
{
    setObjectName(name);
    setAutoFillBackground(true);
    resize(560, 260);
    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(4, 4, 552, 210);
    m_grid->setReadOnly(true);
    m_grid->verticalHeader()->setDefaultSectionSize(23);
    // Moving through the rows needs no work here, because Command2_Click reads the cursor's
    // current row when it is pressed.
    m_grid->afterRowColChange = [](int) {};
    m_register = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("등   록"), this);
    m_register->setGeometry(170, 222, 100, 30);
    m_register->click = [this] { ui::guarded(objectName() + QStringLiteral(".Command2.Click"), [this] { Command2_Click(); }); };
    m_cancel = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("취   소"), this);
    m_cancel->setGeometry(290, 222, 100, 30);
    m_cancel->click = [this] { Command1_Click(); };
}

void OrderPicker::bindList()
{
    eng::Cursor *list = m_s.areas().find(kOrderAlias);
    if (!list) {
        // Takes a list bound earlier off the grid once its alias is no longer open.
        m_grid->setRecordSource(nullptr);
        return;
    }
    QList<ui::GridColumn> cols;
    // Shows at most the first six fields; a list of four gives Column1 to Column4.
    for (int i = 0; i < std::min(6, list->fieldCount()); ++i)
        cols << ui::GridColumn{.name = QStringLiteral("Column%1").arg(i + 1), .header = QStringLiteral("Header1"),
                               .field = list->fields().at(i).name, .width = 90};
    m_grid->setColumns(cols);
    m_grid->setRecordSource(list);
    m_grid->refresh();
}

void OrderPicker::toScheduleEntry(bool withName)
{
    QWidget *panel = m_host ? m_host->findChild<QWidget *>(QStringLiteral("yej_input1")) : nullptr;
    if (!panel)
        return;
    if (withName)
        if (auto *t43 = panel->findChild<ui::TextBox *>(QStringLiteral("text43")))
            t43->setValue(m_s.g().ttasul_nm.get());
    // Command2 is also the name of this picker's own button, so only direct children are searched
    // and a control of that name deeper in the panel cannot take the focus.
    if (auto *save = panel->findChild<QWidget *>(QStringLiteral("Command2"), Qt::FindDirectChildrenOnly))
        save->setFocus();
}

void OrderPicker::Command2_Click()
{
    eng::Cursor *list = m_s.areas().find(kOrderAlias);
    // Without an open list, or on its end, there is no order to copy.
    if (!list || list->eof())
        return;
    Globals &g = m_s.g();
    g.ii_scode = list->value(u"scode").toText();
    g.ii_date = list->value(u"deli_ymd").toDate();
    g.ii_seq = list->value(u"deli_seq").toNumber();
    g.ttasul_cd = list->value(u"tasul_cd").toText();
    // Must be set before toScheduleEntry(true), which fills text43 from this global and not from
    // the list.
    g.ttasul_nm = list->value(u"tasul_nm").toText();
    hide();
    toScheduleEntry(true);
}

void OrderPicker::Command1_Click()
{
    hide();
    toScheduleEntry(false);
}

} // namespace st
