/*
 * Describes the columns of the past-day grids and turns them into the packed lists that make up a
 * GridLayoutLists. Each public function writes its columns as a table of Col rows and passes it to
 * pack with the two colours, which hold for the whole grid. The lists are built anew on every
 * call, so a caller may change its copy freely.
 */
#include "status/past_day_layouts.h"

#include <QStringList>

namespace st {

namespace {
// The values are written into the layout as digits, so they must not be renumbered.
enum Align { L = 0, R = 1 };

// One grid column. position goes into the field list and says which field is shown, not where the
// column stands; that follows from the order of the rows, and slipListLayout starts with position
// 13. An empty mask leaves the column without one.
struct Col {
    int position;
    const char16_t *caption;
    int width;
    int align;
    const char *mask;
    int headerFont;
    int cellFont;
};

// Every column adds one entry to each of the nine lists in the same pass, so entry n means the
// same column in all of them. An entry left out of one list would shift the columns after it.
GridLayoutLists pack(const QList<Col> &cols, const char *headerColor, const char *backColor)
{
    QStringList align, fields, masks, widths, hfonts, cfonts, hcolors, bcolors, captions;
    for (const Col &c : cols) {
        align << QString::number(c.align);
        // Padded with a zero to two digits: position 3 becomes "03" and 18 stays "18".
        fields << QStringLiteral("%1").arg(c.position, 2, 10, QLatin1Char('0'));
        masks << QString::fromLatin1(c.mask);
        widths << QString::number(c.width);
        hfonts << QString::number(c.headerFont);
        cfonts << QString::number(c.cellFont);
        hcolors << QString::fromLatin1(headerColor);
        bcolors << QString::fromLatin1(backColor);
        captions << QString::fromUtf16(c.caption);
    }
    // Filled by position, so this order has to stay that of the members of GridLayoutLists. Header
    // and cell fonts are packed alike, as are the two colours, and a swapped pair would be easy to
    // miss.
    return {packSlots(align, slot::kAlign),     packSlots(fields, slot::kField),   packSlots(masks, slot::kMask),
            packSlots(widths, slot::kWidth),    packSlots(hfonts, slot::kFont),    packSlots(cfonts, slot::kFont),
            packSlots(hcolors, slot::kColor),   packSlots(bcolors, slot::kColor),  packSlots(captions, slot::kCaption)};
}

constexpr const char *kBlue = "000,000,255";
constexpr const char *kPaleYellow = "255,255,196";
} // namespace

// The widths add up to 948 pixels, or 966 for company 0, where the status column takes 18 more.
GridLayoutLists scheduleGridLayout(double company)
{
    return pack({{1, u"No", 27, R, "99", 12, 12},
                 {3, u"거래처", 100, L, "", 12, 12},
                 {5, u"현장명", 180, L, "", 12, 12},
                 {18, u"골", 20, L, "", 12, 12},
                 {20, u"시", 20, L, "", 12, 12},
                 {6, u"SNo", 50, R, "9-999", 12, 12},
                 {7, u"규격명", 103, L, "99-9X9-99", 12, 12},
                 {9, u"예정량", 70, R, "9999.99", 12, 12},
                 {10, u"출하량", 70, R, "9999.99", 12, 12},
                 {11, u"잔량", 70, R, "9999.99", 12, 12},
                 {12, u"차수", 33, R, "9999", 12, 12},
                 {23, u"막차", 42, R, "9999", 12, 12},
                 {28, u"간격", 33, R, "999", 12, 12},
                 {30, u"차량현황", company == 0 ? 128 : 110, L, "", 12, 12},
                 {26, u"송", 20, R, "9", 12, 12}},
                kBlue, kBlue);
}

// The positions belong to this grid's own table: the shipped quantity is 14 here but 10 in
// scheduleGridLayout, so rows cannot be copied from one layout to the other.
GridLayoutLists slipListLayout()
{
    return pack({{13, u"No", 38, R, "999", 10, 10},
                 {1, u"예정", 25, R, "99", 9, 10},
                 {3, u"거래처", 73, L, "", 10, 10},
                 {5, u"현장명", 110, L, "", 10, 10},
                 {6, u"SNo", 41, L, "9-999", 10, 10},
                 {7, u"규격명", 91, L, "99-9X9-99", 10, 10},
                 {14, u"출하량", 48, R, "9999.99", 10, 10},
                 {16, u"출하누계", 56, R, "9999.99", 9, 10},
                 {9, u"시간", 34, L, "9999", 10, 10},
                 {11, u"차번", 34, L, "", 10, 10},
                 {12, u"기사명", 51, L, "", 10, 10},
                 {18, u"대수", 34, R, "999", 10, 10},
                 {23, u"호", 17, R, "9", 10, 10},
                 {25, u"골", 17, L, "", 10, 10},
                 {26, u"시", 17, L, "", 10, 10},
                 {21, u"몰", 17, L, "", 10, 10},
                 {28, u"몰탈No", 42, R, "9-999", 9, 10},
                 {29, u"몰탈배합", 67, L, "99-9X9-99", 10, 10},
                 {22, u"몰탈량", 40, R, "9999.99", 9, 10},
                 {30, u"구분", 34, L, "", 10, 10}},
                kBlue, kPaleYellow);
}

// Six of the slip list's columns under the same positions and masks, with truck and driver moved
// ahead of quantity and time. If a position changes in slipListLayout, it has to change here and
// in truckDayLayout too.
GridLayoutLists truckModeLayout()
{
    return pack({{13, u"No", 40, R, "999", 12, 12},
                 {11, u"차번", 40, L, "", 12, 12},
                 {12, u"기사명", 78, L, "", 12, 12},
                 {14, u"출하량", 51, R, "9999.99", 12, 12},
                 {9, u"시간", 40, L, "9999", 12, 12},
                 {30, u"구분", 40, L, "", 12, 12}},
                kBlue, kPaleYellow);
}

// Nine of the slip list's columns, again with its positions; truck code and driver (11 and 12) are
// left out, and customer and site get wider columns instead.
GridLayoutLists truckDayLayout()
{
    return pack({{1, u"예정", 30, R, "99", 10, 10},
                 {3, u"거래처", 139, L, "", 9, 10},
                 {5, u"현장명", 172, L, "", 10, 10},
                 {6, u"SNo", 43, L, "9-999", 10, 10},
                 {7, u"규격명", 86, L, "99-9X9-99", 10, 10},
                 {14, u"출하량", 52, R, "9999.99", 10, 10},
                 {9, u"시간", 37, L, "9999", 10, 10},
                 {23, u"호", 25, R, "9", 9, 10},
                 {30, u"구분", 34, L, "", 10, 10}},
                kBlue, kPaleYellow);
}

} // namespace st
