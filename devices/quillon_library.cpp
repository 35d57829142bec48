/*
 * Loads the control library at run time, checks its interface version and makes ComPort controls
 * through its C entry points. load() has to succeed first: it stores the factory pointer m_create,
 * which isLoaded() tests and createComPort() calls. A failed load() leaves its message in m_error,
 * and createComPort() throws that text later.
 */
#include "devices/quillon_library.h"

#include "engine/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dev {

namespace {
const QString kWhat = QStringLiteral("포트 제어 라이브러리");
}

QString QuillonLibrary::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libQuillon.so"));
}

QString QuillonLibrary::load(const QString &path)
{
    if (isLoaded() && m_path == path)
        return {};
    // Cleared before any check, so a failure below leaves the object not loaded even if an earlier
    // load() had succeeded.
    m_create = nullptr;
    m_libraryVersion = 0;

    // An absolute path only: a library found on a search path could be anyone's.
    QString abs = path;
    if (QFileInfo(abs).isRelative())
        abs = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(abs);
    abs = QDir::cleanPath(abs);
    m_path = abs;

    const QFileInfo fi(abs);
    // An empty path has by now become the program's folder, so the text as given is tested too.
    if (path.trimmed().isEmpty() || !fi.exists() || !fi.isFile()) {
        m_error = QStringLiteral("%1가 없습니다: %2").arg(kWhat, abs);
        return m_error;
    }

    // A library loaded before stays mapped: controls made from it may live.
    m_lib.setFileName(abs);
    if (!m_lib.load()) {
        m_error = QStringLiteral("%1를 읽을 수 없습니다: %2 (%3)").arg(kWhat, abs, m_lib.errorString());
        return m_error;
    }

    // Both symbols must exist before either is called. The version is asked first because a
    // ComPort of another layout could not be used through our header.
    auto version = reinterpret_cast<quillon::InterfaceVersionFn>(m_lib.resolve(quillon::kInterfaceVersionSymbol));
    auto create = reinterpret_cast<quillon::CreateFn>(m_lib.resolve(quillon::kCreateSymbol));
    if (!version || !create) {
        m_error = QStringLiteral("%1가 아닙니다: %2 (진입점 %3 없음)")
                      .arg(kWhat, abs, QLatin1String(!version ? quillon::kInterfaceVersionSymbol
                                                              : quillon::kCreateSymbol));
        return m_error;
    }
    // Kept on a mismatch as well, so libraryInterfaceVersion() can still report what was found
    // while isLoaded() stays false.
    m_libraryVersion = version();
    if (m_libraryVersion != quillon::kInterfaceVersion) {
        m_error = QStringLiteral("%1의 버전이 맞지 않습니다: %2 (라이브러리 인터페이스 %3, 필요 %4)")
                      .arg(kWhat, abs)
                      .arg(m_libraryVersion)
                      .arg(quillon::kInterfaceVersion);
        return m_error;
    }
    m_create = create;
    m_error.clear();
    return {};
}

int QuillonLibrary::callEntry(const char *name) const
{
    if (!isLoaded())
        return quillon::kClassNotAvailable;
    // resolve() is not const in QLibrary, hence the cast. A library without this entry point
    // answers like one that is not loaded.
    auto fn = reinterpret_cast<quillon::EntryFn>(const_cast<QLibrary &>(m_lib).resolve(name));
    return fn ? fn() : quillon::kClassNotAvailable;
}

int QuillonLibrary::registerServer() const
{
    return callEntry("DllRegisterServer");
}

int QuillonLibrary::unregisterServer() const
{
    return callEntry("DllUnregisterServer");
}

int QuillonLibrary::canUnloadNow() const
{
    return callEntry("DllCanUnloadNow");
}

quillon::ComPort *QuillonLibrary::createComPort(QWidget *parent, const quillon::Host &host) const
{
    if (!isLoaded())
        throw eng::EngineError(eng::ErrDevice, m_error, QStringLiteral("LOAD %1").arg(m_path));
    quillon::ComPort *port = nullptr;
    const int rc = m_create(quillon::kInterfaceVersion, &host, parent, &port);
    // Ok with a null pointer counts as a refusal too, so callers never get null back.
    if (rc != int(quillon::Status::Ok) || !port)
        throw eng::EngineError(eng::ErrDevice,
                               QStringLiteral("%1가 ComPort를 만들지 못했습니다: %2 (%3)")
                                   .arg(kWhat, m_path, QLatin1String(quillon::statusName(quillon::Status(rc)))),
                               QStringLiteral("CREATE Quillon.ComPort"));
    return port;
}

} // namespace dev
