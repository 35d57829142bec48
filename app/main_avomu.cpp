// Entry program of the status station.
#include <cstdio>

int main()
{
    // Start-up, configuration and the main form are not built yet.
    std::fprintf(stderr, "avomu: the station's start-up is not built yet.\n");
    return 2;
}
