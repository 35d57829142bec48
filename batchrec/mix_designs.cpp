/*
 * Restricts and orders the mix designs of a series, names the grid's fields, and numbers and
 * appends new designs. The series is compared as a number, so MSX may be stored as text or as a
 * number. showMixSeries leaves its filter and order on the cursor it is given. appendMixDesign
 * checks nothing itself: the caller takes the code from nextMixCode and goes on only when there is
 * no refusal.
 */
#include "batchrec/mix_designs.h"

#include "engine/cursor.h"
#include "engine/numbers.h"

namespace st::batchrec {

namespace {

double seriesNumber(const eng::Value &msx)
{
    return msx.isText() ? eng::VAL(msx.toText()) : msx.toNumber();
}

// A number as text that sorts by value (the key of the grade order).
QString numberKey(double v)
{
    // The offset keeps values above -1e9 positive and the zeros give a fixed width, so text order
    // is number order. As bare text "150" would sort before "24".
    return QString::number(v + 1e9, 'f', 4).rightJustified(24, QLatin1Char('0'));
}

} // namespace

QString seriesOf(const QString &sx)
{
    const QString t = sx.trimmed();
    return t.size() == 1 && t.at(0).isDigit() ? t : QStringLiteral("0");
}

void showMixSeries(eng::Cursor &mdesign, const QString &series, bool byGrade, bool toFirst)
{
    const int msx = mdesign.requireField(u"MSX");
    const double want = eng::VAL(series);
    mdesign.setFilter([msx, want](const eng::Record &r) { return seriesNumber(r.value(msx)) == want; },
                      QStringLiteral("VAL(MSX) = %1").arg(eng::fixed(want, 0)));
    // The order holds through changes of the rows (the cursor keeps it): it
    // is built again only when the other one is asked for.
    const QString orderText = byGrade ? QStringLiteral("GMAX+STR(HCGD)+STR(SLMP)") : QStringLiteral("CODE");
    // The text alone identifies the order, so a different order must not be set under either text.
    // The direct mix entry sets its code order as "CODE" too, and it is recognised here.
    if (mdesign.orderText() == orderText) {
        if (toFirst)
            mdesign.goTop();
        return;
    }
    if (byGrade) {
        const int gmax = mdesign.requireField(u"GMAX"), hcgd = mdesign.requireField(u"HCGD"),
                  slmp = mdesign.requireField(u"SLMP");
        // Padding GMAX to the field width makes the number keys start at the same place in every
        // key.
        const int width = mdesign.fields().at(gmax).width;
        mdesign.setOrder(
            [=](const eng::Record &r) {
                return eng::Value(r.value(gmax).toText().leftJustified(width) + numberKey(r.value(hcgd).toNumber())
                                  + numberKey(r.value(slmp).toNumber()));
            },
            orderText);
    } else {
        const int code = mdesign.requireField(u"CODE");
        mdesign.setOrder([code](const eng::Record &r) { return r.value(code); }, orderText);
    }
    if (toFirst)
        mdesign.goTop();
}

QStringList mixGridFields(const eng::FieldList &fields, const std::array<int, 5> &g)
{
    auto named = [&](const char *name) {
        const int i = eng::findField(fields, QString::fromLatin1(name));
        return i < 0 ? QString() : fields[i].name;
    };
    QStringList out{named("CODE"), named("GMAX"), named("HCGD"), named("SLMP")};
    // A bad position adds an empty name instead of nothing, so the columns after it keep their
    // places.
    for (const int pos : g)
        out << (pos >= 1 && pos <= fields.size() ? fields[pos - 1].name : QString());
    for (const char *n : {"SAND", "SAND2", "SAND3", "CEMENT", "CEMENT2", "CEMENT3", "WATER", "WATER2", "ADM", "ADM1",
                          "ADM2", "ADM3"})
        out << named(n);
    return out;
}

NextMixCode nextMixCode(const eng::Cursor &mdesign, const QString &series, int plant)
{
    const int msx = mdesign.requireField(u"MSX"), codeField = mdesign.requireField(u"CODE");
    const double want = eng::VAL(series);
    double highest = 0;
    // Goes through the stored rows, not the visible ones, so the filter in effect does not change
    // the result.
    for (int r = 0; r < mdesign.recordCount(); ++r)
        if (!mdesign.rowDeleted(r) && seriesNumber(mdesign.valueAt(r, msx)) == want)
            highest = std::max(highest, mdesign.valueAt(r, codeField).toNumber());
    const int digit = int(want);
    // For an empty series 2, plant 1 starts from 2200 and gives 2201, while plant 2 starts from
    // 2000 and gives 2001.
    if (highest <= 0)
        highest = plant == 2 ? digit * 1000 : (digit == 0 ? 100 : digit * 1100);
    const double next = std::floor(highest) + 1;
    if (next > 9999)
        return {0, QStringLiteral(" %1 번 배합의 다음 코드 %2 은(는) 네 자리를 넘어 추가할 수 없습니다!!! ")
                       .arg(seriesOf(series), eng::fixed(next, 0))};
    return {int(next), {}};
}

void appendMixDesign(eng::Cursor &mdesign, const QString &series, int code)
{
    mdesign.appendBlank();
    mdesign.replace(u"MSX", eng::Value(seriesOf(series)));
    mdesign.replace(u"CODE", eng::Value(double(code)));
    mdesign.replace(u"GMAX", eng::Value(QStringLiteral("00")));
    // Fields the table lacks are skipped; amounts not listed stay as appendBlank leaves them.
    for (const char *n : {"WATER", "WATER2", "ADM", "ADM1", "ADM2", "ADM3"})
        if (mdesign.fieldIndex(QString::fromLatin1(n)) >= 0)
            mdesign.replace(QString::fromLatin1(n), eng::Value(0.0));
}

} // namespace st::batchrec
