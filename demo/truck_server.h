#pragma once
// The demo's truck server: a stand-in SQLite file (data/truck.sqlite, the
// role "truck" of the demo's stations.ini) with the work day's CarWork rows
// of the demo trucks in every status, one standby truck already on a trip
// (order 900 or more), rows of the days around it in the same month, Car
// with CarIndex 1 to 10, the start truck in Conf_Config and the DataUpdated
// row "CarWork".
#include <QDate>
#include <QString>

namespace st::demo {

// The lines the demo adds to its stations.ini.
QString truckServerSettings();

// The start truck the demo's Conf_Config holds.
inline const QString kDemoStartTruck = QStringLiteral("1152");

// Fills the stand-in for day; the trucks are read from the demo's shipping
// database (CAR, in CARNO order), which must be filled first. full: the
// CarWork rows too (an empty day has none).
void fillTruckServer(const QString &folder, const QString &schemaText, QDate day, bool full);

} // namespace st::demo
