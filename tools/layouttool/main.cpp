// layouttool: the maintainers' command for report layouts.
//
//   layouttool render LAYOUT TABLE.dbf OUT.pdf [--first] [--var NAME=VALUE]... [--text NAME=VALUE]...
//                     [--date NAME=yyyy.mm.dd]... [--root DIR]
//   layouttool list LAYOUT [--root DIR]
//   layouttool build DEFINITION.json OUT.frx
//
// LAYOUT is a layout name below the program folder's print folder ("SONG100",
// resolved as print\SONG100.frx without regard to case) or a path to a .frx
// file. The program folder is --root, else the working directory. --var gives
// a global: a VALUE that reads as a number is a number, anything else text;
// --text always gives text, --date a date. --first prints only the first record (a
// one-record print buffer). Errors go to stderr with exit code 1.
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "report/layout_file.h"
#include "report/layout_json.h"
#include "report/output.h"
#include "report/renderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace rpt;

namespace {

// One buffered stream serves the whole run. It is built at the first call, and its text is flushed
// at the latest when the static is destroyed at normal exit.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "usage:\n"
             "  layouttool render LAYOUT TABLE.dbf OUT.pdf [--first] [--var NAME=VALUE]... [--text NAME=VALUE]...\n"
             "                    [--date NAME=yyyy.mm.dd]... [--root DIR]\n"
             "  layouttool list LAYOUT [--root DIR]\n"
             "  layouttool build DEFINITION.json OUT.frx\n";
    return 2;
}

// The command line after parse(). The command itself counts as positional[0], so the files start
// at positional[1] and the size tests below are one higher than the number of files.
struct Args {
    QStringList positional;
    QString root;
    bool first = false;
    Variables vars;
};

// Sorts the words into options and positionals, which may stand in mixed order. False means a
// malformed line; *a may then be partly filled, and main goes to usage() without reading it.
bool parse(const QStringList &in, Args *a)
{
    // An optional minus, digits and an optional fraction, with blanks around: " -12.5 " is a
    // number, while "+5", ".5" and "1e3" stay text.
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
    for (int i = 0; i < in.size(); ++i) {
        const QString &s = in[i];
        if (s == u"--first") {
            a->first = true;
        } else if (s == u"--root" || s == u"--var" || s == u"--text" || s == u"--date") {
            if (i + 1 >= in.size())
                return false;
            const QString v = in[++i];
            if (s == u"--root") {
                a->root = v;
                // A folder has no NAME=VALUE form, so --root leaves before the split below.
                continue;
            }
            // The first equals sign splits, so a value may hold more of them: "A=B=C" gives the
            // name A and the value "B=C". A missing sign (-1) and an empty name (0) are both
            // refused.
            const qsizetype eq = v.indexOf(u'=');
            if (eq <= 0)
                return false;
            const QString name = v.left(eq), value = v.mid(eq + 1);
            if (s == u"--date") {
                // Tested before parsing, so that a bad date ends in usage() and does not reach the
                // layout as an invalid value.
                if (!eng::isDateText(value))
                    return false;
                a->vars.set(name, eng::Value(eng::parseDateText(value)));
            } else if (s == u"--var" && number.match(value).hasMatch())
                a->vars.set(name, eng::Value(value.trimmed().toDouble()));
            else
                a->vars.set(name, eng::Value(value));
        } else if (s.startsWith(u"--")) {
            // An unknown option is refused here; otherwise a misspelt one would count as a file
            // name.
            return false;
        } else {
            a->positional << s;
        }
    }
    return true;
}

// Finds the file for LAYOUT in three steps: an absolute .frx path, a .frx path that exists from
// the working directory, then a name to be resolved by layoutPath().
QString layoutFile(const Args &a, const QString &layout)
{
    // Taken without looking whether the file exists, so an absolute path does not fall back to the
    // print folder.
    if (layout.endsWith(QLatin1String(".frx"), Qt::CaseInsensitive) && QFileInfo(layout).isAbsolute())
        return layout;
    if (layout.endsWith(QLatin1String(".frx"), Qt::CaseInsensitive) && QFileInfo::exists(layout))
        return QFileInfo(layout).absoluteFilePath();
    // A relative .frx path that does not exist also comes here, and is then treated as a layout
    // name under the root.
    return layoutPath(a.root, layout);
}

QString layoutName(const QString &layout)
{
    // Backslashes become slashes first, because outside Windows QFileInfo takes a backslash for
    // part of the name. completeBaseName cuts the last suffix alone: "print\SONG100.frx" gives
    // "SONG100" and "A.B.frx" gives "A.B". The copy is needed because replace() changes the string
    // it is called on.
    return QFileInfo(QString(layout).replace(u'\\', u'/')).completeBaseName();
}

QString oneLine(QString s)
{
    // Carriage returns go and a line feed becomes a visible backslash and n, so a CR LF pair shows
    // as one mark and an expression of several lines keeps to one row of the listing.
    return s.replace(u'\r', QString()).replace(u'\n', QStringLiteral("\\n"));
}

int list(const Args &a)
{
    // main has already made sure that there are exactly two positionals.
    const QString layout = a.positional.value(1);
    const Layout l = loadLayoutFile(layoutFile(a, layout), layoutName(layout));
    const PageSetup s = l.pageSetup();
    out() << "layout " << l.name << ": paper " << s.paperText() << ", margins " << s.leftMargin << "/" << s.topMargin
          << " mm, font " << s.font.face << " " << s.font.size << "\n";
    out() << "rec type     band        grp   hpos   vpos  width height  name / expr\n";
    for (int i = 0; i < l.objects.size(); ++i) {
        const ReportObject &o = l.objects[i];
        // Objects are numbered from 1 in the listing, while l.objects counts from 0.
        out() << QString::number(i + 1).rightJustified(3) << ' ' << QString::number(int(o.type)).rightJustified(1) << ' '
              << QString::fromLatin1(objTypeName(o.type)).leftJustified(8) << ' '
              << QString::fromLatin1(bandKindName(o.band)).leftJustified(11) << ' ' << QString::number(o.group).rightJustified(1)
              << ' ' << QString::number(o.rect.x(), 'f', 2).rightJustified(6) << ' '
              << QString::number(o.rect.y(), 'f', 2).rightJustified(6) << ' '
              << QString::number(o.rect.width(), 'f', 2).rightJustified(6) << ' '
              << QString::number(o.rect.height(), 'f', 2).rightJustified(6) << "  " << o.name << (o.name.isEmpty() ? "" : " ")
              << "[" << oneLine(o.expr) << "]";
        // The picture, byte count and total are added when the object has them, so a plain
        // object's row ends with its expression.
        if (!o.picture.isEmpty())
            out() << " picture " << o.picture;
        if (o.bytes)
            out() << " bytes " << o.bytes;
        if (o.total != TotalType::None)
            out() << (o.total == TotalType::Count ? " count" : " sum") << " reset " << o.reset;
        out() << "\n";
    }
    return 0;
}

int render(const Args &a)
{
    // Four with the command itself: render, layout, table and output file.
    if (a.positional.size() != 4)
        return usage();
    const QString layout = a.positional[1];
    const Layout l = loadLayoutFile(layoutFile(a, layout), layoutName(layout));
    eng::LocalTable::Options opt;
    // Rendering reads the rows, so the table is opened read-only and shared.
    opt.readOnly = true;
    eng::LocalTable table(a.positional[2], eng::LocalTable::Mode::Shared, opt);
    RenderOptions ro;
    ro.programDir = a.root;
    const Document d = Renderer(l, ro).render(table, a.vars, a.first ? RowSource::FirstRecord : RowSource::AllRows);
    writePdf(d, a.positional[3]);
    out() << a.positional[3] << ": " << d.pageCount() << (d.pageCount() == 1 ? " page\n" : " pages\n");
    return 0;
}

int build(const Args &a)
{
    // Three with the command itself: build, definition and output file.
    if (a.positional.size() != 3)
        return usage();
    QFile f(a.positional[1]);
    // Thrown so that main's handler prints it and returns 1, as for errors from the engine.
    if (!f.open(QIODevice::ReadOnly))
        throw eng::EngineError(eng::ErrFileNotFound, QStringLiteral("정의 파일 %1 을(를) 읽을 수 없습니다: %2").arg(f.fileName(), f.errorString()));
    // The layout is named after the output file, whatever the definition file is called:
    // "print/SONG100.frx" gives SONG100.
    const Layout l = layoutFromJson(f.readAll(), layoutName(a.positional[2]));
    // Makes the missing folders of the output path before the save. When they exist already,
    // mkpath changes nothing.
    QDir().mkpath(QFileInfo(a.positional[2]).absolutePath());
    const QString path = saveLayoutFile(l, a.positional[2]);
    out() << path << ": " << l.objects.size() << " objects\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A command for maintainers' shells: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the environment variable has to
    // be set before this line.
    QApplication app(argc, argv);
    Args a;
    // A line that holds options but no command is as wrong as a malformed one.
    if (!parse(app.arguments().mid(1), &a) || a.positional.isEmpty())
        return usage();
    try {
        const QString cmd = a.positional[0];
        if (cmd == u"render")
            return render(a);
        // list has its word count tested here, while render and build test their own. A wrong
        // count falls through to usage().
        if (cmd == u"list" && a.positional.size() == 2)
            return list(a);
        if (cmd == u"build")
            return build(a);
        return usage();
    } catch (const eng::EngineError &e) {
        err() << "layouttool: " << e.message() << "\n";
        return 1;
    }
}
