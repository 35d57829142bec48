// Entry program of the shipping station.
#include <cstdio>

int main()
{
    // Start-up, configuration and the main form are not built yet.
    std::fprintf(stderr, "mirox: the station's start-up is not built yet.\n");
    return 2;
}
