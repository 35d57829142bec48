/*
 * Turns the callbacks of a run into boxes and an editor window: the two questions give true for
 * Yes alone, so any other way of closing the box counts as no.
 */
#include "batchrec/station_run_host.h"

#include "batchrec/mark.h"
#include "batchrec/print_conditions.h"
#include "ui/messagebox.h"
#include "ui/text_editor.h"

namespace st::batchrec {

void StationRunHost::printConditions(eng::Cursor &etc) { editPrintConditions(etc); }

bool StationRunHost::dateTotal()
{
    return ui::messagebox(QStringLiteral("합계를 인쇄 할까요?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("합계인쇄"))
           == ui::ID::Yes;
}

void StationRunHost::stopped(const Stop &stop) { ui::messagebox(stop.text(), ui::MB::OK, QStringLiteral("확인")); }

// The file at path goes to the text editor together with kComputedMark, so the printout is shown
// under that mark.
void StationRunHost::review(const QString &path) { ui::TextFileEditor::edit(path, kComputedMark); }

bool StationRunHost::print()
{
    return ui::messagebox(QStringLiteral("인쇄하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("인쇄 확인"))
           == ui::ID::Yes;
}

void StationRunHost::notice(const QString &text)
{
    ui::messagebox(text, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
}

} // namespace st::batchrec
