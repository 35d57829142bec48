/*
 * Turns key = value text into a Settings object and answers lookups on it. load() chooses the base
 * folder, reads the file and passes the text to parse(), which starts from the constructor's
 * defaults and overwrites them line by line. m_folder must be set before the first line is
 * handled, because absolute() resolves credentials, pgpass and drive paths against it while
 * parsing. A data source's file stays as written until dataSource() resolves it. A bad line
 * throws, so a half-filled object never reaches the caller.
 */
#include "engine/settings.h"

#include "engine/error.h"
#include "engine/odbcdsn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace eng {

namespace {

// The file may stay relative: the constructor calls this before the program folder is known, and
// dataSource() joins the two later.
DataSourceSettings defaultSource(const QString &role, const QString &name, const QString &file)
{
    DataSourceSettings d;
    d.role = role;
    d.name = name;
    d.kind = DataSourceSettings::Kind::Sqlite;
    d.file = file;
    return d;
}

// Shared by the key check and the connection check in parse(). It does not repeat the refused
// value, so the password does not end up in the error.
const QString kNoPasswordHere =
    QStringLiteral("암호는 설치 설정에 둘 수 없습니다: credentials 로 지정한 권한 0600 의 파일에 두십시오");

[[noreturn]] void bad(const QString &origin, int line, const QString &what)
{
    throw EngineError(ErrSettings,
                      QStringLiteral("설치 설정 %1 %2행: %3").arg(origin).arg(line).arg(what),
                      QStringLiteral("설치 설정 읽기 %1").arg(origin));
}

} // namespace

// The truck is left out, so hasDataSource() is false for it until parse() meets a truck key.
Settings::Settings()
{
    m_sources.insert(QStringLiteral("shipping"),
                     defaultSource(QStringLiteral("shipping"), QStringLiteral("tavo출하_A"), QStringLiteral("data/shipping.sqlite")));
    m_sources.insert(QStringLiteral("sales"),
                     defaultSource(QStringLiteral("sales"), QStringLiteral("tavo영업_A"), QStringLiteral("data/sales.sqlite")));
    m_pdf = QStringLiteral("pdf");
}

Settings Settings::load(const QString &path, const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? QFileInfo(path).absolutePath() : programFolder;
    QFile f(path);
    if (!f.exists()) {
        // The defaults hold relative file names, so the folder is needed even without a settings
        // file.
        Settings s;
        s.m_folder = QDir(folder).absolutePath();
        return s;
    }
    // A file that exists but cannot be opened is an error: falling back to the defaults would
    // silently select other data sources.
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(ErrSettings, QStringLiteral("설치 설정 %1 을(를) 읽을 수 없습니다: %2").arg(path, f.errorString()),
                          QStringLiteral("설치 설정 읽기 %1").arg(path));
    return parse(QString::fromUtf8(f.readAll()), folder, path);
}

Settings Settings::parse(const QString &text, const QString &programFolder, const QString &origin)
{
    Settings s;
    s.m_folder = QDir(programFolder).absolutePath();
    const QString where = origin.isEmpty() ? QStringLiteral("stations.ini") : origin;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A comment sign counts only as the first non-blank character; later in the line it
        // belongs to the value.
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';')))
            continue;
        // The first '=' splits the line, so "sales.connection = Driver=X;Port=1" gives the value
        // "Driver=X;Port=1".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            bad(where, i + 1, QStringLiteral("'키 = 값' 형식이 아닙니다"));
        const QString key = line.left(eq).trimmed().toLower();
        // Values keep inner blanks, commas and backslashes; only the blanks
        // around them go.
        const QString value = line.mid(eq + 1).trimmed();
        if (key.isEmpty())
            bad(where, i + 1, QStringLiteral("키가 없습니다"));
        // The last part of a dotted key is tested, or the whole key without a dot: "pwd" and
        // "truck.password" are both refused. This comes before the insert into m_raw, so value()
        // cannot return such a key.
        const QString last = key.section(QLatin1Char('.'), -1);
        if (last == QLatin1String("password") || last == QLatin1String("pwd"))
            bad(where, i + 1, kNoPasswordHere);
        // Stored before the key is recognised, which is how unknown keys survive for value(). A
        // repeated key replaces the earlier one.
        s.m_raw.insert(key, value);

        // "sales.dsn" splits into "sales" and "dsn". Without a dot rest is empty, so a bare
        // "sales" ends in the unknown-key error.
        const QString head = key.section(QLatin1Char('.'), 0, 0);
        const QString rest = key.section(QLatin1Char('.'), 1);
        if (head == QLatin1String("shipping") || head == QLatin1String("sales") || head == kTruckRole) {
            // Must be asked before m_sources[head], which creates a missing entry; afterwards the
            // truck would never look new.
            const bool fresh = !s.m_sources.contains(head);
            DataSourceSettings &d = s.m_sources[head];
            d.role = head;
            // Done for the first truck key only, so a truck.name read earlier is not overwritten
            // by a later truck.kind.
            if (head == kTruckRole && fresh) {
                d.name = kTruckRole;
                d.ownLogin = true;
            }
            // login and credentials match only with ownLogin set, so "sales.login" is refused as
            // an unknown key.
            if (rest == QLatin1String("name")) d.name = value;
            else if (d.ownLogin && rest == QLatin1String("login")) d.login = value;
            else if (d.ownLogin && rest == QLatin1String("credentials")) d.credentials = value.isEmpty() ? QString() : s.absolute(value);
            else if (rest == QLatin1String("kind")) {
                // Only this key changes the kind: sales.dsn without sales.kind = odbc leaves the
                // source on SQLite.
                if (value.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0) d.kind = DataSourceSettings::Kind::Sqlite;
                else if (value.compare(QLatin1String("odbc"), Qt::CaseInsensitive) == 0) d.kind = DataSourceSettings::Kind::Odbc;
                else bad(where, i + 1, QStringLiteral("데이터 원본 종류 '%1' 은(는) sqlite 또는 odbc 여야 합니다").arg(value));
            } else if (rest == QLatin1String("file")) d.file = value;
            else if (rest == QLatin1String("dsn")) d.dsn = value;
            else if (rest == QLatin1String("connection")) {
                // The connection would drop it without a word; it must not
                // sit in the settings file unnoticed either.
                for (const QString &k : odbc::connectionKeys(value))
                    if (k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 || k.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
                        bad(where, i + 1, kNoPasswordHere);
                d.connection = value;
            }
            else bad(where, i + 1, QStringLiteral("알 수 없는 키 %1").arg(key));
        } else if (key == QLatin1String("login")) s.m_login = value;
        else if (key == QLatin1String("credentials")) s.m_credentials = value.isEmpty() ? QString() : s.absolute(value);
        else if (key == QLatin1String("pgpass")) s.m_pgpass = value.isEmpty() ? QString() : s.absolute(value);
        else if (head == QLatin1String("serial")) {
            bool ok = false;
            // A bare "serial", "serial.x" and "serial.0" are all refused; ports count from 1.
            const int n = rest.toInt(&ok);
            if (!ok || n < 1)
                bad(where, i + 1, QStringLiteral("직렬 포트 번호 %1 이(가) 잘못되었습니다").arg(rest));
            s.m_serial.insert(n, value);
        } else if (key == QLatin1String("lpt1")) s.m_lpt1 = value;
        else if (key == QLatin1String("printer")) s.m_printer = value;
        else if (key == QLatin1String("pdf_folder")) s.m_pdf = value;
        else if (head == QLatin1String("drive")) {
            // The size is tested first, so rest[0] is never read from an empty text.
            if (rest.size() != 1 || !rest[0].isLetter())
                bad(where, i + 1, QStringLiteral("드라이브 문자 %1 이(가) 잘못되었습니다").arg(rest));
            // The key was lower-cased above, so drive.G arrives as "g" and is stored under 'G'.
            s.m_drives.insert(rest[0].toUpper(), s.absolute(value));
        }
        // Other keys are kept for the parts that read them (value()).
    }
    return s;
}

DataSourceSettings Settings::dataSource(const QString &role) const
{
    const auto it = m_sources.find(role);
    if (it == m_sources.end())
        throw EngineError(ErrSettings, QStringLiteral("설치 설정에 데이터 원본 %1 이(가) 없습니다").arg(role),
                          QStringLiteral("데이터 원본 %1").arg(role));
    // Works on a copy; the entry seen through dataSources() keeps its file and dsn as configured.
    DataSourceSettings d = *it;
    if (d.kind == DataSourceSettings::Kind::Sqlite && !d.file.isEmpty())
        d.file = absolute(d.file);
    // The name serves as DSN only when neither a DSN nor a connection text is given; with a
    // connection text dsn stays empty.
    if (d.kind == DataSourceSettings::Kind::Odbc && d.dsn.isEmpty() && d.connection.isEmpty())
        d.dsn = d.name;
    return d;
}

// Without an entry, port 1 gives /dev/ttyS0. An entry with an empty value is returned as empty,
// not replaced by the default.
QString Settings::serialPort(int n) const
{
    const auto it = m_serial.find(n);
    if (it != m_serial.end())
        return *it;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

// Keys were stored in lower case, so the lookup lowers its own too. The fallback serves a missing
// key only; "printer =" yields an empty text.
QString Settings::value(const QString &key, const QString &fallback) const
{
    return m_raw.value(key.toLower(), fallback);
}

// Works on the text alone and does not ask whether the path exists: "/srv/a/../b" becomes
// "/srv/b". An empty path would give the program folder itself, which is why parse() tests
// credentials and pgpass for empty values first.
QString Settings::absolute(const QString &path) const
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(m_folder).filePath(path));
}

} // namespace eng
