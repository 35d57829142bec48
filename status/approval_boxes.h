#pragma once
// gul: the approval boxes of a report layout, from its row in TDBF\SEO
// (alias CHUL_SEO) into the station variables the layouts print: 결재칸수
// and, for n boxes, the caption of box i in 결재 + n + (n - i + 1).
#include <QString>
#include <QStringList>

namespace eng {
class Cursor;
}

namespace st {

struct Globals;

// The captions of a row that gul adds: three boxes.
QStringList defaultApprovalCaptions();

// The row of layout in seo: the first whose trimmed seo equals the trimmed
// name exactly, else the first that equals it without regard to case
// ("GER_SONG" finds "ger_SONG"). Without one a row is appended with seo =
// layout, three boxes and the default captions. The row is left current.
void findApprovalRow(eng::Cursor &seo, const QString &layout);

// The box count of the current row, as gul uses it: no1 kept to 0 .. 7.
int approvalCount(const eng::Cursor &seo);

// gul for layout: finds (or adds) its row and sets 결재칸수 and the
// variables of that count from man1 ...; the variables of other counts keep
// their values.
void gul(Globals &g, eng::Cursor &seo, const QString &layout);

} // namespace st
