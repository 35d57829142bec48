#pragma once
// LPT1: where the stations' raw printer output goes (the batch printouts, the
// text slip). The installation setting lpt1 names it:
//
//   lpt1 = /dev/usb/lp0        a printer device: any path below /dev, or an
//                              existing character device or FIFO elsewhere
//   lpt1 = cups:LPT1           a raw CUPS queue (devices/cups_queue.h); "queue:LPT1"
//                              names it as well
//   lpt1 = print/LPT1.PRN      a file (below the program folder when relative);
//                              each job is appended to it
//
// Bytes are written as they are, nothing converted. A device that is missing,
// unplugged or stops taking bytes gives a clear error naming it, and the
// caller's own copy (the printout file) stays as it is: nothing is lost. A
// file target is left as it was before a job that failed.
#include <QByteArray>
#include <QString>

namespace eng {
class Settings;
}

namespace dev {

struct Lpt1Target {
    enum class Kind { None, Device, Queue, File };
    Kind kind = Kind::None;
    QString path; // device or file path (absolute); the queue's name for Queue
    // "LPT1 (/dev/usb/lp0)", for messages.
    QString describe() const;
};

struct Lpt1Options {
    // How long a device may take no byte before the job is given up.
    int timeoutMs = 30000;
};

// Reads the setting's text; relative file paths resolve below programFolder.
// Throws EngineError(ErrSettings) for a queue name that no queue can have.
Lpt1Target lpt1Target(const QString &setting, const QString &programFolder);

// Writes bytes raw to the target. Throws EngineError(ErrDevice) naming the
// target when it is not set, missing, refuses the bytes or takes none for
// timeoutMs; for a file target the file is then as it was before.
void writeLpt1(const Lpt1Target &target, const QByteArray &bytes, const Lpt1Options &options = {});

// The same through the installation settings (lpt1, lpt1.timeout in seconds).
void writeLpt1(const eng::Settings &settings, const QByteArray &bytes);

} // namespace dev
