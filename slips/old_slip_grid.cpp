#include "slips/old_slip_grid.h"

#include "data/globals.h"

#include <QHeaderView>

namespace st {

namespace {

QString number4(const eng::Value &v)
{
    return QString::number(qint64(v.toNumber())).rightJustified(4, u' ');
}

} // namespace

const QList<OldSlipColumn> &oldSlipColumns()
{
    static const QList<OldSlipColumn> columns = {
        {"Column1", "송장No", "CONO", "", 50},          {"Column2", "예정No", "CODE", "99", 46},
        {"Column3", "거래처No", "SCODE", "999999", 1},  {"Column4", "거래처명", "SAHO", "", 130},
        {"Column5", "현장No", "HCODE", "9999", 1},      {"Column6", "현장명", "HYUN", "", 130},
        {"Column7", "배합No", "BCODE", "9-999", 54},    {"Column8", "배합명", "BHAP", "99-999-99XXX", 110},
        {"Column9", "출하량", "LUBE", "99.99", 56},     {"Column10", "출하누계", "NUGE2", "9999.99", 70},
        {"Column14", "대수", "NUGE1", "9999", 44},      {"Column11", "시간", "TIME", "9999", 48},
        {"Column12", "차번", "CNO", "9999", 48},        {"Column13", "기사명", "NAME", "", 64},
        {"Column15", "호기", "BNO", "9", 40},           {"Column22", "구 분", "CHEK_CONT", "", 48},
        {"Column16", "골 재", "GOL", "", 0},            {"Column17", "시 멘 트", "SIMEN", "", 0},
        {"Column18", "몰탈", "MOLTAL", "9", 0},         {"Column19", "몰탈No", "M_BCODE", "9-999", 0},
        {"Column20", "몰탈배합", "M_BHAP", "99-999-99XXX", 0}, {"Column21", "몰탈량", "MOLLUBE", "9.99", 0},
    };
    return columns;
}

eng::Cursor::KeyFn oldSlipSortKey(const eng::Cursor &c, const QString &field, OldSlipManager m)
{
    auto by = [&c](const char *name) -> eng::Cursor::KeyFn {
        const int f = c.requireField(QString::fromLatin1(name));
        return [f](const eng::Record &r) { return r.value(f); };
    };
    static const QStringList first8 = {u"CONO"_qs, u"CODE"_qs, u"SCODE"_qs, u"SAHO"_qs,
                                       u"HCODE"_qs, u"HYUN"_qs, u"BCODE"_qs, u"BHAP"_qs};
    if (m == OldSlipManager::Sujung2)
        return first8.contains(field) ? by(field.toLatin1().constData()) : eng::Cursor::KeyFn{};
    if (field == QLatin1String("SAHO"))
        return by("SCODE");
    if (field == QLatin1String("HYUN"))
        return by("HCODE");
    if (field == QLatin1String("BNO")) {
        const int bno = c.requireField(u"BNO"), cono = c.requireField(u"CONO");
        return [=](const eng::Record &r) { return eng::Value(r.value(bno).toText() + number4(r.value(cono))); };
    }
    static const QStringList own = first8 + QStringList{u"TIME"_qs, u"CNO"_qs, u"NAME"_qs};
    return own.contains(field) ? by(field.toLatin1().constData()) : eng::Cursor::KeyFn{};
}

void bindOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, const QColor &current,
                     const std::function<int()> &sortedColumn)
{
    QList<ui::GridColumn> cols;
    int n = 0;
    for (const OldSlipColumn &c : oldSlipColumns()) {
        const int shown = ++n;
        static const QStringList numbers = {u"CODE"_qs, u"LUBE"_qs, u"NUGE2"_qs, u"NUGE1"_qs, u"MOLLUBE"_qs};
        const QString field = QString::fromLatin1(c.field);
        cols << ui::GridColumn{.name = QString::fromLatin1(c.name),
                               .header = QString::fromUtf8(c.header),
                               .field = field,
                               .width = c.width,
                               .readOnly = false,
                               .picture = numbers.contains(field) ? QString::fromLatin1(c.mask) : QString(),
                               .dynamicBackColor =
                                   [&g, current, sortedColumn, shown](const eng::Record &r) {
                                       if (r.recno() == int(g.now_recno.get()))
                                           return current;
                                       return shown == sortedColumn() ? QColor(255, 255, 0) : QColor(255, 255, 255);
                                   },
                               .headerFont = grid.font(),
                               .tabStop = c.width > 0,
                               .resizable = false,
                               .inputMask = QString::fromLatin1(c.mask)};
    }
    // The code columns are one pixel wide, as the old grid had them.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.setColumns(cols);
    grid.setRecordSource(&slips);
}

bool sortOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, int column, int &sorted, OldSlipManager m)
{
    const QString field = grid.column(column).field;
    const eng::Cursor::KeyFn key = oldSlipSortKey(slips, field, m);
    if (!key)
        return false;
    if (sorted >= 1)
        grid.setHeaderForeColor(sorted, QColor(0, 0, 0));
    sorted = column;
    grid.setHeaderForeColor(column, QColor(255, 0, 0));
    g.old_colm = grid.columnName(column);
    const int keep = slips.eof() ? -1 : slips.currentRow();
    slips.setOrder(key, field);
    if (field == QLatin1String("CONO") && keep >= 0)
        slips.go(keep + 1);
    else
        slips.goTop();
    g.now_recno = double(slips.eof() ? 0 : slips.recno());
    grid.refresh();
    return true;
}

} // namespace st
