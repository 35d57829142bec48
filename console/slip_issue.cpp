/*
 * Issues the slip for the queue row a plant's position points at. One routine serves both plants,
 * and the two entry points supply just the plant number, the texts and the receiver of messages.
 * The refusal checks come first; then the schedule booking and the slip insert are committed in
 * one unit of work, with a journal holding the slip's key until the queue row is marked. Printing
 * and redisplay follow the commit, so a failure there does not take the slip back.
 */
#include "console/slip_issue.h"

#include "common/delay_time.h"
#include "common/server_insert.h"
#include "common/main_form.h"
#include "console/issue_journal.h"
#include "console/slip_print.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "masters/schedule.h"
#include "masters/slip_numbering.h"
#include "ui/form.h"
#include "ui/guard.h"

#include <QFileInfo>
#include <QUuid>

namespace st {

namespace {

QString trimmed(const eng::Cursor &c, QStringView name) { return c.value(name).toText().trimmed(); }

// The console (the global mirox) when it is open.
MainForm *console(Station &s)
{
    ui::Form *f = s.g().mirox.get().data();
    return f ? &mainFormOf(f) : nullptr;
}

void status(Station &s, const QString &text)
{
    // With no console open the text is dropped, so an issue can run without that form.
    if (MainForm *m = console(s))
        m->setMessage(QStringLiteral("Text33"), text);
}

// The slip's own values: the schedule's texts, the queue row's truck, load
// and mortar. Plant 1 adds its entity, the carrier over the mortar fields
// (as the old issue wrote them), temperature, tare, the shipper and (kind 1)
// the marks of HOCHING and the key; plant 2's columns end with the mortar.
QList<QPair<QString, eng::Value>> slipValues(int plant, const eng::Cursor &y, const eng::Cursor &q,
                                             const eng::Cursor &hoching, const QString &entity, const QString &time,
                                             const QDate &day, const QString &key)
{
    QList<QPair<QString, eng::Value>> v;
    auto fromSchedule = [&](const char *name) { v.append({QString::fromLatin1(name), y.value(QString::fromLatin1(name))}); };
    // The first name is the slip's column and the second the queue's field; they differ where the
    // slip stores a value under another name.
    auto fromQueue = [&](const char *slip, const char *queue) {
        v.append({QString::fromLatin1(slip), q.value(QString::fromLatin1(queue))});
    };
    if (plant == 1)
        v.append({QStringLiteral("법인코드"), eng::Value(entity)});
    fromQueue("CODE", "code");
    for (const char *n : {"SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "HON", "HONHWA", "GOL", "SIMEN", "PRT",
                          "S_GER", "S_HYUN", "S_TEL", "H_TEL", "CHKMAN", "ORDER_NO"})
        fromSchedule(n);
    v.append({QStringLiteral("TIME"), eng::Value(time)});
    v.append({QStringLiteral("DATE"), eng::Value(day)});
    fromQueue("CNO", "cno");
    fromQueue("NAME", "name");
    // The slip's LUBE is the queue's slip quantity s_lube, not its production quantity lube. It is
    // the same figure that issueSlip checks and books.
    fromQueue("LUBE", "s_lube");
    fromQueue("MOLTAL", "moltal");
    fromQueue("MOLLUBE", "mollube");
    fromQueue("BNO", "bno");
    // Plant 2 returns before the key is added, so its list has no ISSUE_KEY; slip2InsertStatements
    // stores the key with a separate update.
    if (plant == 2) {
        fromQueue("M_BCODE", "m_bcode");
        fromQueue("M_BHAP", "m_bhap");
        return v;
    }
    fromQueue("M_BCODE", "u_code");
    fromQueue("M_BHAP", "u_name");
    fromQueue("TEMP", "temp");
    fromQueue("BINCAR", "bincar");
    v.append({QStringLiteral("CHULMAN"), hoching.value(u"출하자")});
    if (y.value(u"HON").toNumber() == 1)
        for (auto [slip, mark] : {std::pair{"MIXOLD", u"MixOld"}, std::pair{"MIXNEW", u"MixNew"},
                                  std::pair{"MIXRECYCLE", u"MixRecycle"}, std::pair{"RECYCLEQTY", u"RecycleQty"}})
            v.append({QString::fromLatin1(slip), hoching.value(mark)});
    v.append({QStringLiteral("ISSUE_KEY"), eng::Value(key)});
    return v;
}

// The schedule of the row in the day's view: its number and kind (any kind
// for plant 2), and the customer, site and mix the row was registered with
// (a row of another work day finds no schedule here).
bool findSchedule(eng::Cursor &y, const eng::Cursor &q, bool anyKind)
{
    const double code = q.value(u"code").toNumber();
    const double hon = q.value(u"hon").toNumber();
    const QString saho = trimmed(q, u"saho"), hyun = trimmed(q, u"hyun"), bcode = trimmed(q, u"bcode");
    // The field positions are looked up once here, because the condition below runs for row after
    // row.
    const int fCode = y.requireField(u"CODE"), fHon = y.requireField(u"HON"), fSaho = y.requireField(u"SAHO"),
              fHyun = y.requireField(u"HYUN"), fBcode = y.requireField(u"BCODE");
    y.goTop();
    // On success the view stays on the matching schedule, and issueSlip reads the layout, kind,
    // entity and server id from that row.
    return y.locate([&](const eng::Record &r) {
        return r.value(fCode).toNumber() == code && (anyKind || r.value(fHon).toNumber() == hon)
            && r.value(fSaho).toText().trimmed() == saho && r.value(fHyun).toText().trimmed() == hyun
            && r.value(fBcode).toText().trimmed() == bcode;
    });
}

void fillPrintBuffer(eng::Cursor &buffer, const QList<QPair<QString, eng::Value>> &slip, int cono, double nuge1,
                     double nuge2, const eng::Cursor &q, const QString &fCarno, const QString &carnum)
{
    buffer.goTop();
    // The buffer is reused with a single row: it is created on first use and overwritten
    // afterwards.
    if (buffer.eof())
        buffer.appendBlank();
    buffer.go(1);
    // Clears what the previous slip left, since a value the new slip does not supply would
    // otherwise be printed again.
    for (const eng::FieldDef &f : buffer.fields())
        buffer.replace(f.name, f.blank());
    // Columns the buffer does not have are skipped. The two mortar names are left out because
    // plant 1's list holds the carrier under them.
    for (const auto &[name, value] : slip)
        if (buffer.fieldIndex(name) >= 0 && name.compare(QLatin1String("M_BCODE"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("M_BHAP"), Qt::CaseInsensitive) != 0)
            buffer.replace(name, value);
    buffer.replace(u"cono", eng::Value(cono));
    buffer.replace(u"nuge1", eng::Value(nuge1));
    buffer.replace(u"nuge2", eng::Value(nuge2));
    // The buffer's mortar fields are the queue row's mortar, not the carrier.
    buffer.replace(u"m_bcode", q.value(u"m_bcode"));
    buffer.replace(u"m_bhap", q.value(u"m_bhap"));
    buffer.replace(u"f_carno", eng::Value(fCarno));
    buffer.replace(u"carnum", eng::Value(carnum));
}

} // namespace

QString slipTime(const QString &queueTime, const QTime &now, const QString &spcTime)
{
    // A blank time is treated like one containing a dash: both ask for the current time plus the
    // allowance. Another text is returned unchanged.
    const QString t = queueTime.trimmed().isEmpty() ? QStringLiteral("-") : queueTime;
    if (!t.contains(QLatin1Char('-')))
        return queueTime;
    // Works in minutes since midnight: 14:50 with an allowance of "15" is 890 + 15 = 905, which is
    // written as "1505".
    const int m = now.hour() * 60 + now.minute() + int(eng::VAL(spcTime));
    return QStringLiteral("%1%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString slipEntity(const QString &scheduleEntity)
{
    const QString e = scheduleEntity.trimmed();
    // The result also goes into the slip numbering, so schedules without an entity are numbered
    // together with those of "001".
    return e.isEmpty() ? QStringLiteral("001") : e;
}

QString previousTruck(const eng::Cursor &slips, double code, double hon, double nuge1, bool anyKind)
{
    const int fCode = slips.requireField(u"CODE"), fHon = slips.requireField(u"HON"), fChek = slips.requireField(u"CHEK"),
              fNuge1 = slips.requireField(u"NUGE1"), fCno = slips.requireField(u"CNO");
    // Starts below zero so that a trip number of 0 can still be taken.
    double best = -1;
    QString truck;
    // Every stored row, whatever filter the view has (all entities).
    for (int row = 0; row < slips.recordCount(); ++row) {
        if (slips.rowDeleted(row))
            continue;
        // Searches for the highest trip below nuge1 among slips of the same schedule whose CHEK is
        // not 1. With trips 1, 2 and 4 stored and nuge1 4, the truck of trip 2 is returned; of two
        // equal trips the earlier row is kept.
        const double n = slips.valueAt(row, fNuge1).toNumber();
        if (slips.valueAt(row, fCode).toNumber() != code || (!anyKind && slips.valueAt(row, fHon).toNumber() != hon)
            || slips.valueAt(row, fChek).toNumber() == 1 || !(n < nuge1) || !(n > best))
            continue;
        best = n;
        truck = slips.valueAt(row, fCno).toText();
    }
    // Without an earlier trip the result is four blanks, not an empty text.
    return truck.isEmpty() ? QStringLiteral("    ") : truck;
}

bool slipLoadFits(double load)
{
    // The load is rounded to two decimals before it meets the limit: 99.994 counts as 99.99 and
    // passes, 99.996 counts as 100.00 and is refused.
    return load > 0 && eng::roundHalfAway(load, 2) <= 99.99;
}

bool slip2LoadFits(double load, double mortar)
{
    // Mortar stands in just for a load of exactly 0. A load of 120 stays refused even with mortar
    // in the row.
    return slipLoadFits(load) || (load == 0 && mortar > 0);
}

SlipPrintWay slipPrintWay(double 송장인쇄, const QString &prtUse, bool configEtc, const QString &printer,
                          const QString &pdfFolder)
{
    // The order of the tests is the priority: the printing switch comes first, then the text slip,
    // a named printer, the PDF folder and finally the default printer. A station with both a
    // printer and a PDF folder set therefore prints on paper.
    if (송장인쇄 != 1)
        return configEtc ? SlipPrintWay::Preview : SlipPrintWay::Nothing;
    if (prtUse.trimmed() == QLatin1String("DOS"))
        return SlipPrintWay::TextSlip;
    if (!printer.trimmed().isEmpty())
        return SlipPrintWay::Printer;
    if (!pdfFolder.trimmed().isEmpty())
        return SlipPrintWay::Pdf;
    return SlipPrintWay::DefaultPrinter;
}

QString slipLayout(double hon, double prt)
{
    // Kind 1 with form 2 gives print\SONG112; fractions are cut off.
    return QStringLiteral("print\\SONG1%1%2").arg(int(hon)).arg(int(prt));
}

QString slip2Layout(double prt)
{
    return QStringLiteral("print\\SONG2%1").arg(int(prt));
}

QString slipPdfName(const QString &layout, const QDate &day, const QString &entity, int cono)
{
    // Works on a copy, since replace changes the string in place, and keeps the part after the
    // last separator. Layout print\SONG112 with entity 001 and number 7 gives a name that starts
    // with SONG112 and ends with 001-0007.pdf.
    const QString name = QString(layout).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    return QStringLiteral("%1-%2-%3-%4.pdf")
        .arg(name, day.toString(QStringLiteral("yyyyMMdd")), entity)
        .arg(cono, 4, 10, QLatin1Char('0'));
}

eng::ServerStatement slipInsertStatement(const QList<QPair<QString, eng::Value>> &values, const QString &workDay,
                                         double hon, const QString &entity, qint64 scheduleId)
{
    // Plant 1 hands over kind and entity as the scope of its number, whereas plant 2's statement
    // takes the highest number of the whole day.
    return newSlipInsertStatement(values, workDay, SlipNumberScope::KindAndEntity, hon, entity, scheduleId);
}

namespace {

// What differs between the plants' issues; everything else is one road.
struct Plant {
    int no = 1;
    QString alreadyIssued, issueFailed, loadRefused;
    // Receives the notice and the refusals; errors that are thrown do not pass through it.
    std::function<void(const QString &)> say;
};

// The 0 in the number's place tells the caller that no slip was issued.
SlipOutcome refusedBy(const Plant &p, const QString &text)
{
    p.say(text);
    return {0, text, {}};
}

// SODBF\SO_TEMP2 made anew with the slip view's structure and the one row
// of the slip; left open for the insert.
void makeSoTemp2(Station &s, eng::LocalTable &t, const QList<QPair<QString, eng::Value>> &values)
{
    // Taking the fields from the slip view gives the row the columns the insert expects. Columns
    // without a value in the list stay blank.
    const QString path = eng::LocalTable::create(s.path(QStringLiteral("SODBF\\SO_TEMP2")),
                                                 s.areas().area(QStringLiteral("chul_song")).fields());
    t.open(path, eng::LocalTable::Mode::Exclusive);
    t.appendBlank();
    for (const auto &[name, value] : values)
        t.replace(name, value);
}

// Returns the slip number, or 0 with a text when the issue is refused. A booking the server did
// not store is thrown as an error instead. After the number is known, printing and totals run
// inside guarded calls and the outcome carries the number.
SlipOutcome issueSlip(Station &s, const Plant &p)
{
    Globals &g = s.g();
    eng::WorkAreas &areas = s.areas();
    const bool two = p.no == 2;
    if (two)
        p.say(kSlip2Notice);
    g.panno = QString::number(p.no);
    areas.select(p.no);
    eng::Cursor &q = areas.area(p.no);
    const int pos = int(two ? g.ip_pos2() : g.ip_pos());
    // Stops an unset position, which is 0, and one beyond the table before the pointer is moved.
    if (pos < 1 || pos > kQueueRows || pos > q.recordCount())
        return refusedBy(p, p.issueFailed);
    q.go(pos);
    Arr &flags = two ? g.sj2_prt.ref() : g.sj1_prt.ref();
    // The row's own mark counts as well as the flag the console keeps of it.
    if ((pos <= flags.size() && flags[pos - 1].toBool()) || q.value(u"s_prt").toNumber() == 1) {
        p.say(p.alreadyIssued);
        delay_time(2);
        return {0, p.alreadyIssued, {}};
    }
    const double load = q.value(u"s_lube").toNumber();
    if (two ? !slip2LoadFits(load, q.value(u"mollube").toNumber()) : !slipLoadFits(load))
        return refusedBy(p, p.loadRefused);

    eng::Cursor &y = areas.area(QStringLiteral("chul_yejung"));
    // Sending edits, reading the server id and reaching the connection need the view type, so
    // another kind of cursor is refused.
    auto *yv = dynamic_cast<eng::ViewCursor *>(&y);
    if (!yv || !findSchedule(y, q, two))
        return refusedBy(p, p.issueFailed);
    q.go(pos);

    // The way of printing is settled before the booking, so that the form it needs can be checked
    // while a refusal still costs nothing.
    const SlipPrintWay way = slipPrintWay(g.송장인쇄(), g.prt_use(), QFileInfo::exists(s.path(QStringLiteral("config.etc"))),
                                          s.settings() ? s.settings()->printer() : QString(),
                                          s.settings() ? s.settings()->pdfFolder() : QString());
    const QString layout = two ? slip2Layout(y.value(u"PRT").toNumber())
                               : slipLayout(y.value(u"HON").toNumber(), y.value(u"PRT").toNumber());
    // The text slip and no printing at all need no form file. For the other ways, a form found
    // missing after the booking would leave a stored slip without its paper.
    if (way != SlipPrintWay::Nothing && way != SlipPrintWay::TextSlip && !QFileInfo::exists(s.path(layout + QStringLiteral(".frx"))))
        return refusedBy(p, QStringLiteral("%1 호기 송장 발행실패. 송장 양식 %2 이(가) 없습니다.").arg(p.no).arg(layout));

    // What the slip carries.
    const QDateTime now = eng::Clock::instance().now();
    const QString time = slipTime(q.value(u"time").toText(), now.time(), y.value(u"SPC_TIME").toText());
    const QString truck = q.value(u"cno").toText();
    QString carnum;
    {
        eng::Cursor &car = areas.area(5);
        const QString cno = truck.trimmed();
        const int fCno = car.requireField(u"CNO");
        // Reads by row number, so the pointer of area 5 stays where it is. The search ends at the
        // first matching row with a nonempty REM; an unknown truck leaves carnum empty.
        for (int row = 0; row < car.recordCount() && carnum.isEmpty(); ++row)
            if (!car.rowDeleted(row) && car.valueAt(row, fCno).toText().trimmed() == cno)
                carnum = car.valueAt(row, car.requireField(u"REM")).toText();
    }
    const QString workDay = g.yydate();
    const QDate day = eng::parseDateText(workDay);
    // Plant 2 stamps no entity: its slips count as "001".
    const QString entity = two ? QStringLiteral("001") : slipEntity(y.value(u"법인코드").toText());
    const double hon = y.value(u"HON").toNumber();
    // The key is made here and not by the server, so the slip can be looked up even when the
    // answer to the commit never arrives.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    eng::Cursor &hoching = areas.area(QStringLiteral("hoching"));
    hoching.goTop();
    const auto values = slipValues(p.no, y, q, hoching, entity, time, day, key);

    // Pending edits of the schedule row reach the server first, so the
    // refresh after the booking drops nothing.
    yv->send();
    const qint64 scheduleId = yv->currentId();
    eng::Connection &c = yv->connection();
    // The booking stands first because plant 2's insert reads nuge and ch from the schedule row,
    // which must already count this load.
    QList<eng::ServerStatement> steps{bookLoadStatement(scheduleId, load, time, truck)};
    if (two) {
        // The table lives just for this block; steps keeps the finished statements and not the
        // table.
        eng::LocalTable soTemp2;
        makeSoTemp2(s, soTemp2, values);
        steps << slip2InsertStatements(soTemp2, workDay, scheduleId, key, c);
    } else {
        steps << slipInsertStatement(values, workDay, hon, entity, scheduleId);
    }

    const QString journal = issueJournalPath(s, p.no);
    // Written before the transaction starts: if the program stops between the commit and the
    // marking of the queue row, the position, truck, schedule and key are still on disk.
    writeIssueJournal(journal, {pos, truck.trimmed(), int(q.value(u"code").toNumber()), scheduleId, key});
    try {
        // Runs at most twice. Each pass opens a new unit of work and executes the same statements,
        // which draw the slip number afresh.
        for (int attempt = 0;; ++attempt) {
            eng::UnitOfWork w(c);
            // Taken before the inserts, since a number read without the lock could be read by
            // another station at the same moment.
            lockSlipNumbers(w, c);
            for (const eng::ServerStatement &step : steps)
                w.exec(step);
            try {
                w.commit();
                break;
            } catch (const eng::EngineError &e) {
                if (e.number() == eng::ErrUpdateConflict)
                    throw eng::EngineError(eng::ErrUpdateConflict,
                                           QStringLiteral("예정 %1 (%2 / %3) 이(가) 서버에 없습니다: 다른 곳에서 지운 예정입니다. "
                                                          "송장을 발행하지 않았습니다.")
                                               .arg(y.value(u"CODE").toNumber())
                                               .arg(trimmed(y, u"SAHO"), trimmed(y, u"HYUN")),
                                           e.statement());
                // A number already taken is the one failure that leads to another pass; others
                // leave the loop at once.
                if (!slipNumberTaken(e))
                    throw;
                // On the first pass, attempt is 0 and the handler ends normally, so the loop goes
                // round again. On the second it is 1 and the issue is given up.
                if (attempt >= 1)
                    throw eng::EngineError(eng::ErrUpdateConflict,
                                           QStringLiteral("송장 번호를 다른 곳에서 먼저 썼습니다 (두 번). 송장을 발행하지 않았습니다; 다시 발행하세요."),
                                           e.statement());
            }
        }
    } catch (...) {
        // What the server holds decides: nothing booked, the journal goes
        // and the error is shown; the slip there after all (a commit whose
        // answer was lost), the issue goes on below. A server that cannot
        // say keeps the journal for the next start.
        int stored = -1;
        // Three results are told apart: -1 when the query itself fails, 0 when the server answers
        // that no slip has the key, and a positive number when the slip is stored.
        try {
            stored = issuedSlipNumber(c, key);
        } catch (const eng::EngineError &) {
        }
        if (stored <= 0) {
            // Just a definite 0 removes the journal; with -1 the outcome is unknown and the
            // journal is the one local trace of the attempt.
            if (stored == 0)
                removeIssueJournal(journal);
            // The inner handler has finished by now, so this rethrows the error of the booking and
            // not the one of the query.
            throw;
        }
    }

    // Issued: the number the server gave, the queue row marked before
    // anything else can fail, then the journal goes.
    const int cono = issuedSlipNumber(c, key);
    q.go(pos);
    q.replace(u"cono", eng::Value(cono));
    // This is the mark the check at the start reads and loadPrintedFlags turns into the flags, so
    // the row is refused on a second issue even after a restart.
    q.replace(u"s_prt", eng::Value(1));
    if (pos <= flags.size())
        flags[pos - 1] = eng::Value(true);
    // From here the queue row itself records the issue. Removing the journal any earlier would
    // open a gap in which a stop loses the link between row and slip.
    removeIssueJournal(journal);
    g.ccode = q.value(u"code").toNumber();
    g.ccono = double(cono);

    SlipOutcome out{cono, {}, {}};
    ui::guarded(two ? QStringLiteral("song2_prt") : QStringLiteral("song_prt"), [&] {
        // Fetches the schedule row as the booking left it, so that NUGE and CH below include this
        // load.
        yv->refreshCurrent();
        const double nuge1 = y.value(u"NUGE").toNumber();
        const double nuge2 = y.value(u"CH").toNumber();
        eng::Cursor &song = areas.area(QStringLiteral("chul_song"));
        song.requery();
        // The slip just stored is in the requeried view too, but it is not below its own trip
        // number: for trip 3 the search considers trips under 3.
        const QString fCarno = previousTruck(song, q.value(u"code").toNumber(), hon, nuge1, two);
        eng::Cursor &buffer = areas.area(two ? QStringLiteral("song2_prt") : QStringLiteral("song_prt"));
        q.go(pos);
        fillPrintBuffer(buffer, values, cono, nuge1, nuge2, q, fCarno, carnum);
        buffer.goTop();
        try {
            out.pdfPath = printSlip(s, way, layout, buffer, slipPdfName(layout, day, entity, cono),
                                    two ? QStringLiteral("2") : QString());
        } catch (const eng::EngineError &e) {
            // The slip is stored and stays issued; only the paper is missing.
            throw eng::EngineError(e.number(),
                                   QStringLiteral("송장 %1 은(는) 발행되어 저장되었지만 인쇄되지 않았습니다 (재발행으로 인쇄하세요). %2")
                                       .arg(cono)
                                       .arg(e.message()),
                                   e.statement());
        }
    });
    if (MainForm *m = console(s)) {
        ui::guarded(QStringLiteral("tot_yejung"), [&] {
            m->tot_yejung();
            m->rebuildTruckList();
        });
    }
    // Ends in the plant's own work area, as selected at the start, whichever area the steps
    // between have left current.
    areas.select(p.no);
    // The console is looked up again instead of reusing the earlier pointer, which holds just
    // within its own block.
    if (MainForm *m = console(s))
        m->refresh();
    return out;
}

} // namespace

SlipOutcome song_prt(Station &s)
{
    return issueSlip(s, {1, kSlipAlreadyIssued, kSlipIssueFailed, kSlipLoadRefused, [&s](const QString &t) { status(s, t); }});
}

QList<eng::ServerStatement> slip2InsertStatements(const eng::Cursor &soTemp2, const QString &workDay, qint64 scheduleId,
                                                  const QString &key, const eng::Connection &c)
{
    // The number and the trip are drawn in the statement, under the lock the
    // unit of work holds: the highest of all the day's slips on the server.
    const QList<ComputedColumn> computed{
        {QStringLiteral("CONO"), QStringLiteral("SELECT COALESCE(MAX(\"cono\"), 0) + 1 FROM \"songjang\" WHERE \"date\" = ?"),
         {QVariant(workDay)}},
        {QStringLiteral("NUGE1"), QStringLiteral("SELECT \"nuge\" FROM \"yejung\" WHERE \"id\" = ?"), {QVariant(scheduleId)}},
        {QStringLiteral("NUGE2"), QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {QVariant(scheduleId)}},
    };
    // The computed columns are filled by subqueries on the server, so CONO, NUGE1 and NUGE2 do not
    // come from the temporary table. If the day has no slip yet, COALESCE turns the missing
    // maximum into 0 and the first number is 1.
    const eng::ServerStatement insert = insertStatement(insertProgram(QStringLiteral("SQL\\송장입력2")), soTemp2, workDay, computed);
    // The row just inserted on this connection, by its id.
    const QString newId = c.kind() == eng::Connection::Kind::Odbc ? QStringLiteral("lastval()") : QStringLiteral("last_insert_rowid()");
    // The update has to follow its insert directly on the same connection, since another insert
    // between them would change the id that newId yields. Without the key on the row,
    // issuedSlipNumber could not find the slip after the commit.
    return {insert,
            {QStringLiteral("UPDATE \"songjang\" SET \"issue_key\" = ? WHERE \"id\" = %1").arg(newId), {QVariant(key)},
             eng::Expect::ExactlyOne}};
}

SlipOutcome song2_prt(Station &s, const std::function<void(const QString &)> &say)
{
    return issueSlip(s, {2, kSlip2AlreadyIssued, kSlip2IssueFailed, kSlip2LoadRefused,
                         [say](const QString &t) {
                             // An empty callback drops the messages; calling it without this test
                             // would throw.
                             if (say)
                                 say(t);
                         }});
}

} // namespace st
