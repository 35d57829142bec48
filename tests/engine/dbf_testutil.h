#pragma once
// Small helpers of the table-file tests: raw file edits and the independent
// reader/writer (Debian's python3-dbf, run with /usr/bin/python3).
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testutil {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

inline QString pythonPath()
{
    return QStringLiteral("/usr/bin/python3");
}

inline QString scriptPath(const QString &name)
{
    return QStringLiteral(TAVO_SOURCE_DIR "/tests/engine/dbf/") + name;
}

// Runs a script of tests/engine/dbf; returns its standard output, or sets
// *error to what went wrong.
inline QByteArray runPython(const QString &script, const QStringList &args, QString *error)
{
    QProcess p;
    p.setProgram(pythonPath());
    p.setArguments(QStringList{scriptPath(script)} + args);
    p.start();
    if (!p.waitForFinished(60000)) {
        *error = QStringLiteral("python did not finish");
        p.kill();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace testutil
