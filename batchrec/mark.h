#pragma once
// The mark of a computed record. The batch records are computed from the
// delivery slips with random deviations; no sheet may pass for a record of
// the plant's scales. Every page of the printout carries the mark in its
// header, every PDF page in its footer, the editor shows it as a banner,
// and a page holding a batch line or a total without it is never printed.
#include <QByteArray>
#include <QList>
#include <QString>

namespace st::batchrec {

inline const QString kComputedMark = QStringLiteral("출하 전표로 계산한 자료 (계량 기록 아님)");

// True for a batch line ("HH:MM" first) or a truck or date total.
bool isRecordLine(const QByteArray &line);

// The pages (counted from 1, as rpt::printerPages splits them) that hold a
// batch line or a total but not the mark.
QList<int> unmarkedPages(const QByteArray &printout);

// Throws EngineError(ErrDevice) naming the file and its first unmarked
// page; nothing when every page that needs the mark has it.
void requireMarked(const QByteArray &printout, const QString &fileName);

} // namespace st::batchrec
