#pragma once
// The work-day box txtWorkDate of both main forms: the day as yyyy.mm.dd
// followed by the form's mode word, the day before and after, what a typed
// day reads as, and the notice of one that cannot be read.
#include <QString>
#include <optional>

namespace st {

inline const QString kWorkDayWord = QStringLiteral(" 자료보기");
// The console box's input mask: the date's digits, the mode word fixed.
inline const QString kWorkDayMask = QStringLiteral("9999.99.99 자료보기");

// day + " 자료보기".
QString workDayBoxText(const QString &day);

// The day the box's first ten characters name (yyyy.mm.dd); nullopt for a
// day that does not exist (2024.02.30), a blank or anything unreadable: such
// a day never becomes the work day (schedules entered on it would get no
// date).
std::optional<QString> typedWorkDay(const QString &boxText);

// The day days away from day (yyyy.mm.dd).
QString stepWorkDay(const QString &day, int days);

// The notice of a typed day that does not exist or cannot be read (the
// status form's work-day box, the report screen's range, the review's date
// boxes).
void badDateNotice();

} // namespace st
