#pragma once
// What the production-entry panel asks of and writes to the shipping
// database when it registers an order: the order check against the
// plant's delivery table, and the server copy of the queue row that other
// programs of the plant read (tables DELIVERY, CH_IP1, CH_IP2).
#include <QString>

namespace eng {
class Connection;
class Cursor;
struct ServerStatement;
} // namespace eng

namespace st {

inline const QString kOrderCancelled = QStringLiteral("취소된 주문 정보입니다. 예정수정해주세요");
inline const QString kOrderMissing = QStringLiteral("주문가 없습니다. 예정수정해주세요");
inline const QString kQueueCopyFailed = QStringLiteral("서버 생산지시 복사 실패: ");

// Whether a schedule's order is checked: only customer "100085" at site
// "0898" takes its orders from the delivery table.
bool orderCheckApplies(const QString &scode, const QString &hcode);

// The order check of a schedule: for the checked customer and site, the
// delivery rows of the work day (DELIVERY's date text) with sequence seq:
// the box text when the first one is cancelled (gubun "2") or there is none,
// empty when the order stands. Asks nothing for any other schedule. Server
// errors are thrown.
QString orderRefusal(eng::Connection &c, const QString &scode, const QString &hcode, const QString &workDay,
                     double seq);

// The INSERT of queue row row (the cursor on it) into CH_IP1 or CH_IP2,
// slmp = the row, quantities to two decimals, every value bound.
eng::ServerStatement queueCopyStatement(int plant, const eng::Cursor &queue, int row);

// Inserts the copy and commits it on its own; returns kQueueCopyFailed +
// the reason when the server refuses (the local order stays as it is),
// empty when copied.
QString copyQueueRow(eng::Connection &c, int plant, const eng::Cursor &queue, int row);

} // namespace st
