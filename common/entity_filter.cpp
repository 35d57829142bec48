/*
 * Applies the company and product selectors in three forms: a filter on a cursor, a condition text
 * for queries, and a predicate evaluated in code. The text and the predicate state the same rule
 * separately, so a change to one needs the same change in the other. The selectors are read from
 * the globals at each call, and a later change takes effect only when the function is called
 * again.
 */
#include "common/entity_filter.h"

#include "engine/cursor.h"

namespace st {

namespace {
const QString kEntityField = QStringLiteral("법인코드");
}

bool entityMatches(double companyJong, const QString &entityCode)
{
    // Trimmed first, so a code of blanks counts as empty and belongs to company 1.
    const QString code = entityCode.trimmed();
    if (companyJong == 1)
        return code == QLatin1String("001") || code.isEmpty();
    if (companyJong == 2)
        return code == QLatin1String("002");
    return true;
}

bool productMatches(double jepumJong, double hon)
{
    if (jepumJong == 1)
        return hon == 0;
    if (jepumJong == 2)
        return hon == 1;
    if (jepumJong == 3)
        return hon == 2;
    return hon < 3;
}

void 법인_filter(eng::Cursor &c, const Globals &g)
{
    const double company = g.company_jong.get();
    if (company == 1) {
        // The company number is fixed inside the filter, so changing company_jong afterwards does
        // not alter a filter already set.
        c.setFilter([](const eng::Record &r) { return entityMatches(1, r.value(kEntityField).toText()); },
                    QStringLiteral("법인코드 = \"001\" .OR. EMPTY(법인코드)"));
    } else if (company == 2) {
        c.setFilter([](const eng::Record &r) { return entityMatches(2, r.value(kEntityField).toText()); },
                    QStringLiteral("법인코드 = \"002\""));
    } else if (company == 3) {
        c.clearFilter();
    }
}

void 법인구분_swhere(Globals &g, int gub)
{
    const double company = g.company_jong.get();
    QString text;
    if (gub == 1 || gub == 3) {
        // While the global still holds its start value false the entity
        // part is appended to an empty text.
        text = g.swherecustcode.isSet() ? g.swherecustcode.get() : QString();
        // Appending means that a second call with gub 1 or 3 adds the condition again unless the
        // global was reset in between.
        if (company == 1)
            text += QStringLiteral(" .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) ) ");
        else if (company == 2)
            text += QStringLiteral(" .AND. 법인코드='002' ");
    } else {
        if (company == 1)
            text = QStringLiteral("  ( 법인코드='001' .OR. EMPTY(법인코드) ) ");
        else if (company == 2)
            text = QStringLiteral("  법인코드='002' ");
        else
            text = QStringLiteral(" !empty(법인코드) ");
    }
    // The product part follows whichever entity part was built. For company 2, jepum_jong 1 and
    // gub 2 the text becomes "  법인코드='002' .and. hon=0 ".
    if (gub == 1 || gub == 2) {
        const double jepum = g.jepum_jong.get();
        if (jepum == 1)
            text += QStringLiteral(".and. hon=0 ");
        else if (jepum == 2)
            text += QStringLiteral(".and. hon=1 ");
        else if (jepum == 3)
            text += QStringLiteral(".and. hon=2 ");
        else
            text += QStringLiteral(".and. hon<3 ");
    }
    g.swherecustcode = text;
}

bool swhereMatches(const Globals &g, int gub, const eng::Record &r)
{
    // HON is read only when the product part applies, so gub 3 and 4 also work on records without
    // that field.
    const bool product = gub == 1 || gub == 2;
    return swhereMatches(g.company_jong.get(), product ? g.jepum_jong.get() : 0, gub, r.value(kEntityField).toText(),
                         product ? r.value(u"HON").toNumber() : 0);
}

bool swhereMatches(double company, double jepum, int gub, const QString &code, double hon)
{
    bool ok;
    // Other companies cannot go through entityMatches, which accepts every row for them: with
    // company 3 and gub 2 an empty code must fail, as !empty(법인코드) does in the text.
    if (company == 1 || company == 2)
        ok = entityMatches(company, code);
    else // gub 1 and 3 append nothing; 2 and 4 keep the coded rows
        ok = (gub == 1 || gub == 3) || !code.trimmed().isEmpty();
    if (ok && (gub == 1 || gub == 2))
        ok = productMatches(jepum, hon);
    return ok;
}

void 법인_replace(eng::Cursor &c, const Globals &g)
{
    const double company = g.company_jong.get();
    if (company == 1)
        c.replace(kEntityField, QStringLiteral("001"));
    else if (company == 2)
        c.replace(kEntityField, QStringLiteral("002"));
}

} // namespace st
