#pragma once
// The communication log (editlog): one line per frame sent to the plant-1
// panel and per text received on a serial port, appended to the day's file
// named at the console's start (lcsefname, "SEDBF\SE" + yymmdd + ".TXT").
// A line is the time hh:mm:ss, two blanks, the text as it is (CP949, control
// bytes included) and CR LF; every line is one open-append-close, so no
// handle stays open between events.
#include <QByteArray>
#include <QString>
#include <QTime>

namespace st {

QByteArray commLogLine(const QTime &at, const QByteArray &text);

// Appends the line to file (created when missing). False, with the reason
// in *why, when the file cannot be opened or written; the file then holds
// no part of the line that it could not take.
bool appendCommLog(const QString &file, const QTime &at, const QByteArray &text, QString *why = nullptr);

} // namespace st
