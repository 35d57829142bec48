/*
 * Defines the columns of a layout table and converts between its records and layout objects, one
 * record per object in stored order. Writing goes through the cursor's current record, while
 * reading takes rows by index and leaves the cursor where it is. OBJTYPE and EXPR are required;
 * other columns may be absent, in which case writing skips them and reading takes zero or empty
 * text.
 */
#include "report/layout_table.h"

#include "engine/error.h"

namespace rpt {

using eng::EngineError;
using eng::Value;

// The widths bound what can be stored: N(7,2) takes positions up to 9999.99 mm, FONTSIZE up to
// 99.9 pt and PEN up to 9.99 mm.
eng::FieldList layoutTableFields()
{
    return {
        {QStringLiteral("OBJTYPE"), 'N', 2, 0},
        {QStringLiteral("NAME"), 'C', 20, 0},
        {QStringLiteral("BAND"), 'N', 1, 0},
        {QStringLiteral("GRPNO"), 'N', 1, 0},
        {QStringLiteral("HPOS"), 'N', 7, 2},
        {QStringLiteral("VPOS"), 'N', 7, 2},
        {QStringLiteral("WIDTH"), 'N', 7, 2},
        {QStringLiteral("HEIGHT"), 'N', 7, 2},
        {QStringLiteral("EXPR"), 'M', 10, 0},
        {QStringLiteral("FONTFACE"), 'C', 32, 0},
        {QStringLiteral("FONTSIZE"), 'N', 4, 1},
        {QStringLiteral("FONTSTYLE"), 'N', 1, 0},
        {QStringLiteral("ALIGN"), 'N', 1, 0},
        {QStringLiteral("PICTURE"), 'C', 30, 0},
        {QStringLiteral("BYTES"), 'N', 3, 0},
        {QStringLiteral("TOTAL"), 'N', 1, 0},
        {QStringLiteral("RESET"), 'N', 1, 0},
        {QStringLiteral("PEN"), 'N', 4, 2},
    };
}

// Adds to what the table already holds, so replacing a layout calls for a new, empty table, as
// saveLayoutFile creates.
void writeLayoutRecords(const Layout &layout, eng::Cursor &table)
{
    const int cType = table.requireField(u"OBJTYPE");
    const int cExpr = table.requireField(u"EXPR");
    auto set = [&](QStringView col, const Value &v) {
        const int f = table.fieldIndex(col);
        if (f >= 0)
            table.replace(f, v);
    };
    for (const ReportObject &o : layout.objects) {
        // The replacements that follow go into this new record, so it has to be appended first.
        table.appendBlank();
        table.replace(cType, Value(int(o.type)));
        table.replace(cExpr, Value(o.expr));
        set(u"NAME", Value(o.name));
        set(u"BAND", Value(int(o.band)));
        set(u"GRPNO", Value(o.group));
        set(u"HPOS", Value(o.rect.x()));
        set(u"VPOS", Value(o.rect.y()));
        set(u"WIDTH", Value(o.rect.width()));
        set(u"HEIGHT", Value(o.rect.height()));
        set(u"FONTFACE", Value(o.font.face));
        set(u"FONTSIZE", Value(o.font.size));
        set(u"FONTSTYLE", Value(o.font.style));
        set(u"ALIGN", Value(int(o.align)));
        set(u"PICTURE", Value(o.picture));
        set(u"BYTES", Value(o.bytes));
        set(u"TOTAL", Value(int(o.total)));
        set(u"RESET", Value(o.reset));
        set(u"PEN", Value(o.pen));
    }
}

Layout readLayoutRecords(const eng::Cursor &table, const QString &name)
{
    Layout layout;
    layout.name = name;
    const int cType = table.requireField(u"OBJTYPE");
    const int cExpr = table.requireField(u"EXPR");
    const eng::FieldList &fields = table.fields();
    auto col = [&](const char16_t *n) { return eng::findField(fields, QStringView(n)); };
    const int cName = col(u"NAME"), cBand = col(u"BAND"), cGroup = col(u"GRPNO"), cH = col(u"HPOS"), cV = col(u"VPOS"),
              cW = col(u"WIDTH"), cHt = col(u"HEIGHT"), cFace = col(u"FONTFACE"), cSize = col(u"FONTSIZE"),
              cStyle = col(u"FONTSTYLE"), cAlign = col(u"ALIGN"), cPic = col(u"PICTURE"), cBytes = col(u"BYTES"),
              cTotal = col(u"TOTAL"), cReset = col(u"RESET"), cPen = col(u"PEN");
    for (int row = 0; row < table.recordCount(); ++row) {
        // Deleted records are passed over but still counted, so the record number in an error
        // message is the one seen when browsing the table.
        if (table.rowDeleted(row))
            continue;
        const QVector<Value> &v = table.rowValues(row);
        // An absent column reads as 0, which need not match the default in ReportObject: without
        // BAND, an object lands in the title band, not in detail.
        auto num = [&](int c) { return c >= 0 ? v[c].toNumber() : 0.0; };
        auto text = [&](int c) { return c >= 0 ? v[c].toText() : QString(); };
        auto fail = [&](const QString &why) {
            return EngineError(eng::ErrReport, QStringLiteral("레이아웃 %1, 레코드 %2: %3").arg(name).arg(row + 1).arg(why),
                               QStringLiteral("USE %1").arg(table.name()));
        };
        ReportObject o;
        const int type = int(num(cType));
        // Checked before the cast, so that no ObjType without an enumerator gets into the layout.
        // Type and band numbers out of range stop the load, whereas an unknown ALIGN or TOTAL
        // falls back to left or none.
        if (type < int(ObjType::Report) || type > int(ObjType::Chart))
            throw fail(QStringLiteral("알 수 없는 객체 종류 OBJTYPE %1").arg(type));
        o.type = ObjType(type);
        const int band = int(num(cBand));
        if (band < int(BandKind::Title) || band > int(BandKind::Summary))
            throw fail(QStringLiteral("알 수 없는 밴드 BAND %1").arg(band));
        o.band = BandKind(band);
        o.group = int(num(cGroup));
        o.name = text(cName).trimmed();
        o.rect = QRectF(num(cH), num(cV), num(cW), num(cHt));
        // Not trimmed, unlike the fixed-width text columns, whose values are padded with blanks:
        // blanks around a label's text are part of it.
        o.expr = v[cExpr].toText();
        o.font.face = text(cFace).trimmed();
        o.font.size = num(cSize);
        o.font.style = int(num(cStyle));
        const int align = int(num(cAlign));
        o.align = align == 1 ? Align::Right : align == 2 ? Align::Center : Align::Left;
        o.picture = text(cPic).trimmed();
        o.bytes = int(num(cBytes));
        const int total = int(num(cTotal));
        o.total = total == 1 ? TotalType::Count : total == 2 ? TotalType::Sum : TotalType::None;
        o.reset = int(num(cReset));
        o.pen = num(cPen);
        layout.objects << o;
    }
    return layout;
}

} // namespace rpt
