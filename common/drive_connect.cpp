/*
 * Walks the share table once, builds a network path from each accepted row and hands it to a
 * connector, which decides whether the drive letter is usable. The outcome is left in the
 * station's globals and, for a failure, in a message box; one failed row does not stop the rows
 * after it.
 */
#include "common/drive_connect.h"

#include "data/station.h"
#include "engine/local_table.h"
#include "engine/settings.h"
#include "ui/messagebox.h"

#include <QFileInfo>

namespace st {

bool SettingsDriveConnector::connect(const QString &share, const QString &drive, const QString &user,
                                     const eng::Secret &password)
{
    Q_UNUSED(share)
    Q_UNUSED(user)
    Q_UNUSED(password)
    const QString letter = drive.trimmed().left(1).toUpper();
    if (letter.isEmpty())
        return false;
    const QString folder = m_drives.value(letter.at(0));
    // The folder is checked for existence because a letter may be mapped in the settings while its
    // folder is absent.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void drive_연결(Station &s, DriveConnector &connector)
{
    eng::WorkAreas &areas = s.areas();
    // A work area of its own; a second run uses the same one.
    const int area = areas.number(QStringLiteral("drive"));
    eng::LocalTable &t = areas.useTable(area, s.path(QStringLiteral("tdbf\\DRIVE")), QStringLiteral("drive"));
    const int kind = t.requireField(u"종류"), host = t.requireField(u"이름"), drive = t.requireField(u"drive"),
              share = t.requireField(u"drive1"), id = t.requireField(u"id"), pw = t.requireField(u"pw");
    Globals &g = s.g();
    for (t.goTop(); !t.eof(); t.skip()) {
        if (!t.value(kind).toText().trimmed().startsWith(QStringLiteral("시험")))
            continue;
        const QString path = QStringLiteral("\\\\") + t.value(host).toText().trimmed() + QLatin1Char('\\')
                             + t.value(share).toText().trimmed();
        const QString letter = t.value(drive).toText();
        const QString user = t.value(id).toText().trimmed();
        // Set before the attempt, so it holds the user of the last accepted row even when that
        // connection failed.
        g.id_chk = user; // a global of the status station, the program's own value in the shipping station
        bool connected = false;
        {
            eng::Secret password(t.value(pw).toText().trimmed());
            connected = connector.connect(path, letter, user, password);
            // Wiped before the message box below can hold the program up waiting for an answer.
            password.wipe();
        }
        if (!connected) {
            ui::messagebox(QStringLiteral("네트워크 드라이브 %1: 을(를) %2 에 연결하지 못했습니다.").arg(letter.trimmed(), path),
                           ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
            continue;
        }
        g.sha_d = letter + QLatin1Char(':');
    }
}

void drive_연결(Station &s)
{
    // Without settings the map is empty, so each accepted row is reported as not connected.
    SettingsDriveConnector c(s.settings() ? s.settings()->drives() : eng::DriveMap());
    drive_연결(s, c);
}

} // namespace st
