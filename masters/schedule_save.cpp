/*
 * Decides what the save of a schedule writes and when it is refused. A new schedule is filled in
 * by a callback during the insert; a change compares each field as loaded, as typed and as the
 * server now holds it, so that edits of two stations to different fields both survive. Both paths
 * bring values into the field's stored form first. The checks of the entry and of a public order's
 * remaining quantity write nothing and leave the decision to the caller.
 */
#include "masters/schedule_save.h"

#include "common/entity_filter.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"

namespace st {

namespace {

const QString kYe = QStringLiteral("YE");

// The value as the field stores it, for comparing what was typed with what
// was loaded (texts padded, numbers rounded).
eng::Value stored(const eng::Cursor &c, const QString &field, const eng::Value &v)
{
    const eng::FieldDef &f = c.fields()[c.requireField(field)];
    if (f.valueType() == eng::Value::Type::Text && !v.isText())
        return f.coerce(eng::Value(v.isUnset() ? QString() : v.toDisplay()));
    if (f.valueType() == eng::Value::Type::Number && !v.isNumber())
        return f.coerce(eng::Value(eng::VAL(v.isUnset() ? QString() : v.toDisplay())));
    return f.coerce(v);
}

int rowOfId(const eng::ViewCursor &c, qint64 id)
{
    for (int r = 0; r < c.recordCount(); ++r)
        if (c.rowId(r) == id && !c.rowDeleted(r))
            return r;
    return -1;
}

// With the range 0 to 3, "2" and an empty box pass, while "4", "12" and "-1" fail: a filled box
// must hold exactly one digit.
bool digitIn(const QString &text, int lowest, int highest)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return lowest == 0; // an empty box is 0
    if (t.size() != 1 || !t.front().isDigit())
        return false;
    const int d = t.front().digitValue();
    return d >= lowest && d <= highest;
}

} // namespace

eng::Value fieldValue(const ScheduleFields &fields, const QString &name)
{
    for (const auto &[f, v] : fields)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString scheduleSaveRefusal(bool orderMode, const QString &orderNo, const QString &hon, const QString &prt)
{
    if (orderMode && orderNo.trimmed().isEmpty())
        return kOrderNumberMissing;
    // A kind or slip company outside these picks a slip layout that does
    // not exist when the first slip is issued.
    if (!digitIn(hon, 0, 3))
        return kKindOutOfRange;
    if (!digitIn(prt, 0, 1))
        return kSlipCompanyOutOfRange;
    return {};
}

NewSchedule saveNewSchedule(eng::ViewCursor &yejung, const Globals &g, const ScheduleFields &fields)
{
    // The typed fields go in first, so the values set after them win over a typed field of the
    // same name.
    return insertNewSchedule(yejung, g.yydate.get(), [&](eng::Cursor &row) {
        for (const auto &[f, v] : fields)
            row.replace(f, stored(row, f, v));
        // A new schedule has no binder shares yet.
        row.replace(u"FLY", eng::Value(QString()));
        row.replace(u"SLAG", eng::Value(QString()));
        row.replace(u"SC", stored(row, QStringLiteral("SC"), g.ssc.isSet() ? g.ssc.get() : eng::Value(0.0)));
        row.replace(u"SILC", stored(row, QStringLiteral("SILC"), g.ssilc.isSet() ? g.ssilc.get() : eng::Value(0.0)));
        법인_replace(row, g);
    });
}

ScheduleChange saveScheduleChange(eng::ViewCursor &yejung, const Globals &g, qint64 id,
                                  const ScheduleFields &loaded, const ScheduleFields &typed)
{
    ScheduleChange out;
    // The comparison needs the server's present values, and a requery can move the row, hence the
    // search by id.
    yejung.requery();
    const int row = rowOfId(yejung, id);
    if (row < 0) {
        out.result = ScheduleChange::Result::Gone;
        return out;
    }
    out.row = row;
    yejung.go(row + 1);

    std::optional<double> ye;
    for (const auto &[f, v] : typed) {
        const eng::Value mine = stored(yejung, f, v);
        const eng::Value before = stored(yejung, f, fieldValue(loaded, f));
        if (mine.sameAs(before))
            continue; // not changed here: the server's value stays
        // Loaded 10 and typed 12: a server value of 10 lets 12 be written, 12 leaves nothing to
        // do, and 11 is a conflict, reported together with the 11.
        const eng::Value server = yejung.value(f);
        if (!server.sameAs(before)) {
            if (!server.sameAs(mine)) {
                out.conflicts << f;
                out.now << qMakePair(f, server);
            }
            continue;
        }
        // YE is kept out of the row's replaces because JAN depends on it; both are set by
        // statements of their own in the same unit of work.
        if (f.compare(kYe, Qt::CaseInsensitive) == 0)
            ye = mine.toNumber();
        else
            out.written << f;
    }
    // Nothing has been replaced in the row so far, so a single conflicting field holds back the
    // whole change.
    if (!out.conflicts.isEmpty()) {
        out.result = ScheduleChange::Result::Conflict;
        out.written.clear();
        return out;
    }
    for (const QString &f : std::as_const(out.written))
        yejung.replace(f, stored(yejung, f, fieldValue(typed, f)));
    법인_replace(yejung, g);

    eng::UnitOfWork w(yejung.connection());
    w.add(yejung);
    if (ye) {
        // YE as typed; JAN from the CH the server holds at this moment.
        const QString table = eng::sqlName(yejung.definition().table);
        w.exec(QStringLiteral("UPDATE %1 SET \"ye\" = ? WHERE \"id\" = ?").arg(table), {QVariant(*ye), QVariant(id)},
               eng::Expect::ExactlyOne);
        // A second statement, because within one UPDATE standard SQL computes from the old column
        // values. With CH 30 and YE raised from 100 to 120, JAN becomes 90; a combined statement
        // would give 70.
        w.exec(QStringLiteral("UPDATE %1 SET \"jan\" = %2 WHERE \"id\" = ?").arg(table, remainderSql()), {QVariant(id)},
               eng::Expect::ExactlyOne);
        out.written << kYe << QStringLiteral("JAN");
    }
    w.commit();
    yejung.refreshRow(row);
    return out;
}

// No value means there is no order to check against; 0 means the order is used up.
std::optional<double> publicOrderAllowance(const eng::Cursor &k18a, eng::Connection &shipping,
                                           const QString &orderNo, const QString &workDay)
{
    const QString number = orderNo.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    const int numberField = k18a.requireField(u"D18_ORDER");
    const int qtyField = k18a.requireField(u"D18_QTY");
    std::optional<double> ordered;
    for (int r = 0; r < k18a.recordCount() && !ordered; ++r)
        if (!k18a.rowDeleted(r) && k18a.valueAt(r, numberField).toText().trimmed() == number)
            ordered = k18a.valueAt(r, qtyField).toNumber();
    if (!ordered)
        return std::nullopt;
    // The work day's own schedules are left out of the sum, and COALESCE turns the null of an
    // empty sum into 0.
    const double shipped = shipping
                               .scalar(QStringLiteral("SELECT COALESCE(SUM(\"ch\"), 0) FROM \"yejung\""
                                                      " WHERE RTRIM(\"order_no\") = ? AND \"date\" <> ?"),
                                       {QVariant(number), QVariant(workDay)})
                               .toDouble();
    // Ordered 100 and shipped 62.5 leaves 37.5; shipped 110 would leave -10 and gives 0.
    return std::max(0.0, eng::roundHalfAway(*ordered - shipped, 2));
}

QString publicOrderQuestion(double allowed)
{
    return QStringLiteral("관수 주문서의 누계 출하량이 주문량을 초과 합니다.\r\r예정량을 [ %1 ㎥ ] 이하로 하여야 합니다.\r\r주문량을 초과하시겠습니까?")
        .arg(eng::fixed(allowed, 0));
}

} // namespace st
