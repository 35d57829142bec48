#pragma once
// The status form's menu Combo1 and its hand-over values, decided without
// a window.
#include <QDate>
#include <QString>
#include <QStringList>

namespace st {

// The entries, each with a leading blank, built once when the form opens:
// " 자료보기", " 일보출력", " 송장발행", " 송장관리" (eedit1 "Y"), " 동하중(1)"
// (ddong "Y"), " 동하중(2)" (ddong "Y" and bpan "2"), " 돌아가기". Settings
// are compared trimmed; an unset one is empty.
QStringList menuEntries(const QString &eedit1, const QString &ddong, const QString &bpan);

// START_DATE of the batch-record printouts: the day before today, whatever
// the work day shown (yyyy.mm.dd).
QString batchRecordDay(QDate today);

} // namespace st
