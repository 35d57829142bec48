/*
 * Opens the files a maintainer edits and steers the console and main window around that work.
 * Tables pass through the structure editor and then a browse window in work area 62, layouts go
 * straight to a browse window on an exclusively opened table, and other files go to the text
 * editor. The console is reached through the form_name reference, so a console that is gone is
 * skipped.
 */
#include "common/maintenance.h"

#include "common/dbf_tool_rules.h"
#include "common/structure_editor.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/fileio.h"
#include "engine/local_table.h"
#include "ui/browse.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/text_editor.h"

#include <QFileInfo>

namespace st {

namespace {

// Area 62 is closed again however the edit ends.
struct AreaCloser {
    Station &s;
    // Runs on a normal return and on an exception alike, so a failed open or browse does not leave
    // the area occupied.
    ~AreaCloser() { s.areas().close(kMaintenanceArea); }
};

// The browse window over a whole record set: every field, the main
// window's client area full.
void browseAll(eng::Cursor &c, const QString &title)
{
    QList<ui::BrowseColumn> cols;
    // Widths become whole characters, with 4 as the floor: a field whose width comes to 2 cells
    // still gets 4.
    for (const eng::FieldDef &f : c.fields())
        cols << ui::BrowseColumn{.field = f.name, .chars = std::max(4, toolColumnWidth(f) / ui::kCellWidth)};
    ui::BrowseWindow w(c, title, cols, ui::CellRect{0, 0, 44, 129});
    w.setEditable(true);
    w.grid()->setDeleteMark(true);
    c.goTop();
    w.browse();
}

} // namespace

void enableConsole(Station &s, bool on)
{
    ui::FormRef<ui::Form> &console = s.g().form_name.ref();
    if (console)
        console->setEnabled(on);
}

void endStation(Station &s)
{
    ui::MainWindow::endEventLoop(0);
    s.g().form_name.ref().releaseForm();
}

void placeMainWindowAfterTool(Station &s)
{
    if (ui::MainWindow *w = s.window()) {
        w->move(0, 0);
        w->resize(1018, 715);
    }
}

bool lookCodeContains(Station &s, const QString &word)
{
    return s.g().look_code.get().contains(word);
}

void editTableFile(Station &s, const QString &path)
{
    const QString file = eng::LocalTable::tablePath(path);
    // Runs before the table is opened in the area, so the browse columns are built from the field
    // list as it stands after the structure edit.
    editTableStructure(file);
    // Then the records, deleted ones shown in this area only.
    AreaCloser closer{s};
    eng::LocalTable &shared = s.areas().useTable(kMaintenanceArea, file, kMaintenanceAlias, false);
    shared.setShowsDeleted(true);
    browseAll(shared, QFileInfo(shared.path()).fileName());
}

void editLayoutFile(Station &s, const QString &path)
{
    Q_UNUSED(s)
    eng::LocalTable layout(eng::LocalTable::tablePath(path), eng::LocalTable::Mode::Exclusive);
    browseAll(layout, QFileInfo(layout.path()).fileName());
    layout.close();
}

void editTextFile(Station &s, const QString &path)
{
    Q_UNUSED(s)
    bool text = true;
    // The decoded text is thrown away; only the flag matters, and it decides between editing and
    // read-only.
    eng::cp949::decode(eng::fileio::readWhole(path), &text);
    ui::TextFileEditor::edit(path, text ? QString() : QStringLiteral("CP949 문자가 아닌 바이트가 있어 읽기 전용으로 엽니다"),
                             nullptr, !text);
}

} // namespace st
