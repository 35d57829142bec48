#pragma once
// The mix text TYPE: 85 bytes of CP949 text made of the mix's parts, bytes
// 1-20 D14_NAME, 21-25 MISIZE, 26-55 MIMATE, 56-85 HONHWA. Each part is
// fitted into its bytes: a Korean character that does not fit is dropped
// whole and the part blank-padded, so the text is always whole CP949. It
// travels as BHAP into schedules, queue rows, plant frames and slips.
#include <QByteArray>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

constexpr int kMixTextBytes = 85;
constexpr int kMixResultBytes = 91;

QByteArray mixTextBytes(const QString &name, const QString &size, const QString &mate, const QString &filler);
QString mixText(const QString &name, const QString &size, const QString &mate, const QString &filler);
// The text of the mix row the cursor stands on.
QString mixText(const eng::Cursor &mix);

// The mix picker's result: the code fitted into 5 bytes, a blank and the
// text (91 bytes); 91 blanks when no mix was found.
QString mixResult(const QString &code, const QString &text);
QString blankMixResult();

} // namespace st
