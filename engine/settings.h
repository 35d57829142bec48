#pragma once
// Installation settings: the key=value file "stations.ini" in the program
// folder. Our own reader on purpose: values are taken as written (commas,
// backslashes, semicolons and blanks inside stay), which a settings library
// with list syntax would not do.
//
//   # comment            ; comment
//   shipping.name = tavo출하_A
//   shipping.kind = sqlite            (sqlite | odbc)
//   shipping.file = data/shipping.sqlite
//   sales.kind    = odbc
//   sales.dsn     = tavo영업_A         (resolved through odbcinst)
//   sales.connection = Driver=...;Servername=...   (instead of a DSN)
//   login = tavo
//   credentials = /etc/tavo/credentials   (mode 0600; holds the password)
//   pgpass = /etc/tavo/pgpass              (instead of a credentials file)
//   serial.1 = /dev/ttyUSB0                (COM1; serial.N = COMN)
//   lpt1 = /dev/usb/lp0                    (a device, cups:NAME or a file: devices/lpt1.h)
//   printer = Office
//   pdf_folder = pdf
//   drive.G = /srv/share
//   container = container.json             (the database container "tavo출하")
//   truck.kind = odbc                      (the truck server: not configured without truck.* keys)
//   truck.dsn = truckserver                (or truck.file, truck.connection as above)
//   truck.login = standby                  (its own login; the shared one does not serve it)
//   truck.credentials = /etc/tavo/truck    (its own password file, mode 0600)
//
// No password is ever read from this file: a "password" or "pwd" key, and
// a PWD= or PASSWORD= part of a connection text, are refused with a message
// naming the credentials file instead.
#include "engine/paths.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace eng {

// How one server data source is reached.
struct DataSourceSettings {
    enum class Kind { Sqlite, Odbc };
    QString role;        // "shipping", "sales" or "truck"
    QString name;        // data-source name, "tavo출하_A" by default
    Kind kind = Kind::Sqlite;
    QString file;        // sqlite: the database file (relative to the program folder)
    QString dsn;         // odbc: DSN to resolve through odbcinst (default: name)
    QString connection;  // odbc: a connection string without UID/PWD, used instead of a DSN
    // A source with a login of its own (the truck server, shared with other
    // software): its login and credentials file, never the shared ones.
    bool ownLogin = false;
    QString login;
    QString credentials; // absolute path of its credentials file (mode 0600)
};

// The truck server's role: a third data source that stays unconfigured
// (hasDataSource false) until the settings name it.
inline const QString kTruckRole = QStringLiteral("truck");

class Settings {
public:
    // Defaults of a fresh installation: both data sources embedded SQLite
    // files below data/.
    Settings();

    // Reads path; a missing file gives the defaults. Throws
    // EngineError(ErrSettings) for a malformed line, an unknown kind or a
    // password in the file. Relative paths resolve against programFolder
    // (the file's folder when empty).
    static Settings load(const QString &path, const QString &programFolder = {});
    // The same from text (tests); programFolder for relative paths.
    static Settings parse(const QString &text, const QString &programFolder, const QString &origin = {});

    const QString &programFolder() const { return m_folder; }
    DataSourceSettings dataSource(const QString &role) const; // throws ErrSettings for an unknown role
    bool hasDataSource(const QString &role) const { return m_sources.contains(role); }
    const QMap<QString, DataSourceSettings> &dataSources() const { return m_sources; }

    const QString &login() const { return m_login; }
    const QString &credentialsFile() const { return m_credentials; }
    const QString &pgpassFile() const { return m_pgpass; }

    // Serial port n (COMn) -> device; default /dev/ttyS(n-1).
    QString serialPort(int n) const;
    const QString &lpt1() const { return m_lpt1; }
    const QString &printer() const { return m_printer; }
    const QString &pdfFolder() const { return m_pdf; }
    const DriveMap &drives() const { return m_drives; }
    // The container definition file; container.json in the program folder.
    QString containerFile() const { return absolute(value(QStringLiteral("container"), QStringLiteral("container.json"))); }

    // Every key as written (lower-case keys), for settings later parts add.
    QString value(const QString &key, const QString &fallback = {}) const;

    // The file path a setting names: absolute as given, else below the
    // program folder.
    QString absolute(const QString &path) const;

private:
    QString m_folder;
    QMap<QString, DataSourceSettings> m_sources;
    QString m_login;
    QString m_credentials;
    QString m_pgpass;
    QMap<int, QString> m_serial;
    QString m_lpt1;
    QString m_printer;
    QString m_pdf;
    DriveMap m_drives;
    QMap<QString, QString> m_raw;
};

} // namespace eng
