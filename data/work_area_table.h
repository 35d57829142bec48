#pragma once
// The shared record sets every form of a station relies on, in the order
// db_open opens them: work area, alias, source and the caption shown while
// the row opens.
#include <QList>
#include <QString>

namespace st {

struct WorkAreaRow {
    int area;
    QString alias;
    enum Kind { View, LocalTable } kind;
    QString source;     // view name in the container, or a table path below the program folder
    bool exclusive;
    QString caption;
};

const QList<WorkAreaRow> &workAreaTable();

} // namespace st
