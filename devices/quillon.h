#pragma once
// The interface between libQuillon.so and its host. The host includes this
// header only; it never links the library but loads it by absolute path
// (devices/quillon_library.h) and reaches everything through the entry
// points declared at the end.
//
// Rules of the boundary:
// - Errors come back as Status values; no exception ever leaves the library.
// - Everything runs on the host's GUI thread: method calls, the 300 ms tick
//   and the EndMessage handler never overlap.
// - Host and library are built together; kInterfaceVersion changes whenever
//   this header changes in a way that alters the layout of ComPort or Host,
//   and the factory refuses a host of another version.
#include <QString>
#include <functional>

class QWidget;

namespace quillon {

// Raise it with every incompatible change of this header.
inline constexpr int kInterfaceVersion = 1;

// The class id under which DllGetClassObject hands out the factory.
inline constexpr const char *kComPortClassId = "Quillon.ComPort";

enum class Status : int {
    Ok = 0,
    InvalidPortNumber = 1, // no port has that number (below 1, or the host maps it to no device)
    PortAlreadyOpen = 2,   // the port number changed while the port is open
    InvalidSettings = 3,   // a settings text the serial component cannot use
    PortNotOpen = 4,       // output on a closed port
    WriteFailed = 5,       // the port refused the output
    VersionMismatch = 6,   // factory: the host was built against another interface
    Failed = 7,            // anything else (out of memory, bad argument)
};

// What the host lends the control.
struct Host {
    // Device path of port number n (n >= 1). An empty result means the number
    // has no port. Unset: "/dev/ttyS" + (n - 1).
    std::function<QString(int n)> portPath;

    // Shows one message box with an OK button and returns when the operator
    // has closed it. style uses the engine's numbers (0 = OK button,
    // + 16 stop icon). An empty title means the box has no title of its own
    // (the host shows its program's title). Unset: a QMessageBox.
    std::function<void(QWidget *parent, const QString &text, int style, const QString &title)>
        messageBox;
};

// The control. The dispatch methods come first, in their fixed order.
class ComPort {
public:
    virtual ~ComPort() = default;

    // 1. The current message as hexadecimal text ("41 42 0A"), without
    //    leading or trailing blanks. strChar is not used.
    virtual QString FindString(const QString &strChar) const noexcept = 0;
    // 2. Sets the port number (Ok, InvalidPortNumber, PortAlreadyOpen).
    virtual Status SetPortNum(qint16 nPortNum) noexcept = 0;
    // 3. (Re)opens the port and starts the tick. A port that cannot be opened
    //    shows the "Port Error" box and leaves the control closed and not
    //    ticking; that is not an error of the call: check IsPortOpen().
    virtual void PortOpen() noexcept = 0;
    // 4. Closes the port when open and stops the tick; the texts stay.
    virtual void PortClose() noexcept = 0;
    // 5. Whether the port is open.
    virtual bool IsPortOpen() const noexcept = 0;
    // 6. Writes a text unchanged to the port (Ok, PortNotOpen, WriteFailed).
    //    An empty text sends nothing: it shows its box and returns Ok.
    virtual Status SendData(const QString &strData) noexcept = 0;
    // 7. Empties the message texts.
    virtual void InitHex() noexcept = 0;
    // 8. Sets the settings text "speed,parity,data,stop"; blanks around the
    //    items are ignored (Ok, InvalidSettings). An empty text changes
    //    nothing: it shows its box and returns Ok.
    virtual Status setPortSettings(const QString &strSetting) noexcept = 0;

    // The event EndMessage: called synchronously inside the tick, on the
    // host's thread; FindString() during the call returns the message. The
    // handler must not throw (anything it lets escape is dropped).
    virtual void setEndMessage(std::function<void()> handler) noexcept = 0;

    // Why the last call that returned a status other than Ok failed (or why
    // the last PortOpen failed); for logs, not for the operator.
    virtual QString lastErrorText() const noexcept = 0;

    // The control's (hidden) widget: a child of the parent given to the
    // factory, which destroys it with itself. Hosts that hold the control
    // beyond their own lifetime watch it with a QPointer.
    virtual QWidget *widget() noexcept = 0;
};

// ---- Entry points (extern "C", looked up by name) ----
//
//   int quillon_interface_version();
//       The kInterfaceVersion the library was built with.
//   int quillon_create(int interfaceVersion, const quillon::Host *host,
//                      QWidget *parent, quillon::ComPort **out);
//       Creates a control (a child of parent, or owned by the caller when
//       parent is null). host may be null. Returns a Status value: Ok, or
//       VersionMismatch when interfaceVersion is not the library's.
//   int DllRegisterServer();    int DllUnregisterServer();
//       Nothing to record on this platform: always kOk.
//   int DllCanUnloadNow();
//       kOk when no control lives, kFalse otherwise.
//   int DllGetClassObject(const char *classId, int interfaceVersion, void **factory);
//       For kComPortClassId and a matching version puts quillon_create into
//       *factory and returns kOk; kClassNotAvailable or kVersionMismatch otherwise.

inline constexpr int kOk = 0;
inline constexpr int kFalse = 1;
inline constexpr int kClassNotAvailable = -1;
inline constexpr int kVersionMismatchResult = -2;
inline constexpr int kInvalidArgument = -3;

using InterfaceVersionFn = int (*)();
using CreateFn = int (*)(int interfaceVersion, const Host *host, QWidget *parent, ComPort **out);
using EntryFn = int (*)();
using GetClassObjectFn = int (*)(const char *classId, int interfaceVersion, void **factory);

inline constexpr const char *kInterfaceVersionSymbol = "quillon_interface_version";
inline constexpr const char *kCreateSymbol = "quillon_create";

// Text of a status, for logs and error messages.
inline const char *statusName(Status s)
{
    switch (s) {
    case Status::Ok: return "ok";
    case Status::InvalidPortNumber: return "invalid port number";
    case Status::PortAlreadyOpen: return "port already open";
    case Status::InvalidSettings: return "invalid settings";
    case Status::PortNotOpen: return "port not open";
    case Status::WriteFailed: return "write failed";
    case Status::VersionMismatch: return "interface version mismatch";
    case Status::Failed: return "failed";
    }
    return "unknown";
}

} // namespace quillon
