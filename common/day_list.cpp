/*
 * Turns the names of day files into a table of days. openDayList opens the table, dayFileNames
 * reads the folder, and fillDayList stores the raw names, rewrites each as its day in the same
 * field, and then orders the rows. The table must be open exclusive, because it is emptied and
 * packed.
 */
#include "common/day_list.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "engine/local_table.h"
#include "engine/settings.h"

#include <QDir>

namespace st {

namespace {
const QString kFname = QStringLiteral("FNAME");

// A text global as the old code read it: empty when this station does not
// create it (instead of the error a missing variable gives).
QString textOrEmpty(const Global<Txt> &g)
{
    return g.exists() || g.isSet() ? g.get() : QString();
}
} // namespace

QString dayListPrefix(const QString &sha_d, const QString &p_dir)
{
    if (sha_d != QLatin1String("C:") && p_dir.contains(QLatin1String("F:")))
        return QStringLiteral("SODBF\\SO");
    return sha_d + QStringLiteral("\\DEXRUN\\vanop\\SODBF\\SO");
}

QString dayListPrefix(const Globals &g)
{
    return dayListPrefix(textOrEmpty(g.sha_d), textOrEmpty(g.p_dir));
}

QStringList dayFileNames(const QString &programFolder, const QString &prefix, const eng::DriveMap &drives)
{
    QString p = prefix;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // "SODBF\SO" is cut at 5: folder "SODBF", name start "SO", filter "SO*.dbf". Without a
    // backslash the program folder itself is searched.
    const qsizetype cut = p.lastIndexOf(QLatin1Char('\\'));
    const QString folder = cut < 0 ? QString() : p.left(cut);
    const QString start = p.mid(cut + 1);
    const QString dir = folder.isEmpty() ? programFolder : eng::tryResolvePath(programFolder, folder, drives);
    if (dir.isEmpty() || !QDir(dir).exists())
        return {};
    // Name filters match without regard to case unless asked otherwise.
    return QDir(dir).entryList({start + QStringLiteral("*.dbf")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                               QDir::Name);
}

QString dayOfFileName(const QString &name)
{
    const QString n = name.trimmed();
    // The length is tested first, so at(2) never reads past the end of a short name.
    if (n.size() < 3 || n.at(2) < u'0' || n.at(2) > u'9')
        return {};
    return QStringLiteral("20") + n.mid(2, 2) + QLatin1Char('/') + n.mid(4, 2) + QLatin1Char('/') + n.mid(6, 2);
}

void fillDayList(eng::Cursor &list, const QStringList &names)
{
    const int field = list.requireField(kFname);
    // The scan below rewrites FNAME, the field the list is ordered by. The order is therefore
    // dropped first and set again only once the rows are final.
    list.clearOrder();
    list.zap();
    for (const QString &name : names) {
        list.appendBlank();
        list.replace(field, name);
    }
    list.scan([field](eng::Cursor &c) {
        const QString day = dayOfFileName(c.value(field).toText());
        if (day.isEmpty())
            c.deleteRecord();
        else
            c.replace(field, day);
    });
    // deleteRecord only marks a row; pack takes the marked rows out of the table.
    list.pack();
    orderDayList(list);
}

void orderDayList(eng::Cursor &list)
{
    const int field = list.requireField(kFname);
    // Year, month and day stand in that order with fixed widths, so sorting the text sorts the
    // days.
    list.setOrder([field](const eng::Record &r) { return r.value(field); }, kFname);
    list.goBottom();
}

int openDayList(Station &s)
{
    eng::WorkAreas &areas = s.areas();
    const int area = areas.nextFree();
    eng::LocalTable &t = areas.useTable(area, s.path(QStringLiteral("DAT\\FNAME")), kFname, true);
    const eng::DriveMap drives = s.settings() ? s.settings()->drives() : eng::DriveMap{};
    try {
        fillDayList(t, dayFileNames(s.folder(), dayListPrefix(s.g()), drives));
    } catch (...) {
        areas.close(area); // no half-built list stays open in an area nobody knows
        throw;
    }
    return area;
}

} // namespace st
