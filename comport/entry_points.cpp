// The exported entry points of libQuillon.so. Nothing here lets an exception
// out: every result is a status value.
#include "comport_control.h"

#include <cstring>

#define QUILLON_EXPORT extern "C" __attribute__((visibility("default")))

QUILLON_EXPORT int quillon_interface_version()
{
    return quillon::kInterfaceVersion;
}

QUILLON_EXPORT int quillon_create(int interfaceVersion, const quillon::Host *host, QWidget *parent,
                                  quillon::ComPort **out)
{
    if (!out)
        return int(quillon::Status::Failed);
    *out = nullptr;
    if (interfaceVersion != quillon::kInterfaceVersion)
        return int(quillon::Status::VersionMismatch);
    try {
        *out = new quillon::ComPortControl(host ? *host : quillon::Host{}, parent);
        return int(quillon::Status::Ok);
    } catch (...) {
        return int(quillon::Status::Failed);
    }
}

// Self-registration: on this platform the host finds the class through
// DllGetClassObject, so registering has nothing to record.
QUILLON_EXPORT int DllRegisterServer()
{
    return quillon::kOk;
}

QUILLON_EXPORT int DllUnregisterServer()
{
    return quillon::kOk;
}

QUILLON_EXPORT int DllCanUnloadNow()
{
    return quillon::ComPortControl::liveCount() == 0 ? quillon::kOk : quillon::kFalse;
}

QUILLON_EXPORT int DllGetClassObject(const char *classId, int interfaceVersion, void **factory)
{
    if (!factory)
        return quillon::kInvalidArgument;
    *factory = nullptr;
    if (!classId || std::strcmp(classId, quillon::kComPortClassId) != 0)
        return quillon::kClassNotAvailable;
    if (interfaceVersion != quillon::kInterfaceVersion)
        return quillon::kVersionMismatchResult;
    *factory = reinterpret_cast<void *>(&quillon_create);
    return quillon::kOk;
}
