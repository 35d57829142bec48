#pragma once
// drive_연결: connects the network shares of the local table tdbf\DRIVE to
// their drive letters and sets the shared-drive global sha_d. Only rows
// whose trimmed kind 종류 begins with "시험" are connected, in stored order;
// sha_d ends with the drive of the last row that connected.
//
// The share's password stays in a local for the one connect call and is
// cleared after it: it is never put into a global (pw_chk), a log line, a
// message or a command line. A connection that fails is reported (share and
// drive, never the password) and leaves sha_d as it was for that row.
#include "engine/credentials.h"
#include "engine/paths.h"

#include <QString>

namespace st {

class Station;

// The network-connection component: connects "\\host\share" to a drive
// letter with a user name and password; true when connected.
class DriveConnector {
public:
    virtual ~DriveConnector() = default;
    virtual bool connect(const QString &share, const QString &drive, const QString &user,
                         const eng::Secret &password) = 0;
};

// The station's connector on Linux: drive letters are folders of the
// installation settings (drive.G = /srv/share). It mounts nothing and runs
// no command: a connection succeeds when the letter maps to a folder that
// exists.
class SettingsDriveConnector : public DriveConnector {
public:
    explicit SettingsDriveConnector(eng::DriveMap drives) : m_drives(std::move(drives)) {}
    bool connect(const QString &share, const QString &drive, const QString &user,
                 const eng::Secret &password) override;

private:
    eng::DriveMap m_drives;
};

// The program drive_연결 with the given connector; the opener of the
// launcher passes the settings connector.
void drive_연결(Station &s, DriveConnector &connector);
void drive_연결(Station &s);

} // namespace st
