/*
 * Converts layouts between the JSON definition and the in-memory object list. The report record
 * has no entry among the JSON objects: its paper, margins, font and description sit at the root,
 * and reading rebuilds it as the first object. Writing leaves out most empty or zero values,
 * because reading fills in the same defaults for missing keys. Type and band names are translated
 * by their position in two lists that have to follow the enum numbering.
 */
#include "report/layout_json.h"

#include "engine/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rpt {

using eng::EngineError;

namespace {

// The index is the ObjType number, so the empty first entry stands for the unused 0: "field" is at
// 8, as is ObjType::Field. A new type must be added at its own number.
const QStringList kTypes = {QString(), QStringLiteral("report"), QStringLiteral("band"), QStringLiteral("label"),
                            QStringLiteral("line"), QStringLiteral("box"), QStringLiteral("image"),
                            QStringLiteral("approval"), QStringLiteral("field"), QStringLiteral("chart")};
// Here the index is the BandKind number, starting at 0 for the title.
const QStringList kBands = {QStringLiteral("title"), QStringLiteral("pageheader"), QStringLiteral("groupheader"),
                            QStringLiteral("detail"), QStringLiteral("groupfooter"), QStringLiteral("pagefooter"),
                            QStringLiteral("summary")};

// A missing font object arrives as an empty one and gives no face and size 0, which
// Layout::effectiveFont later replaces with the report's font. Style words are looked for anywhere
// in the text, so "bold italic" gives 1 | 2 = 3.
FontSpec fontFrom(const QJsonObject &f)
{
    FontSpec s;
    s.face = f.value(u"face").toString();
    s.size = f.value(u"size").toDouble();
    const QString st = f.value(u"style").toString();
    if (st.contains(u"bold"))
        s.style |= FontBold;
    if (st.contains(u"italic"))
        s.style |= FontItalic;
    if (st.contains(u"underline"))
        s.style |= FontUnderline;
    return s;
}

// Empty parts are left out, so a font that only inherits becomes an empty object. A style of 5 is
// written as "bold underline".
QJsonObject fontTo(const FontSpec &f)
{
    QJsonObject o;
    if (!f.face.isEmpty())
        o[u"face"] = f.face;
    if (f.size > 0)
        o[u"size"] = f.size;
    QStringList st;
    if (f.style & FontBold)
        st << QStringLiteral("bold");
    if (f.style & FontItalic)
        st << QStringLiteral("italic");
    if (f.style & FontUnderline)
        st << QStringLiteral("underline");
    if (!st.isEmpty())
        o[u"style"] = st.join(u' ');
    return o;
}

} // namespace

Layout layoutFromJson(const QByteArray &json, const QString &name)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (doc.isNull() || !doc.isObject())
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 정의 %1 을(를) 읽을 수 없습니다: %2").arg(name, err.errorString()));
    const QJsonObject root = doc.object();
    Layout layout;
    layout.name = name;
    PageSetup setup;
    // Without a "paper" key the default A4 portrait stays; a key that cannot be read is an error.
    if (root.contains(u"paper") && !parsePaper(root.value(u"paper").toString(), &setup.paper, &setup.landscape))
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 정의 %1: 용지 %2 을(를) 모릅니다").arg(name, root.value(u"paper").toString()));
    const QJsonArray margins = root.value(u"margins").toArray();
    // Anything but exactly two margins leaves both defaults.
    if (margins.size() == 2) {
        setup.leftMargin = margins[0].toDouble();
        setup.topMargin = margins[1].toDouble();
    }
    if (root.contains(u"font")) {
        const FontSpec f = fontFrom(root.value(u"font").toObject());
        if (!f.face.isEmpty())
            setup.font.face = f.face;
        if (f.size > 0)
            setup.font.size = f.size;
        setup.font.style = f.style;
    }
    // Has to run while the object list is still empty: the record is then added at the front,
    // where the description below expects it.
    layout.setPageSetup(setup);
    if (root.contains(u"description"))
        layout.objects.front().expr = root.value(u"description").toString();

    const QJsonArray objs = root.value(u"objects").toArray();
    for (int i = 0; i < objs.size(); ++i) {
        const QJsonObject j = objs[i].toObject();
        // Builds the error without throwing it; the number in it counts objects from 1.
        auto fail = [&](const QString &why) {
            return EngineError(eng::ErrReport, QStringLiteral("레이아웃 정의 %1, 객체 %2: %3").arg(name).arg(i + 1).arg(why));
        };
        ReportObject o;
        const int type = int(kTypes.indexOf(j.value(u"type").toString()));
        // One test covers three cases: an unknown name gives -1, a missing one matches the empty
        // entry 0, and "report" gives 1, which is refused because its settings belong at the root.
        if (type <= int(ObjType::Report))
            throw fail(QStringLiteral("알 수 없는 종류 %1").arg(j.value(u"type").toString()));
        o.type = ObjType(type);
        // A missing band means detail, the same default as in ReportObject.
        const int band = int(kBands.indexOf(j.value(u"band").toString(QStringLiteral("detail"))));
        if (band < 0)
            throw fail(QStringLiteral("알 수 없는 밴드 %1").arg(j.value(u"band").toString()));
        o.band = BandKind(band);
        o.group = j.value(u"group").toInt();
        o.name = j.value(u"name").toString();
        const QJsonArray r = j.value(u"rect").toArray();
        if (r.size() == 4)
            o.rect = QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
        // A band keeps only its height. Without a "height" key the fourth number of "rect" is
        // used, so [0, 0, 190, 6] also makes a band 6 mm high.
        if (o.type == ObjType::Band)
            o.rect = QRectF(0, 0, 0, j.value(u"height").toDouble(o.rect.height()));
        o.expr = j.value(u"expr").toString();
        o.font = fontFrom(j.value(u"font").toObject());
        const QString align = j.value(u"align").toString();
        o.align = align == u"right" ? Align::Right : align == u"center" ? Align::Center : Align::Left;
        o.picture = j.value(u"picture").toString();
        o.bytes = j.value(u"bytes").toInt();
        const QString total = j.value(u"total").toString();
        o.total = total == u"count" ? TotalType::Count : total == u"sum" ? TotalType::Sum : TotalType::None;
        // "group2" is cut after its five letters and gives 2. A suffix that is not a number gives
        // 0, which is the reset at the end of the report.
        const QString reset = j.value(u"reset").toString(QStringLiteral("report"));
        if (reset == u"page")
            o.reset = kResetPage;
        else if (reset.startsWith(u"group"))
            o.reset = reset.mid(5).toInt();
        else
            o.reset = kResetReport;
        o.pen = j.value(u"pen").toDouble();
        layout.objects << o;
    }
    return layout;
}

QByteArray layoutToJson(const Layout &layout)
{
    QJsonObject root;
    // These are the resolved settings, so a layout without a report record is written with the
    // defaults spelled out.
    const PageSetup s = layout.pageSetup();
    root[u"paper"] = s.paperText();
    root[u"margins"] = QJsonArray{s.leftMargin, s.topMargin};
    root[u"font"] = fontTo(s.font);
    QJsonArray objs;
    for (const ReportObject &o : layout.objects) {
        if (o.type == ObjType::Report) {
            if (!o.expr.isEmpty())
                root[u"description"] = o.expr;
            continue;
        }
        QJsonObject j;
        j[u"type"] = kTypes.value(int(o.type));
        j[u"band"] = kBands.value(int(o.band));
        if (o.group)
            j[u"group"] = o.group;
        if (!o.name.isEmpty())
            j[u"name"] = o.name;
        if (o.type == ObjType::Band)
            j[u"height"] = o.rect.height();
        else
            j[u"rect"] = QJsonArray{o.rect.x(), o.rect.y(), o.rect.width(), o.rect.height()};
        if (!o.expr.isEmpty())
            j[u"expr"] = o.expr;
        const QJsonObject f = fontTo(o.font);
        if (!f.isEmpty())
            j[u"font"] = f;
        if (o.align != Align::Left)
            j[u"align"] = o.align == Align::Right ? QStringLiteral("right") : QStringLiteral("center");
        if (!o.picture.isEmpty())
            j[u"picture"] = o.picture;
        if (o.bytes)
            j[u"bytes"] = o.bytes;
        if (o.total != TotalType::None) {
            j[u"total"] = o.total == TotalType::Count ? QStringLiteral("count") : QStringLiteral("sum");
            // The reset is written only together with a total; an object without one reads back
            // with the report reset.
            j[u"reset"] = o.reset == kResetPage ? QStringLiteral("page")
                          : o.reset == kResetReport ? QStringLiteral("report")
                                                    : QStringLiteral("group%1").arg(o.reset);
        }
        if (o.pen > 0)
            j[u"pen"] = o.pen;
        objs.append(j);
    }
    root[u"objects"] = objs;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace rpt
