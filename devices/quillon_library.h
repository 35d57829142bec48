#pragma once
// Host side of the serial-port control library libQuillon.so: loads it by
// absolute path (QLibrary; the process never links it), checks that it was
// built against our interface and creates ComPort controls from it.
#include "devices/quillon.h"

#include <QLibrary>
#include <QString>

class QWidget;

namespace dev {

class QuillonLibrary {
public:
    QuillonLibrary() = default;
    QuillonLibrary(const QuillonLibrary &) = delete;
    QuillonLibrary &operator=(const QuillonLibrary &) = delete;
    // Never unloads: controls made from it may outlive this object.
    ~QuillonLibrary() = default;

    // libQuillon.so beside the running program.
    static QString defaultPath();

    // Loads the library. A relative path counts from the program's folder,
    // never from a search path. Returns an empty text on success, otherwise
    // the message for the operator (missing file, not loadable, not our
    // library, other interface version); never crashes.
    QString load(const QString &path = defaultPath());

    bool isLoaded() const { return m_create != nullptr; }
    const QString &path() const { return m_path; }
    const QString &errorText() const { return m_error; }
    // The interface version the loaded library reports (0 before load()).
    int libraryInterfaceVersion() const { return m_libraryVersion; }

    // The four self-registration entry points, as the library answers them
    // (kClassNotAvailable when the library is not loaded).
    int registerServer() const;
    int unregisterServer() const;
    int canUnloadNow() const;

    // Creates a control, a child of parent (or owned by the caller when
    // parent is null). Throws eng::EngineError(ErrDevice) with the load
    // message when the library is not loaded, or when it refuses.
    quillon::ComPort *createComPort(QWidget *parent, const quillon::Host &host = {}) const;

private:
    int callEntry(const char *name) const;

    QLibrary m_lib;
    QString m_path;
    QString m_error = QStringLiteral("제어 라이브러리를 읽지 않았습니다.");
    int m_libraryVersion = 0;
    quillon::CreateFn m_create = nullptr;
};

} // namespace dev
