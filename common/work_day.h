#pragma once
// The work-day box txtWorkDate of both main forms: the day as yyyy.mm.dd
// followed by the form's mode word. What a typed day reads as, and the day
// before and after.
#include <QString>
#include <optional>

namespace st {

// The day the box's first ten characters name (yyyy.mm.dd); nullopt for a
// day that does not exist (2024.02.30), a blank or anything unreadable: such
// a day never becomes the work day (schedules entered on it would get no
// date).
std::optional<QString> typedWorkDay(const QString &boxText);

// The day days away from day (yyyy.mm.dd).
QString stepWorkDay(const QString &day, int days);

// The notice of a typed day that does not exist or cannot be read (the
// work-day box, the report screen's range, the review's date boxes).
void badDateNotice();

} // namespace st
