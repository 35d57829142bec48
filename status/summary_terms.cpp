/*
 * Makes the predicates and group columns that summaries are put together from. entityProduct,
 * countedInRange and sumWhen look up their field positions once on the given cursor and return
 * closures that read records by position, so such a closure fits only records with that cursor's
 * layout.
 */
#include "status/summary_terms.h"

#include "common/entity_filter.h"
#include "engine/error.h"
#include "status/report_range.h"

namespace st {

bool inRange(const QDate &d, QDate start, QDate end)
{
    return d.isValid() && d >= start && d <= end;
}

bool returnTrip(double chek, const QString &word)
{
    return chek == 1 && word.trimmed() == u"회차";
}

const eng::Cursor &requireView(const eng::Cursor *c, const char *what)
{
    if (!c)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("%1 이(가) 열려 있지 않습니다").arg(QString::fromUtf8(what)),
                               QString::fromUtf8(what));
    return *c;
}

eng::Cursor::Predicate entityProduct(const eng::Cursor &rows, const SummaryInput &in)
{
    const int code = rows.requireField(u"법인코드");
    const int hon = rows.requireField(u"hon");
    // The settings are copied, so the predicate does not depend on the SummaryInput staying alive.
    const double company = in.company_jong, jepum = in.jepum_jong;
    return [=](const eng::Record &r) {
        return swhereMatches(company, jepum, 2, r.value(code).toText(), r.value(hon).toNumber());
    };
}

eng::Cursor::Predicate countedInRange(const eng::Cursor &slips, const SummaryInput &in, bool entity)
{
    const int date = slips.requireField(u"date");
    const int chek = slips.requireField(u"chek");
    // Without entity the predicate stays empty, and the test below skips it instead of calling it.
    const eng::Cursor::Predicate meets = entity ? entityProduct(slips, in) : eng::Cursor::Predicate();
    const QDate start = in.start, end = in.end;
    return [=](const eng::Record &r) {
        return countedSlip(r.value(chek).toNumber()) && inRange(r.value(date).toDate(), start, end) && (!meets || meets(r));
    };
}

eng::GroupColumn constantColumn(const eng::FieldDef &f, const eng::Value &v)
{
    return eng::computedColumn(f, [v](const eng::Record &) { return v; });
}

eng::GroupColumn sumWhen(const eng::Cursor &c, const QString &valueField, const eng::FieldDef &as, eng::Cursor::Predicate when)
{
    const int value = c.requireField(valueField);
    eng::GroupColumn g;
    g.kind = eng::GroupColumn::Kind::Sum;
    g.field = as;
    // A failing row adds 0 instead of being left out, so its group remains: loads 5, 7 and 3 with
    // only the 7 failing give 8.
    g.value = [value, when = std::move(when)](const eng::Record &r) { return when(r) ? r.value(value) : eng::Value(0.0); };
    return g;
}

} // namespace st
