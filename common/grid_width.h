#pragma once
// grid_width: the developer's aid behind Ctrl+P in a grid. It writes the
// grid's column widths as form-code lines to "REPORT1.DOC" in the program
// folder and shows them in a message box.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ui {
class Form;
class Grid;
} // namespace ui

namespace st {

// The file's bytes: per column n, " " + keyword + ".grid" + gr_no +
// ".column" + n + ".width=" + width in four places + " " + CR, each line cut
// to 37 bytes (CP949, never inside a character). keyword is the form's
// object name, the word its code names itself by.
QByteArray gridWidthLines(const QString &keyword, const QString &gr_no, const QList<int> &widths);
// The message: per column, its number in two places, " : ", the width in
// four places and CR.
QString gridWidthMessage(const QList<int> &widths);

// Writes the first col_no widths to programFolder/REPORT1.DOC (emptying an
// earlier file) and shows the message with an OK button. Throws
// ErrMemberNotFound when the grid has fewer columns (before touching the
// file) and ErrFileAccess when the file cannot be written.
void grid_width(int col_no, const QString &gr_no, const QString &keyword, const QList<int> &widths,
                const QString &programFolder);
// The same for the grid "Grid" + gr_no of form k_name.
void grid_width(int col_no, const QString &gr_no, ui::Form *k_name, const QString &programFolder);

// Wires a grid's Ctrl+P to grid_width with col_no columns of grid gr_no on
// form (the grids of the slip and truck screens report 9, the report
// screen's 11).
void connectGridWidth(ui::Grid *grid, int col_no, const QString &gr_no, ui::Form *form, const QString &programFolder);

} // namespace st
