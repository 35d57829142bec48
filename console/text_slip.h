#pragma once
// The text slip (print_data): a 47-line page for the pre-printed slip form
// on a dot-matrix printer, made from a slip print buffer's record and the
// settings record HOCHING, written whole to REPORT.txt in the program folder
// (replacing the old one) and the same bytes raw to LPT1 (the setting
// lpt1: a device, a raw queue or a file; never through a shell).
//
// Lines end with LF alone; every line that holds anything begins with
// double width off (ESC W 0); W(x) is ESC W 1, x, ESC W 0. Texts are cut to
// their byte widths without splitting a double-byte character (a blank takes
// the place of a half).
//
// The marks "XXXXXX" and "비매품" print when the strength (bytes 4-6 of
// the mix text) is below 180 or the slump (bytes 8-9) is 10: the rule the
// old slip's examples follow (180 none, 150 both, a mix name both).
#include <QByteArray>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

class Station;

inline constexpr int kTextSlipLines = 47;

// The number read from a text as the slip reads strength and slump: its
// leading digits after leading blanks; 0 when it does not begin with one.
double leadingNumber(const QByteArray &bytes);
// Whether a mix text gets the marks.
bool textSlipMarks(const QByteArray &bhap);

// The page of the current record of buffer (SONG_PRT, SONG2_PRT or
// SONG3_PRT) with the material texts and shipper of hoching's first record.
QByteArray textSlipPage(const eng::Cursor &buffer, const eng::Cursor &hoching);

// print_data(which): "" SONG_PRT, "2" SONG2_PRT, "3" SONG3_PRT. Writes
// REPORT.txt and sends it to LPT1; errors (a port that takes nothing) are
// thrown as EngineError naming it, REPORT.txt stays written.
void print_data(Station &s, const QString &which);

} // namespace st
