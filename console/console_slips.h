#pragma once
// The console's part of the slip issue, wired by the console form in one
// call each: the queue list List1 opens print1 on its chosen row by a
// double-click or, its keyboard twin, Enter; at the console's start an issue
// that a crash cut short is finished from its journal, its outcome in Text33
// (plant 2's in the message line Text27).
namespace ui {
class ListBox;
}

namespace st {

class Station;
class MainForm;

void wireQueueListPrint(Station &s, ui::ListBox *list1);
void finishInterruptedIssue(Station &s, MainForm &console);

} // namespace st
