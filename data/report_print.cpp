/*
 * Decides where a printed layout goes and runs the report there. printLayout asks printTarget for
 * a destination and hands it on to printLayoutTo, which builds a request from the station's
 * folder, globals and work areas and passes it to rpt::runReport with the rows. A caller that has
 * its own target enters at printLayoutTo and skips the choice. Nothing is kept between calls:
 * printer and PDF folder are read from the settings when a target is chosen.
 */
#include "data/report_print.h"

#include "data/station.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/settings.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace st {

namespace {

// The layout's own name: "print\ger_SONG.frx" is "ger_SONG".
QString layoutBaseName(const QString &layout)
{
    QString name = layout;
    // With one kind of separator left, section(-1) yields the part after the last slash, or the
    // whole name when there is none.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".frx"), Qt::CaseInsensitive))
        name.chop(4);
    return name.trimmed();
}

} // namespace

PrintTarget printTarget(const Station &s, const QString &layout, bool preview)
{
    PrintTarget t;
    if (preview) {
        t.destination = rpt::Destination::Preview;
        t.printer = s.settings() ? s.settings()->printer() : QString();
        return t;
    }
    // Trimming makes a setting of blanks count as no printer, so the output falls through to the
    // PDF branch.
    const QString printer = s.settings() ? s.settings()->printer().trimmed() : QString();
    if (!printer.isEmpty()) {
        t.destination = rpt::Destination::Printer;
        t.printer = printer;
        return t;
    }
    t.destination = rpt::Destination::Pdf;
    const QString folderSetting = s.settings() ? s.settings()->pdfFolder() : QStringLiteral("pdf");
    const QString folder = s.settings() ? s.settings()->absolute(folderSetting.isEmpty() ? QStringLiteral("pdf") : folderSetting)
                                        : QDir(s.folder()).filePath(QStringLiteral("pdf"));
    if (!QDir().mkpath(folder))
        throw eng::EngineError(eng::ErrFileAccess,
                               QStringLiteral("PDF 폴더 %1 을(를) 만들 수 없습니다").arg(QDir::toNativeSeparators(folder)),
                               QStringLiteral("REPORT FORM %1 TO FILE").arg(layout));
    const QString stem = QStringLiteral("%1-%2").arg(layoutBaseName(layout),
                                                     eng::Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    t.pdfPath = path;
    return t;
}

eng::BasicContext stationContext(Station &s)
{
    return eng::BasicContext(&s.areas(), [&s](const QString &name) -> std::optional<eng::Value> {
        const GlobalBase *g = s.g().find(name);
        if (!g)
            return std::nullopt;
        return g->toValue();
    });
}

PrintTarget printLayout(Station &s, const QString &layout, const eng::Cursor &rows, bool preview, rpt::RowSource source)
{
    return printLayoutTo(s, layout, rows, printTarget(s, layout, preview), source);
}

PrintTarget printLayoutTo(Station &s, const QString &layout, const eng::Cursor &rows, const PrintTarget &target,
                          rpt::RowSource source)
{
    // The request keeps a pointer to this local, so it has to stay alive until runReport returns;
    // the context in turn refers to the station's work areas and globals.
    const eng::BasicContext context = stationContext(s);
    rpt::ReportRequest r;
    r.programDir = s.folder();
    r.layout = layout;
    r.rows = source;
    r.station = &context;
    r.destination = target.destination;
    r.printer = target.printer;
    r.pdfPath = target.pdfPath;
    // An open modal dialog comes before the main window as parent, because it is the one taking
    // input.
    r.parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : ui::MainWindow::instance();
    rpt::runReport(r, rows);
    return target;
}

} // namespace st
