// Stand-ins for a libQuillon.so that does not fit: one built against
// another interface version, one without the entry points.
#include "devices/quillon.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef FAKE_QUILLON_VERSION
FAKE_EXPORT int quillon_interface_version()
{
    return FAKE_QUILLON_VERSION;
}

FAKE_EXPORT int quillon_create(int, const quillon::Host *, QWidget *, quillon::ComPort **out)
{
    *out = nullptr;
    return int(quillon::Status::VersionMismatch);
}
#else
FAKE_EXPORT int some_other_library_entry()
{
    return 0;
}
#endif
