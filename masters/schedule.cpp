/*
 * Holds the rules of the schedule table YEJUNG: its expected columns, its grid order, the
 * remainder JAN kept as YE minus CH, and the numbering of schedules within a day. Screens work
 * through a cursor, while booking a load is handed back as a statement for the caller to run.
 * Where stations can collide, the server decides: loads are added to the stored figures, a delete
 * carries its guard with it, and a new schedule whose number was taken tries the next one.
 */
#include "masters/schedule.h"

#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/expression.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"

namespace st {

namespace {

const QString kTable = QStringLiteral("YEJUNG");

int field(const eng::Cursor &c, QStringView name)
{
    return c.requireField(name);
}

} // namespace

const eng::FieldList &scheduleColumns()
{
    // Width 0: the record leaves the width to the installation (the schema
    // fixes it); only the type is checked.
    static const eng::FieldList cols = {
        {"법인코드", 'C', 3, 0}, {"공장코드", 'C', 0, 0}, {"CODE", 'N', 2, 0},     {"SCODE", 'C', 6, 0},
        {"SAHO", 'C', 30, 0},    {"HCODE", 'C', 4, 0},    {"HYUN", 'C', 30, 0},    {"매출코드", 'C', 0, 0},
        {"매입코드", 'C', 0, 0}, {"여신금액", 'N', 10, 0}, {"여신잔액", 'N', 10, 0}, {"BCODE", 'C', 5, 0},
        {"BHAP", 'C', 85, 0},    {"HON", 'N', 1, 0},      {"YE", 'N', 7, 2},       {"CH", 'N', 7, 2},
        {"JAN", 'N', 7, 2},      {"NUGE", 'N', 3, 0},     {"DANGA", 'C', 1, 0},    {"MG", 'C', 0, 0},
        {"HONHWA", 'C', 25, 0},  {"SLMP", 'N', 2, 0},     {"GNO", 'C', 2, 0},      {"GOL", 'C', 25, 0},
        {"SNO", 'C', 2, 0},      {"SIMEN", 'C', 25, 0},   {"SC", 'N', 3, 0},       {"SILC", 'N', 3, 0},
        {"B_CH", 'N', 7, 2},     {"B_NUGE", 'N', 3, 0},   {"F_TIME", 'C', 4, 0},   {"F_CH", 'N', 7, 2},
        {"F_NUGE", 'N', 3, 0},   {"PRT", 'N', 1, 0},      {"STA_TIME", 'C', 4, 0}, {"SPC_TIME", 'C', 4, 0},
        {"JAGUP", 'C', 50, 0},   {"REMK", 'C', 50, 0},    {"DATE", 'D', 8, 0},     {"F_CARNO", 'C', 4, 0},
        {"S_GER", 'C', 30, 0},   {"S_HYUN", 'C', 30, 0},  {"S_TEL", 'C', 20, 0},   {"H_TEL", 'C', 20, 0},
        {"FLY", 'C', 3, 0},      {"SLAG", 'C', 3, 0},     {"CHK", 'N', 1, 0},      {"CHKMAN", 'C', 20, 0},
        {"ORDER_NO", 'C', 0, 0},
    };
    return cols;
}

// Gathers all mismatches before throwing, so one message names them together. Columns are looked
// up by name, so their order and extra columns do not matter.
void checkScheduleFields(const eng::FieldList &fields, const QString &what)
{
    QStringList wrong;
    for (const eng::FieldDef &want : scheduleColumns()) {
        const int i = eng::findField(fields, want.name);
        if (i < 0) {
            wrong << QStringLiteral("%1 없음").arg(want.name);
            continue;
        }
        const eng::FieldDef &have = fields[i];
        // A wanted width of 0 accepts any text column wider than 0; otherwise width and decimals
        // must both match. YE as N 8,2 instead of N 7,2 is reported as "YE N 8.2".
        const bool widthOk = want.width == 0 ? have.type != 'C' || have.width > 0
                                             : have.width == want.width && have.decimals == want.decimals;
        if (have.type != want.type || !widthOk)
            wrong << QStringLiteral("%1 %2 %3.%4").arg(have.name, QString(QLatin1Char(have.type))).arg(have.width).arg(have.decimals);
    }
    // The list gives ORDER_NO width 0, so the loop would pass a column of 5; the minimum of 10
    // needs this separate test.
    if (const int i = eng::findField(fields, u"ORDER_NO"); i >= 0 && fields[i].type == 'C' && fields[i].width < 10)
        wrong << QStringLiteral("ORDER_NO 는 주문번호 10 자리를 담아야 합니다");
    if (!wrong.isEmpty())
        throw eng::EngineError(eng::ErrFieldNotFound,
                               QStringLiteral("%1 은(는) 예정 자료의 열과 맞지 않습니다: %2").arg(what, wrong.join(QStringLiteral(", "))),
                               QStringLiteral("예정 열 확인 %1").arg(what));
}

eng::Cursor::KeyFn scheduleGridKey()
{
    return eng::makeKey(QString::fromUtf16(kScheduleGridOrder));
}

void setScheduleGridOrder(eng::Cursor &yejung)
{
    yejung.setOrder(scheduleGridKey(), QString::fromUtf16(kScheduleGridOrder));
}

// Any value other than 0, 1 or 2, negatives and fractions included, gets the last word.
QString kindWord(double hon)
{
    if (hon == 0)
        return QStringLiteral("아스콘");
    if (hon == 1)
        return QStringLiteral("재생");
    if (hon == 2)
        return QStringLiteral("폐기물");
    return QStringLiteral("자재");
}

// A cursor that is not a ViewCursor yields id 0, which leaves the code as the means of finding the
// row again.
ScheduleKey currentScheduleKey(const eng::Cursor &yejung)
{
    if (yejung.eof())
        return {};
    const auto *view = dynamic_cast<const eng::ViewCursor *>(&yejung);
    return {view ? view->currentId() : 0, int(yejung.value(field(yejung, u"CODE")).toNumber())};
}

// Looks for the row by id, then by code, then falls back to the old position. The id goes first
// because codes restart for each date and may repeat in a view spanning several days.
int requeryKeepingSchedule(eng::Cursor &yejung, const ScheduleKey &key, int recpos)
{
    yejung.requery();
    const auto *view = dynamic_cast<const eng::ViewCursor *>(&yejung);
    const int codeField = field(yejung, u"CODE");
    // recno counts from 1 and rowId from 0, hence the minus 1.
    if (view && key.id > 0 && yejung.locate([&](const eng::Record &r) { return view->rowId(r.recno() - 1) == key.id; }))
        return yejung.recno();
    if (key.code > 0 && yejung.locate([&](const eng::Record &r) { return r.value(codeField).toNumber() == key.code; }))
        return yejung.recno();
    // The position is lowered to what is left: recpos 9 with 6 records goes to record 6, and
    // recpos 0 goes to the top.
    const int n = qMin(recpos, yejung.recordCount());
    if (n > 0)
        yejung.go(n);
    else
        yejung.goTop();
    return yejung.count() == 0 ? 0 : yejung.recno();
}

// Goes negative when more was shipped than planned: 10 planned and 12.5 shipped give -2.5.
double scheduleRemainder(double ye, double ch)
{
    return eng::roundHalfAway(ye - ch, 2);
}

void setRemainder(eng::Cursor &yejung)
{
    const double ye = yejung.value(field(yejung, u"YE")).toNumber();
    const double ch = yejung.value(field(yejung, u"CH")).toNumber();
    yejung.replace(field(yejung, u"JAN"), eng::Value(scheduleRemainder(ye, ch)));
}

// YE must be written before the remainder is worked out from the row. Raising YE from 50 to 60
// with CH 20 gives JAN 40; the reverse order would leave 30.
void setPlannedQuantity(eng::Cursor &yejung, double ye)
{
    yejung.replace(field(yejung, u"YE"), eng::Value(ye));
    setRemainder(yejung);
}

// Replaces the shipped total, whereas bookLoadStatement adds to it.
void setShippedQuantity(eng::Cursor &yejung, double ch)
{
    yejung.replace(field(yejung, u"CH"), eng::Value(ch));
    setRemainder(yejung);
}

// The SQL counterpart of scheduleRemainder. The brackets make the minus cover the whole
// expression: without them, "ch" + ? would add the load to the remainder.
QString remainderSql(const QString &chExpression)
{
    return QStringLiteral("ROUND(\"ye\" - (%1), 2)").arg(chExpression);
}

// Adds to the stored values, so loads from two stations sum up instead of overwriting each other.
// The load is bound twice because an SQL SET expression reads the row's old values, so jan cannot
// rely on the new ch. With ye 60, ch 20 and load 6, ch becomes 26 and jan 34.
ServerStatement bookLoadStatement(qint64 scheduleId, double load, const QString &fTime, const QString &fCarno)
{
    auto column = [](QStringView name) -> const eng::FieldDef & { return scheduleColumns()[eng::findField(scheduleColumns(), name)]; };
    const double l = column(u"CH").storedNumber(load);
    const QVariant time = eng::toSqlValue(column(u"F_TIME").coerce(eng::Value(fTime)));
    const QVariant carno = eng::toSqlValue(column(u"F_CARNO").coerce(eng::Value(fCarno)));
    return {QStringLiteral("UPDATE %1 SET \"nuge\" = \"nuge\" + 1, \"ch\" = \"ch\" + ?, \"jan\" = %2, \"f_time\" = ?, \"f_carno\" = ? WHERE \"id\" = ?")
                .arg(eng::sqlName(kTable), remainderSql(QStringLiteral("\"ch\" + ?"))),
            {QVariant(l), QVariant(l), time, carno, QVariant(scheduleId)},
            eng::Expect::ExactlyOne};
}

// Must stay the same condition as the server guard in deleteSchedule, which uses this to tell a
// shipped schedule from another conflict.
bool scheduleDeletable(const eng::Cursor &yejung)
{
    return !(yejung.value(field(yejung, u"CH")).toNumber() > 0);
}

// False means there was no current row or the schedule has shipments; a change of another kind
// throws.
bool deleteSchedule(eng::ViewCursor &yejung)
{
    const int row = yejung.currentRow();
    if (row < 0)
        return false;
    yejung.send();
    // The guard runs on the server, in the statement that deletes: a load
    // booked by another station a moment ago keeps the schedule. So does
    // any other change made there since the view read the row.
    if (yejung.deleteNow(row, QStringLiteral("NOT (\"ch\" > 0)")))
        return true;
    // Refused and re-read: shipped meanwhile is the guard's answer; a row
    // that still may go was changed otherwise, and the operator hears it.
    if (yejung.currentRow() == row && !scheduleDeletable(yejung))
        return false;
    throw eng::EngineError(eng::ErrUpdateConflict,
                           QStringLiteral("다른 곳에서 먼저 바꾼 예정이라 지우지 않았습니다 (예정 %1). 서버의 자료를 다시 읽었습니다.")
                               .arg(yejung.value(field(yejung, u"CODE")).toNumber()),
                           QStringLiteral("DELETE FROM %1 [id %2]").arg(eng::sqlName(kTable)).arg(yejung.rowId(row)));
}

// A day without schedules gives 0, so its first number is 1.
int highestScheduleCode(eng::Connection &c, const QString &workDate)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT COALESCE(MAX(\"code\"), 0) FROM %1 WHERE \"date\" = ?").arg(eng::sqlName(kTable)),
                                {QVariant(workDate)});
    return int(v.toDouble());
}

// Reserves nothing: another station may take the number first, and insertNewSchedule works out its
// own.
int proposedScheduleCode(eng::Connection &c, const QString &workDate)
{
    return highestScheduleCode(c, workDate) + 1;
}

namespace {

// Separates a lost race for a number from other failed commits.
bool codeTaken(eng::Connection &c, const QString &workDate, int code)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"date\" = ? AND \"code\" = ?").arg(eng::sqlName(kTable)),
                    {QVariant(workDate), QVariant(double(code))})
               .toInt()
        > 0;
}

} // namespace

// Returns the number obtained, or 0 with a message when the day has no numbers left. DATE, JAN and
// CODE are set after fill runs, so whatever fill puts there is overwritten.
NewSchedule insertNewSchedule(eng::ViewCursor &yejung, const QString &workDate,
                              const std::function<void(eng::Cursor &)> &fill)
{
    eng::Connection &c = yejung.connection();
    const QDate day = eng::parseDateText(workDate);
    if (!day.isValid())
        throw eng::EngineError(eng::ErrDataType, QStringLiteral("작업일 '%1' 이(가) 날짜가 아닙니다").arg(workDate),
                               QStringLiteral("예정 번호 %1").arg(workDate));
    int highest = highestScheduleCode(c, workDate);
    // Tested before appendBlank, so a full day leaves the view untouched.
    if (highest >= kMaxScheduleCode)
        return {0, kScheduleNumbersFull};

    yejung.appendBlank();
    const int row = yejung.currentRow();
    // Returns to the new row first if the pointer has moved, since deleteRecord would otherwise
    // hit another schedule; row counts from 0, go from 1.
    auto dropNewRow = [&] {
        // A deleted row that never reached the server is never sent.
        if (yejung.currentRow() != row && row >= 0 && row < yejung.recordCount())
            yejung.go(row + 1);
        if (yejung.currentRow() == row && !yejung.isDeleted())
            yejung.deleteRecord();
    };
    try {
        if (fill)
            fill(yejung);
        // The writes below go to the current row, so a moved pointer would renumber an existing
        // schedule.
        if (yejung.currentRow() != row)
            throw eng::EngineError(eng::ErrInternal, QStringLiteral("새 예정을 채우는 동안 레코드 포인터가 움직였습니다"),
                                   QStringLiteral("예정 등록"));
        yejung.replace(field(yejung, u"DATE"), eng::Value(day));
        setRemainder(yejung);
        // Every attempt that fails on the unique index means another station
        // took that number: at most one attempt per number of the day.
        for (int attempt = 0; attempt <= kMaxScheduleCode; ++attempt) {
            // If the highest is 7, 8 is tried; should another station have taken 8, the re-read
            // below gives 8 and the next attempt uses 9.
            const int code = highest + 1;
            yejung.replace(field(yejung, u"CODE"), eng::Value(code));
            eng::UnitOfWork w(c);
            w.add(yejung);
            try {
                w.commit();
                return {code, {}};
            } catch (const eng::EngineError &e) {
                // A higher number helps just when this one is taken; other errors go to the
                // caller.
                if (e.number() == eng::ErrUpdateConflict || !codeTaken(c, workDate, code))
                    throw;
            }
            highest = highestScheduleCode(c, workDate);
            if (highest >= kMaxScheduleCode) {
                dropNewRow();
                return {0, kScheduleNumbersFull};
            }
        }
        throw eng::EngineError(eng::ErrConnectivity, QStringLiteral("예정 번호를 정할 수 없습니다 (다른 곳에서 계속 먼저 등록합니다)"),
                               QStringLiteral("예정 등록 %1").arg(workDate));
    } catch (...) {
        // Also catches the throws inside this block, so a failed insert does not leave its row
        // waiting to be sent later.
        dropNewRow();
        throw;
    }
}

} // namespace st
