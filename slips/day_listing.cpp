/*
 * Fills the local listing table from the slip day file and holds the rules that link a listed row
 * to the day's slips. openListing() empties the table, loads it, then sets the filter and the
 * first order from listingOrder(). The other functions change nothing: they answer whether a
 * correction may go through, which slip a row means, and what an added slip starts from.
 */
#include "slips/day_listing.h"

#include "common/day_file.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/work_areas.h"

namespace st {

namespace {

// Drops decimals and pads to four characters so that numbers compare correctly as text: 7 becomes
// three blanks and 7 and sorts before 12, while unpadded "12" would come before "7".
QString number4(const eng::Value &v)
{
    return QString::number(qint64(v.toNumber())).rightJustified(4, u' ');
}

const char *const kOrderFields[] = {"CONO", "CODE", "SCODE", "SAHO", "HCODE", "HYUN",
                                    "BCODE", "BHAP", "TIME", "CNO", "NAME", "BNO"};

} // namespace

ListingOpen openListing(Station &s)
{
    eng::WorkAreas &areas = s.areas();
    // The table is opened exclusively below, so an earlier opening of it has to be closed first.
    if (areas.number(kListingAlias) > 0)
        areas.close(kListingAlias);
    ListingOpen out;
    const DayFile day = readDayFile(s, slipDayFileName(s.g()));
    out.area = areas.nextFree();
    eng::LocalTable &t = areas.useTable(out.area, s.path(QStringLiteral("SODBF\\IM_SONG.DBF")), kListingAlias, true);
    t.clearFilter();
    t.clearOrder();
    t.zap();
    // If the day file cannot be read the function still goes on: the caller gets an empty table
    // with filter and order set, and the reason in message.
    if (day.ok())
        out.rows = t.appendFrom(*day.table);
    else
        out.message = day.message;
    Globals &g = s.g();
    const int code = t.requireField(u"CODE");
    // Live: the console's schedule as it stands at each redraw.
    t.setFilter([&g, code](const eng::Record &r) { return r.value(code).toNumber() == g.yyecode.get(); },
                QStringLiteral("CODE = yyecode"));
    t.setOrder(listingOrder(t, 1), listingOrderName(1));
    t.goTop();
    return out;
}

// Returns a function that gives a record's sort key. For n outside 1 to 12 it is empty, and
// listingOrderName() then gives an empty name.
eng::Cursor::KeyFn listingOrder(const eng::Cursor &listing, int n)
{
    if (n < 1 || n > 12)
        return {};
    const int f = listing.requireField(QString::fromLatin1(kOrderFields[n - 1]));
    if (n == 12) {
        const int cono = listing.requireField(u"CONO");
        return [f, cono](const eng::Record &r) { return eng::Value(r.value(f).toText() + number4(r.value(cono))); };
    }
    return [f](const eng::Record &r) { return r.value(f); };
}

QString listingOrderName(int n)
{
    return n >= 1 && n <= 12 ? QString::fromLatin1(kOrderFields[n - 1]) : QString();
}

bool carriesToServer(const Globals &g)
{
    if (!g.lcymd.exists() || !g.lcymd.isSet())
        return false;
    return eng::yymmdd(eng::parseDateText(g.yydate.get())) == g.lcymd.get();
}

// Walks the rows by index, so the view's current record does not move. Deleted rows are skipped
// when the view hides them.
int matchingSlip(const eng::Cursor &song, const eng::Record &listed)
{
    const int fDate = song.requireField(u"DATE"), fCode = song.requireField(u"CODE"), fCono = song.requireField(u"CONO");
    const QDate date = listed.value(u"DATE").toDate();
    const double code = listed.value(u"CODE").toNumber(), cono = listed.value(u"CONO").toNumber();
    int found = -1;
    for (int row = 0; row < song.recordCount(); ++row) {
        if (song.hidesDeleted() && song.rowDeleted(row))
            continue;
        if (song.valueAt(row, fCono).toNumber() != cono || song.valueAt(row, fCode).toNumber() != code
            || song.valueAt(row, fDate).toDate() != date)
            continue;
        if (found >= 0)
            return -1; // two slips answer to the row: none is written
        found = row;
    }
    return found;
}

bool addAllowed(double scheduleChk, const QString &today, const QString &lcymd)
{
    return today != lcymd || scheduleChk == 3;
}

// Slips with CHEK 1 do not count. With slip 5 at NUGE1 3 and slip 8 at CHEK 1, the base is 3 trips
// from slip 5. Of two slips with the same number, the first row is kept.
AddBase addBase(const eng::Cursor &song, double code)
{
    const int fCode = song.requireField(u"CODE"), fChek = song.requireField(u"CHEK"), fCono = song.requireField(u"CONO"),
              fNuge1 = song.requireField(u"NUGE1"), fNuge2 = song.requireField(u"NUGE2");
    AddBase b;
    double best = -1;
    for (int row = 0; row < song.recordCount(); ++row) {
        if ((song.hidesDeleted() && song.rowDeleted(row)) || song.valueAt(row, fCode).toNumber() != code
            || song.valueAt(row, fChek).toNumber() == 1)
            continue;
        const double cono = song.valueAt(row, fCono).toNumber();
        if (cono > best) {
            best = cono;
            b.trips = song.valueAt(row, fNuge1).toNumber();
            b.cumulative = song.valueAt(row, fNuge2).toNumber();
        }
    }
    return b;
}

QList<QPair<QString, eng::Value>> addedSlipValues(const eng::Cursor &schedule)
{
    QList<QPair<QString, eng::Value>> v;
    for (const char *name : {"CODE", "SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "HONHWA", "GOL", "SIMEN", "FLY",
                             "SLAG", "PRT", "S_TEL", "H_TEL", "S_GER", "S_HYUN", "HON", "CHKMAN"}) {
        const QString field = QString::fromLatin1(name);
        v.append({field, schedule.value(field)});
    }
    // The slip belongs to its schedule's entity, as an issued one does.
    v.append({QStringLiteral("법인코드"), schedule.value(u"법인코드")});
    return v;
}

} // namespace st
