/*
 * Turns a grid's column widths into two texts, one for a file and one for the screen. Both ways
 * in, a form with a grid number and the callback wired into a grid, end in the overload that takes
 * a plain list of widths, where the column count is checked, the file written and the message
 * shown, in that order. An error in an earlier step therefore keeps the later ones from happening.
 */
#include "common/grid_width.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QPointer>
#include <QSaveFile>

namespace st {

namespace {
const QString kFileName = QStringLiteral("REPORT1.DOC");
constexpr int kMaxLineBytes = 37;
} // namespace

QByteArray gridWidthLines(const QString &keyword, const QString &gr_no, const QList<int> &widths)
{
    QByteArray out;
    for (int n = 1; n <= widths.size(); ++n) {
        const QString line = QStringLiteral(" %1.grid%2.column%3.width=%4 \r")
                                 .arg(keyword, gr_no, QString::number(n), eng::STR(widths[n - 1], 4));
        // Encoded before cutting because the limit counts bytes, and a Korean syllable takes two
        // in CP949. Keyword "form1", grid "1", column 1 and width 75 give 33 bytes, CR included,
        // and pass uncut.
        out += eng::cp949::cut(eng::cp949::encode(line), kMaxLineBytes);
    }
    return out;
}

QString gridWidthMessage(const QList<int> &widths)
{
    QString text;
    for (int n = 1; n <= widths.size(); ++n)
        text += eng::STR(n, 2) + QStringLiteral(" : ") + eng::STR(widths[n - 1], 4) + QLatin1Char('\r');
    return text;
}

void grid_width(int col_no, const QString &gr_no, const QString &keyword, const QList<int> &widths,
                const QString &programFolder)
{
    // The message names the first column that is missing: 9 asked of a grid with 7 reports
    // column8.
    if (col_no > widths.size())
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1.grid%2.column%3 이(가) 없습니다.").arg(keyword, gr_no).arg(widths.size() + 1),
                               QStringLiteral("grid_width"));
    // A negative length would make mid return the whole list, so it is raised to 0; the file and
    // the message are then empty.
    const QList<int> used = widths.mid(0, std::max(col_no, 0));
    const QString path = QDir(programFolder).filePath(kFileName);
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves an earlier REPORT1.DOC as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(gridWidthLines(keyword, gr_no, used)) < 0 || !f.commit())
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다: %2").arg(path, f.errorString()),
                               QStringLiteral("grid_width ") + kFileName);
    ui::messagebox(gridWidthMessage(used), 0);
}

void grid_width(int col_no, const QString &gr_no, ui::Form *k_name, const QString &programFolder)
{
    if (!k_name)
        throw eng::EngineError(eng::ErrReleasedObject, QStringLiteral("폼이 닫혔거나 지정되지 않았습니다."),
                               QStringLiteral("grid_width"));
    // Form code writes the grid's name in any case (Grid1, grid1, GRID1).
    const QString name = QStringLiteral("grid") + gr_no;
    ui::Grid *grid = nullptr;
    for (ui::Grid *g : k_name->findChildren<ui::Grid *>())
        if (g->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            grid = g;
            break;
        }
    if (!grid)
        grid = k_name->control<ui::Grid>(QStringLiteral("Grid") + gr_no); // throws: no such grid
    grid_width(col_no, gr_no, k_name->objectName(), grid->columnWidths(), programFolder);
}

void connectGridWidth(ui::Grid *grid, int col_no, const QString &gr_no, ui::Form *form, const QString &programFolder)
{
    QPointer<ui::Form> weak(form);
    // The strings are captured by value, because this runs long after the caller's arguments are
    // gone. The form is held weakly: if it is destroyed first, the request ends in an error
    // instead of a dangling pointer. The widths come from the grid at the time of the request.
    grid->columnWidthsRequested = [=](const QList<int> &widths) {
        if (!weak)
            throw eng::EngineError(eng::ErrReleasedObject, QStringLiteral("폼이 닫혔거나 지정되지 않았습니다."),
                                   QStringLiteral("grid_width"));
        grid_width(col_no, gr_no, weak->objectName(), widths, programFolder);
    };
}

} // namespace st
