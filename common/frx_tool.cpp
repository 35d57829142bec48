/*
 * Drives a modeless tool window through two pieces of state shared with the rest of the program:
 * message_chk, which lets the first activation through and blocks later ones, and look_code, a
 * text by which this code and the layout editor pass on what to do next. Opening the tool runs the
 * first activation, which leads to the file choice, from there to the editor and, on a restart
 * request, straight to closing. The buttons enter the same methods directly. An activation can end
 * in closing, so code that runs after one must first check that the form still exists.
 */
#include "common/frx_tool.h"

#include "common/dbf_tool_rules.h"
#include "common/maintenance.h"
#include "data/station.h"
#include "report/layout_file.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

namespace st {

FrxToolForm::FrxToolForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("FRX_확인"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("FRX_확인"));
    resize(ui::MainWindow::instance() ? ui::MainWindow::instance()->clientArea()->size()
                                      : QSize(ui::MainWindow::kWidth, ui::MainWindow::kHeight));
    auto *label = new ui::TextBox(QStringLiteral("Text4"), this);
    label->setValue(QStringLiteral("이름"));
    label->setReadOnly(true);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(6, 6, 40, 24);
    auto *name = new ui::TextBox(QStringLiteral("Text5"), this);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    // Starts one pixel wide, which is also the width 레이아웃선택 would compute for an empty path.
    name->setGeometry(48, 6, 1, 24);
    const struct {
        const char *name;
        const char16_t *caption;
    } buttons[] = {{"_command2", u"종료"}, {"_command5", u"FRX_선택"}, {"_command7", u"복사"}};
    int x = 6;
    for (const auto &b : buttons) {
        auto *c = new ui::CaptionButton(QLatin1String(b.name), QString::fromUtf16(b.caption), this);
        c->setGeometry(x, 40, 96, 30);
        x += 100;
    }
    // Focus counts as an activation when it comes from outside the form; a move between two of its
    // own controls is filtered out. isAncestorOf is false for the form itself, hence the separate
    // test for this.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inside = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(now) && !inside(old))
            ui::guarded(objectName() + QStringLiteral(".Activate"), [this] { activate(); });
    });
}

FrxToolForm::~FrxToolForm()
{
    // Qt would drop this connection only in the QObject destructor, after the child widgets are
    // gone. A focus change while they are being destroyed would then call into a half-destroyed
    // form.
    disconnect(qApp, nullptr, this, nullptr);
}

void FrxToolForm::_exe(const QString &button)
{
    if (button == QLatin1String("_command2"))
        종료();
    else if (button == QLatin1String("_command5"))
        레이아웃선택();
    else if (button == QLatin1String("_command7"))
        복사();
}

void FrxToolForm::activate()
{
    Globals &g = m_s.g();
    if (m_closing || released() || (g.message_chk.isSet() && g.message_chk.get()))
        return;
    // Set before the file dialog opens: the dialog takes the focus away and gives it back, which
    // would otherwise start a second choice.
    g.message_chk = true;
    if (g.look_code.get() == QStringLiteral("종료"))
        종료();
    else
        레이아웃선택();
}

void FrxToolForm::레이아웃선택()
{
    const QString path = ui::getFile(QStringLiteral("FRX"), m_s.path(QStringLiteral("print")), QString(), this,
                                     {QStringLiteral("화일이름(N)"), QStringLiteral("확인")});
    if (path.isEmpty()) {
        m_s.g().look_code = QStringLiteral("종료"); // the tool stays until "종료"
        return;
    }
    m_fileName = path;
    auto *name = control<ui::TextBox>(QStringLiteral("Text5"));
    name->setValue(path);
    // Sixteen pixels per character plus one: a path of 20 characters gives 321.
    name->resize(16 * int(path.size()) + 1, name->height());
    // A file of another type stays chosen and shown, and so can be copied, but does not reach the
    // editor. The case of the extension is ignored.
    if (QFileInfo(path).suffix().compare(QLatin1String("frx"), Qt::CaseInsensitive) != 0)
        return;
    editLayoutFile(m_s, path);
    if (lookCodeContains(m_s, QStringLiteral("RE1"))) {
        // Must be stored before 종료, which looks for RESTART to decide whether the station ends and
        // its tables close.
        m_s.g().look_code = QStringLiteral("RESTART ") + path;
        종료();
    }
}

void FrxToolForm::종료()
{
    if (m_closing)
        return;
    // Set first, so that a focus change during the steps below cannot bring activate or a second
    // closing in.
    m_closing = true;
    placeMainWindowAfterTool(m_s);
    if (lookCodeContains(m_s, QStringLiteral("RESTART"))) {
        endStation(m_s);
        m_s.closeTables();
    }
    // Cleared after the RESTART test above, which still needs the text.
    m_s.g().look_code = QString();
    release();
}

void FrxToolForm::복사()
{
    QString name = ui::putFile(QStringLiteral("FRX"), m_fileName, QString(), this, {QStringLiteral("OPEN"), {}});
    // A name without an extension gets one, "slip" becoming "slip.frx"; "slip.bak" stays as typed.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".frx");
    if (!name.isEmpty()) {
        if (sameTableFile(name, m_fileName)) {
            ui::messagebox(QStringLiteral("%1 은(는) 고르신 레이아웃 자신입니다. 다른 이름으로 복사하십시오.").arg(name),
                           ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
            return;
        }
        rpt::copyLayoutFiles(m_fileName, name);
    }
    ui::messagebox(name, ui::MB::OK | ui::MB::Question, QStringLiteral("확인"));
}

void openFrxTool(Station &s)
{
    auto *tool = new FrxToolForm(s);
    tool->move(0, 0);
    tool->showModeless();
    // Showing the form can already move the focus into it and so run an activation that closes it.
    if (tool->released())
        return;
    tool->raise();
    // Its first activation comes as it shows.
    QPointer<FrxToolForm> self(tool);
    ui::guarded(QStringLiteral("FRX_확인.Activate"), [tool] { tool->activate(); });
    if (self && !self->released())
        self->setFocus();
}

} // namespace st
