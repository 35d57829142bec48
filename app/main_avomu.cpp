// Entry program of the status station. There is no command line: the entry
// program chooses the station; the program folder is the working directory.
#include "app/entry.h"

int main(int argc, char **argv)
{
    return st::runEntryProgram(argc, argv, st::StationKind::Status);
}
