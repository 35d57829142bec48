#pragma once
// The slip issue of a row of a plant's production queue: plant 1's
// song_prt (ch_ip1) and plant 2's song2_prt (ch_ip2), one core with the
// plant's differences, and the rules it is made of.
//
// One press gives one slip, one booking and one printout:
//   1. refusals first, before anything is written: a row already issued, a
//      load of 0 or one the slip's LUBE cannot hold, a schedule that is not
//      in the day's view with the row's number, kind, customer, site and
//      mix (the queue row carries no date), a slip layout that is missing;
//   2. the issue journal SODBF\ISSUE1.$$$ (console/issue_journal.h);
//   3. one unit of work on the shipping connection: on PostgreSQL the slip
//      table locked against other issues, the booking of the load on the
//      schedule (which must still be there), and one INSERT of the slip
//      whose number is computed in the statement: 1 + the highest CONO of
//      the work day's slips of that kind and entity on the server. The
//      entity is the schedule's own (empty counts as "001"). A unique
//      index keeps any second slip of one number out; a collision (another
//      path stored that number meanwhile) is retried once;
//   4. the queue row marked (cono, s_prt = 1, sj1_prt) and the journal
//      removed, then the views, the print buffer SONG_PRT, the print and
//      the console's totals.
// A failure of step 3 rolls everything back and reaches Err_chk; the row
// stays unissued. A failure of the print leaves the issued slip as it is.
//
// Plant 2 differs where its slips always differed: the row is ip_pos2 of
// ch_ip2 with the flags sj2_prt; a row with no load but a mortar quantity
// still issues (booking 0); the schedule is the row's number of any kind;
// the number is 1 + the highest CONO of all the work day's slips (every
// kind and entity); the slip row is the one row of SODBF\SO_TEMP2 sent by
// SQL\송장입력2's own statement (its columns: no entity, carrier,
// temperature, tare, shipper or marks), inside the unit of work instead of
// with a commit of its own, and an UPDATE by the new row's id stamps
// ISSUE_KEY; the journal is SODBF\ISSUE2.$$$; the buffer SONG2_PRT, the
// layout print\SONG2 + PRT, the text slip print_data("2"). Its messages go
// to the caller (the host's message line): the console has no plant-2
// status line.
#include "data/globals.h"
#include "engine/value.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <functional>

namespace eng {
class Connection;
class Cursor;
struct ServerStatement;
} // namespace eng

namespace st {

class Station;

inline const QString kSlipAlreadyIssued = QStringLiteral("1 호기 이미 발행되었습니다.");
inline const QString kSlipIssueFailed = QStringLiteral("1 호기 송장 발행실패.   확인요.");
inline const QString kSlipLoadRefused = QStringLiteral("1 호기 송장 발행실패. 출하량 확인요.");
inline const QString kSlip2AlreadyIssued = QStringLiteral("2 호기 이미 발행되었습니다.");
inline const QString kSlip2IssueFailed = QStringLiteral("2 호기 송장 발행실패.   확인요.");
inline const QString kSlip2LoadRefused = QStringLiteral("2 호기 송장 발행실패. 출하량 확인요.");
inline const QString kSlip2Notice = QStringLiteral("여기는 2호기 인데...");

// What song_prt did with the row.
struct SlipOutcome {
    int cono = 0;      // the slip number when issued
    QString refusal;   // the status-line text when refused
    QString pdfPath;   // where the printout went, when it went to a PDF
    explicit operator bool() const { return cono > 0; }
};

// The slip's time: a queue time holding "-" (an empty one counts as "-")
// is now plus the schedule's interval SPC_TIME in minutes (VAL: "x" is 0),
// hours not reduced at midnight (23:50 + 30 gives "2420"); any other time
// is taken as it is.
QString slipTime(const QString &queueTime, const QTime &now, const QString &spcTime);

// The entity a slip is numbered and stamped under: the schedule's own,
// "001" when empty.
QString slipEntity(const QString &scheduleEntity);

// The truck of the previous slip of the schedule: among the slips (every
// entity) of that CODE and HON that are not void (CHEK 1) and whose NUGE1
// is below nuge1, the CNO of the one with the highest NUGE1; blank when
// there is none. With anyKind (plant 2) the kind is not compared.
QString previousTruck(const eng::Cursor &slips, double code, double hon, double nuge1, bool anyKind = false);

// Whether the slip's LUBE (5 digits, 2 decimals) takes the load: above 0
// and at most 99.99.
bool slipLoadFits(double load);
// Plant 2's rule: a load of 0 issues too when the row carries a mortar
// quantity; never a negative one or one above 99.99.
bool slip2LoadFits(double load, double mortar);

// How the slip goes out (Part of the issue after the commit).
enum class SlipPrintWay { Nothing, TextSlip, Printer, Pdf, DefaultPrinter, Preview };
// 송장인쇄 1: the text slip for prt_use "DOS", else the layout to the
// settings' printer, else (pdf_folder set) a PDF, else the default printer.
// 송장인쇄 not 1: a preview when config.etc exists, else nothing.
SlipPrintWay slipPrintWay(double 송장인쇄, const QString &prtUse, bool configEtc, const QString &printer,
                          const QString &pdfFolder);
// The layout of a plant-1 slip: print\SONG1 + kind + PRT.
QString slipLayout(double hon, double prt);
// The layout of a plant-2 slip: print\SONG2 + PRT.
QString slip2Layout(double prt);
// "<layout>-<yyyymmdd>-<entity>-<CONO, 4 digits>.pdf".
QString slipPdfName(const QString &layout, const QDate &day, const QString &entity, int cono);

// The slip INSERT of the unit of work: the values of the new row (slip
// field name -> value; coerced to the slip's fields), CONO computed on the
// server for (date, hon, entity), NUGE1 and NUGE2 read from the schedule
// row scheduleId after its booking.
eng::ServerStatement slipInsertStatement(const QList<QPair<QString, eng::Value>> &values, const QString &workDay,
                                         double hon, const QString &entity, qint64 scheduleId);

// song_prt: issues the slip of queue row ip_pos. Refusals show their text
// in the console's Text33 (the already-issued one after a 2-second pause)
// and return it; server errors are thrown (EngineError) after the rollback.
SlipOutcome song_prt(Station &s);

// The plant-2 INSERT of the unit of work: SQL\송장입력2's statement for
// the row of soTemp2, with CONO (1 + the highest of all the work day's
// slips), NUGE1 and NUGE2 (schedule scheduleId after its booking) computed
// on the server; and the UPDATE that stamps key on the row just inserted.
QList<eng::ServerStatement> slip2InsertStatements(const eng::Cursor &soTemp2, const QString &workDay, qint64 scheduleId,
                                                  const QString &key, const eng::Connection &c);

// song2_prt: issues the slip of queue row ip_pos2 of ch_ip2. Every message
// (the notice first, the refusals, the already-issued one after its
// 2-second pause) goes to say; the rest as song_prt.
SlipOutcome song2_prt(Station &s, const std::function<void(const QString &)> &say);

} // namespace st
