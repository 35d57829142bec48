/*
 * Drives a two-step launcher: the first button group picks a kind of file, the second decides what
 * happens to the file chosen. The path between the steps is kept in the label's text, and
 * chosenPath takes it back out. Both click handlers also write look_code, which the code started
 * from here can read and change. The console is disabled while the form is open, so each way out
 * must enable it again unless the station itself ends.
 */
#include "common/edit0.h"

#include "common/dbf_tool.h"
#include "common/frx_tool.h"
#include "common/maintenance.h"
#include "common/modules.h"
#include "data/station.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QPointer>
#include <QRadioButton>

namespace st {

namespace {

// These two pieces frame the path in the label, and chosenPath strips the same two, so the path
// survives only while both places share them.
const QString kChosenBefore = QStringLiteral("선택파일은『");
const QString kChosenAfter = QStringLiteral("』입니다.");

// PG_EDIT's buttons.
enum Kind { Forms = 1, Programs, Tables, Reports, AnyFile, ClassLibraries, Cancel };
// Optrun1's buttons.
enum Action { Run = 1, Edit, EditAndRestart, CancelAction };

// The extension LOOK_CODE takes for a kind, and the file dialog's filter.
QString kindExtension(int kind)
{
    // AnyFile takes the default branch and yields "*". Cancel would too, but PG_EDIT_Click leaves
    // before asking for it.
    switch (kind) {
    case Forms:
        return kFormExtension;
    case Programs:
        return kProgramExtension;
    case Tables:
        return QStringLiteral("DBF");
    case Reports:
        return QStringLiteral("FRX");
    case ClassLibraries:
        return kClassLibraryExtension;
    default:
        return QStringLiteral("*");
    }
}

} // namespace

Edit0Form::Edit0Form(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("edit0"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("Program Edit."));
    setFixedSize(600, 214);
    setAutoFillBackground(true);
    // Framed, so that it stands apart from the console behind it.
    setStyleSheet(QStringLiteral("QDialog#edit0 { border: 1px solid #2050a0; background: palette(window); }"));
    // A modeless form has no frame of its own: its caption stands on top.
    auto *title = new QLabel(QStringLiteral("Program Edit."), this);
    title->setObjectName(QStringLiteral("caption"));
    title->setGeometry(0, 0, 600, 24);
    title->setStyleSheet(QStringLiteral("QLabel { background: #2050a0; color: white; font-weight: bold; padding-left: 6px; }"));

    auto *label1 = new ui::Label(QStringLiteral("Label1"), QStringLiteral("확장자별 파일 선택"), this);
    label1->setGeometry(12, 32, 300, 22);
    // The captions stand in the order of the enum Kind, whose values start at 1 like the group's
    // buttons. Moving a caption without its enum value would start another branch.
    m_kinds = new ui::OptionGroup(QStringLiteral("PG_EDIT"),
                                  {kFormExtension, kProgramExtension, QStringLiteral("DBF"), QStringLiteral("FRX"),
                                   QStringLiteral("ETC"), kClassLibraryExtension, QStringLiteral("취소")},
                                  Qt::Horizontal, this);
    m_kinds->setGraphical(true);
    m_kinds->setGeometry(8, 56, 584, 44);
    m_kinds->click = [this] { PG_EDIT_Click(); };

    m_chosen = new ui::Label(QStringLiteral("Label2"), QString(), this);
    m_chosen->setGeometry(12, 108, 576, 40);
    m_chosen->setWordWrap(true);
    m_chosen->hide();
    // The same holds here for the enum Action: the third caption, for instance, is EditAndRestart
    // = 3.
    m_actions = new ui::OptionGroup(QStringLiteral("Optrun1"),
                                    {QStringLiteral("실행후 돌아가기"), QStringLiteral("수정후 돌아가기"),
                                     QStringLiteral("수정후 다시시작"), QStringLiteral("취  소")},
                                    Qt::Horizontal, this);
    m_actions->setGraphical(true);
    m_actions->setGeometry(8, 156, 584, 48);
    m_actions->click = [this] { Optrun1_Click(); };
    m_actions->hide();
}

void Edit0Form::Init()
{
    enableConsole(m_s, false);
}

QString Edit0Form::chosenPath() const
{
    // Each end is stripped only if it is there, so a label that was never filled gives an empty
    // path, as does one holding just the frame.
    QString t = m_chosen->text();
    if (t.startsWith(kChosenBefore))
        t = t.mid(kChosenBefore.size());
    if (t.endsWith(kChosenAfter))
        t.chop(kChosenAfter.size());
    return t;
}

void Edit0Form::closeAndEnable()
{
    release();
    enableConsole(m_s, true);
}

void Edit0Form::showChoice(const QString &path)
{
    m_chosen->setText(kChosenBefore + path + kChosenAfter);
    m_chosen->setVisible(!path.isEmpty());
    // Clears the action left from an earlier file, so that the buttons appear with none selected.
    // An empty path hides both the label and the buttons.
    m_actions->setValue(0);
    m_actions->setVisible(!path.isEmpty());
}

void Edit0Form::hideChoice()
{
    m_actions->setValue(0);
    m_actions->hide();
    m_chosen->hide();
    m_kinds->button(1)->setFocus();
}

void Edit0Form::PG_EDIT_Click()
{
    const int kind = m_kinds->value();
    Globals &g = m_s.g();
    // A value of 0 means no button is selected and is treated like a cancel.
    if (kind == Cancel || kind == 0) {
        closeAndEnable();
        return;
    }
    g.look_code = kindExtension(kind);
    if (kind == Tables || kind == Reports) {
        // The tool's dialogs may delete this form once released: the
        // station is held apart.
        Station &s = m_s;
        release();
        if (kind == Tables) {
            openDbfTool(s);
        } else {
            // Cleared before the layout tool opens, as the flag is shared through the globals and
            // could still be set from earlier use.
            g.message_chk = false;
            openFrxTool(s);
        }
        // The console and the tool are both usable.
        enableConsole(s, true);
        return;
    }
    if (kind == ClassLibraries) {
        // The console is enabled before the message, so it does not depend on when the message is
        // answered.
        closeAndEnable();
        ui::messagebox(QStringLiteral("클래스 라이브러리는 프로그램에 들어 있어 따로 고칠 수 없습니다."),
                       ui::MB::OK | ui::MB::Information, QStringLiteral("확인"));
        return;
    }
    // Forms and programs start where their files stand; other files in the
    // program folder.
    const QString start = kind == Forms      ? m_s.path(QStringLiteral("FORM"))
                          : kind == Programs ? m_s.path(QStringLiteral("PRG"))
                                             : m_s.folder();
    const QString path = ui::getFile(kind == AnyFile ? QStringLiteral("* (*)") : kindExtension(kind), start,
                                     QStringLiteral("READ FILE"), this, {{}, QStringLiteral("확인")});
    showChoice(path);
}

void Edit0Form::Optrun1_Click()
{
    Globals &g = m_s.g();
    const QString path = chosenPath();
    // From here look_code holds the full path instead of the extension that PG_EDIT_Click stored,
    // even when the action turns out to be a cancel.
    g.look_code = path;
    const int action = m_actions->value();
    if (action == CancelAction || action == 0 || path.isEmpty()) {
        hideChoice();
        return;
    }
    // Upper case lets "table.dbf" and "TABLE.DBF" take the same branch below.
    const QString ext = QFileInfo(path).suffix().toUpper();
    // Taken before the form is released: the calls below may show dialogs during which the form is
    // deleted, and m_s would go with it.
    Station &s = m_s;
    if (action == Run) {
        closeAndEnable();
        if (ext == kFormExtension || ext == kProgramExtension)
            runModuleFile(s, path);
        return;
    }
    if (action == EditAndRestart) {
        // Releases the form without enabling the console, since the station ends right after.
        release();
        endStation(s);
        return;
    }
    // Edit: the editor of the file's kind, then on or a fresh start.
    closeAndEnable();
    if (ext == QLatin1String("DBF")) {
        editTableFile(s, path);
    } else if (ext == QLatin1String("FRX")) {
        editLayoutFile(s, path);
    } else {
        editTextFile(s, path);
        if (ext != kFormExtension && ext != kProgramExtension)
            ui::messagebox(QStringLiteral("기타"), ui::MB::OK, QStringLiteral("확인"));
    }
    // Read only after the editor call has returned, because look_code is shared and may have been
    // changed by then. A text containing "RE1" ends the station.
    if (s.g().look_code.get().contains(QStringLiteral("RE1")))
        endStation(s);
}

void openEdit0(Station &s)
{
    auto *f = new Edit0Form(s);
    // Centres the form in the client area: a width of 1000 puts its left edge at (1000 - 600) / 2
    // = 200. Without a main window it stays where it is.
    if (ui::MainWindow *w = ui::MainWindow::instance())
        f->move((w->clientArea()->width() - f->width()) / 2, (w->clientArea()->height() - f->height()) / 2);
    f->showModeless();
    // The form may already be released when showModeless returns, and must then not be raised or
    // given the focus.
    if (f->released())
        return;
    f->raise();
    f->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(1)->setFocus();
}

} // namespace st
