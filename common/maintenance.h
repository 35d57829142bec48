#pragma once
// What the maintenance launcher edit0 and the tools DBF_확인 and FRX_확인
// share: the console's enabled flag through form_name, ending the station,
// the main window's place after a tool, the editors each kind of file opens
// in, and the table tool's work area 62.
#include <QString>

namespace eng {
class LocalTable;
}

namespace st {

class Station;

// The maintenance work area of the table tools, and its alias.
constexpr int kMaintenanceArea = 62;
inline const QString kMaintenanceAlias = QStringLiteral("dbf_FNAME");

// Enables or disables the console form named by form_name (nothing when
// it is gone).
void enableConsole(Station &s, bool on);

// Ends the station as a maintainer asks for a restart: the event loop ends
// without any question, the console form is released, and the entry program
// then shuts down as at a normal exit (the views send their pending changes
// as the tables close).
void endStation(Station &s);

// A closing tool puts the main window at left 0, top 0, 1018 by 715.
void placeMainWindowAfterTool(Station &s);

// LOOK_CODE as the tools read it: "종료", "RE1", "RESTART".
bool lookCodeContains(Station &s, const QString &word);

// The editors of the launcher's "수정후 돌아가기", by the file's kind:
//  - a table: its field list in the structure editor (editTableStructure
//    of common/structure_editor.h), then the table shared in work area 62 in an
//    editable browse window with its deleted rows shown in that area only;
//    area 62 is closed again afterwards;
//  - a report layout: its objects in an editable browse window;
//  - anything else (forms, programs, texts): the text editor, read-only
//    when the file is not CP949 text.
void editTableFile(Station &s, const QString &path);
void editLayoutFile(Station &s, const QString &path);
void editTextFile(Station &s, const QString &path);

} // namespace st
