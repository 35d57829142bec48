#pragma once
// The work-day box txtWorkDate: the day as yyyy.mm.dd followed by the mode
// word " 자료보기", the day before and after, and what a typed day reads as.
#include <QString>
#include <optional>

namespace st {

inline const QString kWorkDayWord = QStringLiteral(" 자료보기");
// The box's input mask: the date's digits, the mode word fixed.
inline const QString kWorkDayMask = QStringLiteral("9999.99.99 자료보기");

// day + " 자료보기".
QString workDayBoxText(const QString &day);

// The day the box's first ten characters name (yyyy.mm.dd); nullopt for a
// day that does not exist (2024.02.30), a blank or anything unreadable.
std::optional<QString> typedWorkDay(const QString &boxText);

// The day days away from day (yyyy.mm.dd).
QString stepWorkDay(const QString &day, int days);

} // namespace st
