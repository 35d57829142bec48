#pragma once
// A demo folder's shipping database on the PostgreSQL cluster of
// scripts/test (its DSN, login and credentials in TAVO_PG_*).
#include "engine/connection.h"

#include <memory>

namespace tst {

class StationFixture;

// Whether scripts/test configured the cluster.
bool pgConfigured();
// A connection of its own to the cluster's shipping database.
std::unique_ptr<eng::Connection> openPg();
// The folder's shipping rows into the cluster's shipping database (its
// rows replaced), and the folder's shipping data source pointed at it.
void moveToPostgres(StationFixture &f);

} // namespace tst
