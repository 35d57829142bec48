/*
 * Turns layout records into usable page settings and fonts, and page settings back into a record.
 * Paper, margins and default font live in the layout's report record instead of in separate
 * members, so each query scans the object list and a change to that record takes effect at once.
 * Where several report records exist, the first one counts for both reading and writing.
 */
#include "report/layout.h"

#include <algorithm>

namespace rpt {

const char *objTypeName(ObjType t)
{
    switch (t) {
    case ObjType::Report: return "report";
    case ObjType::Band: return "band";
    case ObjType::Label: return "label";
    case ObjType::Line: return "line";
    case ObjType::Box: return "box";
    case ObjType::Image: return "image";
    case ObjType::Approval: return "approval";
    case ObjType::Field: return "field";
    case ObjType::Chart: return "chart";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "?";
}

const char *bandKindName(BandKind b)
{
    switch (b) {
    case BandKind::Title: return "title";
    case BandKind::PageHeader: return "pageheader";
    case BandKind::GroupHeader: return "groupheader";
    case BandKind::Detail: return "detail";
    case BandKind::GroupFooter: return "groupfooter";
    case BandKind::PageFooter: return "pagefooter";
    case BandKind::Summary: return "summary";
    }
    return "?";
}

// The portrait sides are swapped for landscape: A5 is 148 x 210 mm, A5L is 210 mm wide and 148 mm
// high.
double PageSetup::widthMm() const
{
    const double w = paper == Paper::A4 ? 210 : 148;
    const double h = paper == Paper::A4 ? 297 : 210;
    return landscape ? h : w;
}

double PageSetup::heightMm() const
{
    const double w = paper == Paper::A4 ? 210 : 148;
    const double h = paper == Paper::A4 ? 297 : 210;
    return landscape ? w : h;
}

QString PageSetup::paperText() const
{
    return QLatin1String(paper == Paper::A4 ? "A4" : "A5") + QLatin1String(landscape ? "L" : "");
}

// The outputs are written only on success, so on false the caller's values stand.
bool parsePaper(const QString &text, Paper *paper, bool *landscape)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"A4" || t == u"A4L") {
        *paper = Paper::A4;
    } else if (t == u"A5" || t == u"A5L") {
        *paper = Paper::A5;
    } else {
        return false;
    }
    *landscape = t.endsWith(u'L');
    return true;
}

PageSetup Layout::pageSetup() const
{
    PageSetup p;
    for (const ReportObject &o : objects) {
        if (o.type != ObjType::Report)
            continue;
        Paper paper;
        bool land;
        if (parsePaper(o.picture, &paper, &land)) {
            p.paper = paper;
            p.landscape = land;
        }
        // Margins and style are taken as stored, zero included, while an unreadable paper, a blank
        // face or a size of 0 leaves the default in place.
        p.leftMargin = o.rect.x();
        p.topMargin = o.rect.y();
        if (!o.font.face.trimmed().isEmpty())
            p.font.face = o.font.face.trimmed();
        if (o.font.size > 0)
            p.font.size = o.font.size;
        p.font.style = o.font.style;
        break;
    }
    return p;
}

void Layout::setPageSetup(const PageSetup &p)
{
    ReportObject r;
    r.type = ObjType::Report;
    r.name = QStringLiteral("report");
    r.band = BandKind::Title;
    // Only the margins are read back from this rectangle; the page size in it follows from the
    // paper text.
    r.rect = QRectF(p.leftMargin, p.topMargin, p.widthMm(), p.heightMm());
    r.font = p.font;
    r.picture = p.paperText();
    for (ReportObject &o : objects) {
        if (o.type == ObjType::Report) {
            // The description and name have no place in PageSetup, so they are carried over from
            // the old record before it is overwritten.
            r.expr = o.expr;
            r.name = o.name;
            o = r;
            return;
        }
    }
    objects.prepend(r);
}

// Style is never inherited: an object with no face, size 0 and style 1 under a 10 pt italic report
// font gets that face at 10 pt, bold and not italic.
FontSpec Layout::effectiveFont(const ReportObject &o) const
{
    const PageSetup p = pageSetup();
    FontSpec f = o.font;
    if (f.face.trimmed().isEmpty())
        f.face = p.font.face;
    else
        f.face = f.face.trimmed();
    if (f.size <= 0)
        f.size = p.font.size;
    return f;
}

// Gives the highest level, not the number of bands: a lone group footer of level 3 yields 3.
int Layout::groupCount() const
{
    int n = 0;
    for (const ReportObject &o : objects)
        if (o.band == BandKind::GroupHeader || o.band == BandKind::GroupFooter)
            n = std::max(n, o.group);
    return n;
}

} // namespace rpt
