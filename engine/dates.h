#pragma once
// Dates and times as records and files carry them: work days as yyyy.mm.dd,
// the engine's empty date "    .  .  ", day-file stamps yymmdd, times HHMM
// and hh:mm:ss.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace eng {

// The engine's text of an empty date: four blanks, a point, two blanks, a
// point, two blanks.
inline const QString kEmptyDateText = QStringLiteral("    .  .  ");

// yyyy.mm.dd; an invalid date gives kEmptyDateText.
QString dateText(QDate d);
// Reads yyyy.mm.dd (also yyyy-mm-dd and yyyy/mm/dd); blank or empty-date
// text gives an invalid (empty) date, as does anything unreadable: check
// with isDateText() where the difference matters.
QDate parseDateText(const QString &text);
// True for a valid yyyy.mm.dd text or the empty-date text.
bool isDateText(const QString &text);
// True for a blank text or the empty-date text.
bool isEmptyDateText(const QString &text);

// Date and time of a T field as texts show it: yyyy.mm.dd hh:mm:ss; the
// empty date-time gives the blanks of that shape ("    .  .     :  :  ").
QString dateTimeText(const QDateTime &t);
// Reads yyyy.mm.dd with an optional time hh[:mm[:ss]] after a blank or 'T'
// (also with - or / between the date's parts, and a leading ^ as in the
// {^...} literal); a date alone is its midnight. Blank or empty-date text,
// and anything unreadable, gives the empty (invalid) date-time.
QDateTime parseDateTimeText(const QString &text);

// The Korean name of the weekday, "일요일" to "토요일"; empty for the empty
// date. Its first syllable is the one-syllable weekday ("일", "월", ...).
QString weekdayName(QDate d);

// The stamp of day-file and log names: yymmdd.
QString yymmdd(QDate d);
// HHMM, as records hold times.
QString hhmm(QTime t);
// hh:mm:ss, as the communication log and the generated texts write times.
QString hhmmss(QTime t);
// Reads HHMM; anything else gives an invalid time.
QTime parseHhmm(const QString &text);

// Day arithmetic on work-day texts: "2024.02.28" + 2 = "2024.03.01".
// An empty or unreadable text stays the empty-date text.
QString addDays(const QString &dateText, int days);
// Days from a to b (b - a); 0 when either is empty.
int daysBetween(const QString &a, const QString &b);

} // namespace eng
