#pragma once
// The print-condition pop-up of a run: an editable table window over ETC
// titled " > 인쇄 조건    [종료=ESC키 ]  < ". What the operator types goes
// into ETC at once; rows can be neither added nor deleted; Esc closes it.
namespace eng {
class Cursor;
}

namespace st::batchrec {

void editPrintConditions(eng::Cursor &etc);

} // namespace st::batchrec
