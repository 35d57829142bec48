#pragma once
#include "data/global.h"
namespace st {
// The body of both entry programs: the program folder is the working
// directory; the station runs from start to exit. Returns the exit code.
int runEntryProgram(int argc, char **argv, StationKind kind);
} // namespace st
