#pragma once
// The modules compiled into the station that the maintenance launcher can
// run by their form or program name (common/modules.h): registered once at
// start-up, here, so that common/ never includes a subsystem folder.
namespace st {
// Registers every module (again: the registry keeps one entry per name).
void registerStationModules();
} // namespace st
