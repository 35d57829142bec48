/*
 * Brings one day's slips from the shipping view into SUPPAN. openDayView defines the view and
 * opens it for the day, importDay filters and reshapes its rows in memory, and writeImport
 * replaces SUPPAN's contents with the result. The small text and load functions hold the rules
 * that differ by plant, and importDay chooses between them by the plant in ImportOptions. The date
 * is not kept in the rows: writeImport takes it from the options.
 */
#include "batchrec/day_import.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "engine/numbers.h"

namespace st::batchrec {

namespace {

QString rtrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Loads are rounded again after each sum or difference, so that binary remainders do not build up
// over a day's slips.
double cents(double v) { return eng::roundHalfAway(v, 2); }

} // namespace

QString importTime(const QString &time)
{
    // The last two characters are taken as they stand, so a time of four blanks becomes "00"
    // followed by two blanks.
    const QString hour = time.left(2).trimmed();
    return QString(2 - qMin<qsizetype>(2, hour.size()), QLatin1Char('0')) + hour.right(2) + time.right(2);
}

QString importSeries(const QString &bcode)
{
    // "1180" gives "1", while "180" gives "0".
    const QString t = bcode.trimmed();
    return t.size() == 4 ? t.left(1) : QStringLiteral("0");
}

QString plant2TruckNumber(const QString &cno) { return eng::STR(double(qint64(eng::VAL(cno))), 4, 0); }

QString mortarCode(int plant, const QString &mBcode, const QString &sx, bool keepCode)
{
    if (keepCode)
        return mBcode;
    // Without the trim, right(3) would pick up padding blanks. "A1234" shrinks to "A234", which
    // becomes "A-234" for plant 1 and, with sx "2", "2-A234" for plant 2.
    const QString c = rtrim(mBcode);
    const QString code = c.left(1) + c.right(3);
    return plant == 2 ? sx + QStringLiteral("-") + code : code.left(1) + QStringLiteral("-") + code.mid(1);
}

double plant2SlipLoad(double lube, double mollube, const QString &bhap)
{
    // The padding lets an empty or one-blank BHAP count as beginning with two blanks.
    const QString head = bhap.left(2).leftJustified(2, QLatin1Char(' '));
    const bool blankHead = head == QLatin1String("  ");
    const double load = cents(lube - mollube);
    // The "00" test looks at the whole LUBE, not at the difference: with a blank head, LUBE 6.00
    // and MOLLUBE 0.50 give 5.51, but LUBE 6.50 and MOLLUBE 0.50 give 6.00.
    return blankHead && eng::STR(lube, 4, 2).endsWith(QLatin1String("00")) ? cents(load + 0.01) : load;
}

DayImport importDay(const eng::Cursor &slips, const ImportOptions &o)
{
    const auto f = [&](const char16_t *name) { return slips.requireField(name); };
    const int fTime = f(u"TIME"), fBcode = f(u"BCODE"), fLube = f(u"LUBE"), fCno = f(u"CNO"), fBhap = f(u"BHAP"),
              fMol = f(u"MOLLUBE"), fMBcode = f(u"M_BCODE"), fMBhap = f(u"M_BHAP"), fScode = f(u"SCODE"),
              fSaho = f(u"SAHO"), fHcode = f(u"HCODE"), fHyun = f(u"HYUN"), fChek = f(u"CHEK"), fBno = f(u"BNO");
    // Plant 1 takes BNO "1" and "3", plant 2 takes "2" and "4"; either way the rows are stored
    // under the importing plant's own number.
    const QString plant = QString::number(o.plant), shared = QString::number(o.plant + 2);
    DayImport d;
    int no = 0;
    for (int r : slips.visibleRows()) {
        const auto text = [&](int field) { return slips.valueAt(r, field).toText(); };
        const auto number = [&](int field) { return slips.valueAt(r, field).toNumber(); };
        const int chek = int(number(fChek));
        const QString bno = text(fBno).trimmed();
        if (chek == 1 || chek == 5 || (bno != plant && bno != shared))
            continue;
        const double lube = number(fLube), mollube = number(fMol);
        ImportRow slip;
        // The number counts rows, not slips: a skipped slip uses none, and a slip numbered 1 with
        // mortar is followed by its mortar row 2 and the next slip 3.
        slip.no = ++no;
        slip.time = importTime(text(fTime));
        slip.msx = importSeries(text(fBcode));
        slip.sno = slip.bcode = text(fBcode);
        slip.lube = o.plant == 2 ? plant2SlipLoad(lube, mollube, text(fBhap)) : cents(lube - mollube);
        slip.cno = o.plant == 2 ? plant2TruckNumber(text(fCno)) : text(fCno);
        slip.bhap = text(fBhap);
        slip.scode = text(fScode);
        slip.saho = text(fSaho);
        slip.hcode = text(fHcode);
        slip.hyun = text(fHyun);
        slip.bno = plant;
        // LUBE includes the mortar share, so a slip of 6.00 with 1.00 mortar makes rows of 5.00
        // and 1.00 but adds 6.00 here, once. The 0.01 that plant 2 may add to a row does not enter
        // the total.
        d.total = cents(d.total + lube);
        d.rows.push_back(slip);
        // The mortar row takes its time and site fields from the slip just built; its MSX, SNO and
        // CNO stay empty.
        if (mollube > 0) {
            ImportRow mortar;
            mortar.no = ++no;
            mortar.time = slip.time;
            // Plant 1's slips keep the carrier in the mortar fields: the
            // mix is left for the dispatcher on the day-slip list.
            if (o.plant == 2) {
                mortar.bcode = mortarCode(o.plant, text(fMBcode), o.sx, o.keepMortarCode);
                mortar.bhap = text(fMBhap);
            }
            mortar.lube = cents(mollube);
            mortar.scode = slip.scode;
            mortar.saho = slip.saho;
            mortar.hcode = slip.hcode;
            mortar.hyun = slip.hyun;
            mortar.bno = plant;
            d.rows.push_back(mortar);
        }
    }
    return d;
}

void writeImport(eng::Cursor &suppan, const DayImport &d, const ImportOptions &o)
{
    // An import replaces the earlier one; nothing is merged, and a day without slips leaves the
    // table empty.
    suppan.zap();
    const auto f = [&](const char16_t *name) { return suppan.requireField(name); };
    const int fNo = f(u"NO"), fDate = f(u"DATE"), fTime = f(u"TIME"), fMsx = f(u"MSX"), fSno = f(u"SNO"),
              fBcode = f(u"BCODE"), fLube = f(u"LUBE"), fCno = f(u"CNO"), fBhap = f(u"BHAP"), fScode = f(u"SCODE"),
              fSaho = f(u"SAHO"), fHcode = f(u"HCODE"), fHyun = f(u"HYUN"), fBno = f(u"BNO");
    for (const ImportRow &r : d.rows) {
        suppan.appendBlank();
        suppan.replace(fNo, eng::Value(r.no));
        suppan.replace(fDate, eng::Value(o.day));
        suppan.replace(fTime, eng::Value(r.time));
        suppan.replace(fMsx, eng::Value(r.msx));
        suppan.replace(fSno, eng::Value(r.sno));
        suppan.replace(fBcode, eng::Value(r.bcode));
        suppan.replace(fLube, eng::Value(r.lube));
        suppan.replace(fCno, eng::Value(r.cno));
        suppan.replace(fBhap, eng::Value(r.bhap));
        suppan.replace(fScode, eng::Value(r.scode));
        suppan.replace(fSaho, eng::Value(r.saho));
        suppan.replace(fHcode, eng::Value(r.hcode));
        suppan.replace(fHyun, eng::Value(r.hyun));
        suppan.replace(fBno, eng::Value(r.bno));
    }
    suppan.goTop();
}

eng::ViewDef dayViewDef(const eng::Container &c)
{
    eng::ViewDef def = c.tableView(QStringLiteral("슈퍼"), QStringLiteral("tavo출하"), QStringLiteral("SONGJANG"),
                                   QStringLiteral("date = ?ddate"));
    def.updatable = false; // defineView gives every column of the table, none updatable
    return def;
}

std::unique_ptr<eng::Cursor> openDayView(Station &st, const QDate &day)
{
    // The definition has to be in the container before openView asks for it by name, and ddate has
    // to be set before the opening, because that is when the parameter in the filter is bound.
    if (eng::DataSources *data = st.data())
        data->container().defineView(dayViewDef(data->container()));
    st.g().ddate = day;
    // Without a server connection this throws, and Err_chk says so.
    return st.openView(QStringLiteral("슈퍼"));
}

} // namespace st::batchrec
