/*
 * Lists seven fields of the caller's cursor as columns and runs an editable browse window on them.
 */
#include "batchrec/print_conditions.h"

#include "ui/browse.h"

namespace st::batchrec {

void editPrintConditions(eng::Cursor &etc)
{
    const QList<ui::BrowseColumn> columns = {
        {.field = QStringLiteral("c_yn"), .chars = 12, .heading = QStringLiteral("차량번호인쇄")},
        {.field = QStringLiteral("admult"), .chars = 10, .heading = QStringLiteral("AD1 희석율")},
        {.field = QStringLiteral("admult1"), .chars = 10, .heading = QStringLiteral("AD2 희석율")},
        {.field = QStringLiteral("stime"), .chars = 12, .heading = QStringLiteral("인쇄시작시간")},
        {.field = QStringLiteral("etime"), .chars = 12, .heading = QStringLiteral("인쇄종료시간")},
        {.field = QStringLiteral("pg"), .chars = 11, .heading = QStringLiteral("시작 페이지")},
        {.field = QStringLiteral("habini"), .chars = 10, .heading = QStringLiteral("합계초기화")},
    };
    // The window is a local object and is gone when this function returns, so editing has to be
    // switched on before browse() runs. The columns also fix which fields the operator sees and in
    // what order.
    ui::BrowseWindow w(etc, QStringLiteral(" > 인쇄 조건    [종료=ESC키 ]  < "), columns, ui::CellRect{12, 20, 20, 115});
    w.setObjectName(QStringLiteral("인쇄조건"));
    w.setEditable(true);
    w.browse();
}

} // namespace st::batchrec
