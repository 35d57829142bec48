/*
 * A maintenance window that opens one table exclusive in work area 62 and lets the user browse,
 * edit, sort, pack, empty, copy and restructure it. Init asks for a file, openTable puts it in the
 * area and loadGrid builds the columns; after that the buttons reach their actions through _exe.
 * The grid, the position box and the global no_recno must show the same record, which gridMoved
 * sees to, using the record numbers in m_positions. The global look_code steers the end: activate
 * closes the window on one value, and 종료 ends the station on another.
 */
#include "common/dbf_tool.h"

#include "common/dbf_tool_rules.h"
#include "common/maintenance.h"
#include "common/structure_editor.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace st {

namespace {

// First entry of each sort box; sortFields takes it as no field chosen.
const QString kNone = QStringLiteral("(NONE)");
const QString kNotice = QStringLiteral("확인");
// Rows that one click on a page button moves.
constexpr int kPage = 18;
const QColor kCurrentRow(240, 208, 48);
const QColor kOtherRows(40, 148, 255);

ui::FileDialogTexts tableDialogTexts()
{
    return {QStringLiteral("화일이름(N)"), QStringLiteral("확인")};
}

// Goes by the suffix alone, in either case; the content is not looked at.
bool isTableFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0;
}

// Read-only and without focus, so the box serves as a label and the Tab key passes it by. The code
// can still change its text with setValue.
ui::TextBox *captionBox(QWidget *parent, const QString &name, const QString &caption, QRect r)
{
    auto *b = new ui::TextBox(name, parent);
    b->setValue(caption);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(r);
    return b;
}

} // namespace

DbfToolForm::DbfToolForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("DBF_확인"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("DBF_확인"));
    build();
    // An activation: the focus comes back into the tool from elsewhere (a
    // dialog closed, the maintainer back from the console).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A null widget counts as outside. Qt reports a null old widget when the application
        // regains the focus, so coming back from another program is an activation too.
        const auto inside = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(now) && !inside(old))
            ui::guarded(objectName() + QStringLiteral(".Activate"), [this] { activate(); });
        // The position box and the page buttons hand the focus on while
        // there is nothing to move to.
        if ((now == m_position || now == findChild<QWidget *>(QStringLiteral("Command1"))
             || now == findChild<QWidget *>(QStringLiteral("Command2")))
            && (!table() || table()->recordCount() == 0)) {
            // The focus is moved in the next turn of the event loop, not inside the focus change
            // being reported. The pointer turns null if the form is destroyed before then.
            QPointer<DbfToolForm> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->toTheQuitButton();
            });
        }
    });
}

DbfToolForm::~DbfToolForm()
{
    // Destroying the child widgets can move the focus. Without this the handler above could still
    // run on a form that is already partly destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

void DbfToolForm::build()
{
    const QSize area = ui::MainWindow::instance() ? ui::MainWindow::instance()->clientArea()->size()
                                                  : QSize(ui::MainWindow::kWidth, ui::MainWindow::kHeight);
    resize(area);
    captionBox(this, QStringLiteral("Text1"), QStringLiteral("총자료수"), {6, 6, 64, 24});
    m_count = captionBox(this, QStringLiteral("Text2"), QString(), {72, 6, 70, 24});
    m_count->setAlignment(Qt::AlignRight);
    captionBox(this, QStringLiteral("Text3"), QStringLiteral("찾아가기"), {150, 6, 64, 24});
    m_position = new ui::Spinner(QStringLiteral("Spinner1"), this);
    m_position->setGeometry(216, 6, 80, 24);
    m_position->setArrowsReversed(true);
    m_position->setRange(0, 0);
    m_position->upClick = [this] { goToPosition(int(m_position->value()), true); };
    m_position->downClick = m_position->upClick;
    m_position->interactiveChange = [this] { goToPosition(int(m_position->value()), false); };
    auto *up = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("▲"), this);
    up->setGeometry(300, 6, 28, 24);
    up->click = [this] { page(-1); };
    auto *down = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("▼"), this);
    down->setGeometry(330, 6, 28, 24);
    down->click = [this] { page(1); };
    captionBox(this, QStringLiteral("Text4"), QStringLiteral("이름"), {370, 6, 40, 24});
    // One pixel wide until loadGrid fits it to the file name.
    m_name = captionBox(this, QStringLiteral("Text5"), QString(), {412, 6, 1, 24});

    m_deleted = new ui::CheckBox(QStringLiteral("Check1"), QStringLiteral("삭제 표시"), this);
    m_deleted->setGeometry(6, 36, 96, 24);
    m_deleted->click = [this] { showDeleted(m_deleted->isChecked()); };
    for (int i = 0; i < 3; ++i) {
        auto *l = new ui::Label(QStringLiteral("Label%1").arg(i + 2), QStringLiteral("조 건 %1").arg(i + 1), this);
        l->setGeometry(110 + i * 190, 36, 52, 24);
        auto *c = new ui::ComboBox(QStringLiteral("Combo%1").arg(i + 1), this);
        c->setGeometry(164 + i * 190, 36, 124, 24);
        c->addItem(kNone);
        m_sorts << c;
    }

    const char16_t *captions[] = {u"추가", u"종료", u"Pack", u"Zap", u"DBF_선택", u"정렬", u"복사", u"필드수정", u"옮겨오기", u"사이추가"};
    // _exe picks the action by the number in this name, so the captions and its action list must
    // keep the same order.
    for (int i = 0; i < 10; ++i) {
        auto *b = new ui::CaptionButton(QStringLiteral("_command%1").arg(i + 1), QString::fromUtf16(captions[i]), this);
        b->setGeometry(6 + i * 100, 66, 96, 30);
    }

    m_grid = new ui::Grid(QStringLiteral("grid1"), this);
    m_grid->setGeometry(6, 102, area.width() - 12, area.height() - 108);
    m_grid->setSelectionColors(kCurrentRow);
    m_grid->afterRowColChange = [this](int) { gridMoved(); };
    m_grid->rightClick = [this](int) {
        QList<QPair<QString, int>> cols;
        const QList<int> widths = m_grid->columnWidths();
        for (int i = 1; i <= m_grid->columnCount(); ++i)
            cols << qMakePair(m_grid->column(i).field, widths.value(i - 1));
        ui::messagebox(columnWidthNotice(cols), ui::MB::OK, kNotice);
    };
}

void DbfToolForm::Init()
{
    // The grid starts on an empty work area 62.
    m_s.areas().close(kMaintenanceArea);
    테이블선택();
    setFocus();
}

void DbfToolForm::_exe(const QString &button)
{
    using Action = void (DbfToolForm::*)();
    static const QList<Action> actions = {&DbfToolForm::자료추가, &DbfToolForm::종료,   &DbfToolForm::자료정리,
                                          &DbfToolForm::자료삭제, &DbfToolForm::테이블선택, &DbfToolForm::정렬,
                                          &DbfToolForm::복사,     &DbfToolForm::필드수정, &DbfToolForm::옮겨오기,
                                          &DbfToolForm::사이추가};
    if (!button.startsWith(QLatin1String("_command")))
        return;
    // The prefix has 8 characters: "_command7" gives 7 and runs actions[6], 복사. A rest that is not
    // a number gives 0 and is ignored by the range test.
    const int n = button.mid(8).toInt();
    if (n >= 1 && n <= actions.size())
        (this->*actions[n - 1])();
}

eng::LocalTable *DbfToolForm::table() const
{
    // Null as well when the area holds a cursor that is not a LocalTable; callers must test the
    // result or go through required.
    return dynamic_cast<eng::LocalTable *>(m_s.areas().find(kMaintenanceArea));
}

namespace {
// For the actions that make no sense without a table: a missing one becomes an engine error
// instead of a null reference.
eng::LocalTable &required(eng::LocalTable *t)
{
    if (!t)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("작업 영역 62 에 열린 테이블이 없습니다"),
                               QStringLiteral("SELECT 62"));
    return *t;
}
} // namespace

void DbfToolForm::activate()
{
    // m_closing and released() keep a focus change that happens during the closing from starting
    // it a second time. The comparison is exact, so a look_code that merely contains the word does
    // not close the window.
    if (!m_closing && !released() && m_s.g().look_code.get() == QStringLiteral("종료"))
        종료();
}

void DbfToolForm::테이블선택()
{
    const QString path = ui::getFile(QStringLiteral("DBF"), m_s.path(QStringLiteral("Madbf")), QString(), this,
                                     tableDialogTexts());
    if (path.isEmpty()) {
        m_s.g().look_code = QStringLiteral("종료");
        activate(); // the dialog's end brings the focus back: an activation
        return;
    }
    // A file with another suffix is ignored and the table that is open stays; only a cancelled
    // dialog closes the tool.
    if (!isTableFile(path))
        return;
    openTable(path);
}

void DbfToolForm::openTable(const QString &path)
{
    // Another table: the deleted rows hidden again, the old one closed, and
    // the grid empty until the new one is open.
    showDeleted(false);
    m_grid->setRecordSource(nullptr);
    m_s.areas().close(kMaintenanceArea);
    m_positions.clear();
    m_sortFields.clear();
    m_fileName = path;
    m_s.areas().useTable(kMaintenanceArea, path, kMaintenanceAlias, true);
    // In this mode the table is opened but not shown. look_code passes the path on as "RESTART " +
    // path, and 종료 finds that word and ends the station.
    if (lookCodeContains(m_s, QStringLiteral("RE1"))) {
        m_s.g().look_code = QStringLiteral("RESTART ") + path;
        종료();
        return;
    }
    loadGrid();
}

void DbfToolForm::loadGrid()
{
    for (ui::ComboBox *c : m_sorts) {
        c->clear();
        c->addItem(kNone);
    }
    eng::LocalTable *t = table();
    if (!t)
        return;
    // A reload shows the table in stored order.
    t->clearOrder();
    // The sort boxes were emptied above, so the fields remembered from them must go too, before
    // rebuildPositions uses them.
    m_sortFields.clear();
    t->setShowsDeleted(m_deleted->isChecked());
    QFont bold = font();
    bold.setBold(true);
    QList<ui::GridColumn> cols;
    for (int i = 0; i < t->fieldCount(); ++i) {
        const eng::FieldDef &f = t->fields()[i];
        const bool numeric = f.valueType() == eng::Value::Type::Number;
        cols << ui::GridColumn{.name = QStringLiteral("Column%1").arg(i + 1),
                               .header = f.name,
                               .field = f.name,
                               .width = toolColumnWidth(f),
                               .readOnly = false,
                               .alignment = numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter,
                               .dynamicBackColor = [this](const eng::Record &r) {
                                   // Evaluated as rows are painted: the row whose record number
                                   // equals no_recno gets the highlight. This is why gridMoved
                                   // repaints the whole viewport after changing no_recno.
                                   return double(r.recno()) == m_s.g().no_recno.get().toNumber() ? kCurrentRow : kOtherRows;
                               },
                               .font = bold,
                               .headerFont = bold};
    }
    // The new columns before the table: the old ones name fields it may lack.
    m_grid->setRecordSource(nullptr);
    m_grid->setColumns(cols);
    m_grid->setRecordSource(t);
    m_grid->setDeleteMark(m_deleted->isChecked());
    // The fields follow the kNone entry added above, so index 0 in a box means no sorting.
    for (ui::ComboBox *c : m_sorts)
        for (const eng::FieldDef &f : t->fields())
            c->addItem(f.name);
    rebuildPositions();
    refill();
    m_grid->setActiveColumn(1);
    m_grid->setFocus();
    m_name->setValue(m_fileName);
    // 16 pixels for each character: a path of 20 characters gets 321. The extra pixel keeps the
    // width above zero for an empty name.
    m_name->resize(16 * int(m_fileName.size()) + 1, m_name->height());
}

void DbfToolForm::refill()
{
    eng::LocalTable *t = table();
    const int n = t ? t->recordCount() : 0;
    m_count->setValue(eng::picture(n, QStringLiteral("99,999")));
    {
        // A new range can force the box to another value. Its signals are held back so that this
        // does not count as a move by the user.
        const QSignalBlocker quiet(m_position);
        m_position->setRange(n > 0 ? 1 : 0, n);
    }
    m_grid->refresh();
}

void DbfToolForm::rebuildPositions()
{
    // Entry i holds the record number shown at position i + 1. Run this after rows, their order or
    // the display of deleted rows change, since goToPosition and gridMoved look records up here.
    eng::LocalTable *t = table();
    m_positions = t ? positionList(*t, m_sortFields) : std::vector<int>();
}

void DbfToolForm::gridMoved()
{
    eng::LocalTable *t = table();
    if (!t || t->eof())
        return;
    // Past the end there is no current record, so the return above leaves no_recno and the
    // position box as they were.
    m_s.g().no_recno = eng::Value(t->recno());
    // 0 means that the record is not in the list; the box then keeps its old number. Signals are
    // blocked because the box follows the grid here and must not send it on another move.
    if (const int row = positionOf(m_positions, t->recno())) {
        const QSignalBlocker quiet(m_position);
        m_position->setValue(row);
    }
    m_grid->viewport()->update();
}

void DbfToolForm::goToPosition(int position, bool byRecordNumber)
{
    eng::LocalTable *t = table();
    if (!t || t->recordCount() == 0) {
        toTheQuitButton();
        return;
    }
    int recno = 0;
    // The arrows and page buttons go by record number while no sort is set; typed numbers, and all
    // moves in a sorted table, go through m_positions. With the list {1, 2, 5}, typing 3 leads to
    // record 5, but an arrow click arriving at 3 leads to record 3. The clamp is valid because the
    // table has at least one record here.
    if (byRecordNumber && m_sortFields.isEmpty())
        recno = std::clamp(position, 1, t->recordCount());
    else if (position >= 1 && position <= int(m_positions.size()))
        recno = m_positions[size_t(position - 1)];
    // A position outside the list moves nothing.
    if (recno == 0)
        return;
    t->go(recno);
    m_grid->refresh();
    gridMoved();
    // Back to the grid, unless the box was left for another control.
    if (byRecordNumber || m_position->hasFocus())
        m_grid->setFocus();
}

void DbfToolForm::page(int step)
{
    eng::LocalTable *t = table();
    if (!t || t->recordCount() == 0) {
        toTheQuitButton();
        return;
    }
    // A step that would leave the table is dropped, not shortened: in 40 records, paging down from
    // 30 would give 48, so the position stays 30. The call below still puts the focus on the grid.
    int p = int(m_position->value()) + step * kPage;
    if (p < 1 || p > t->recordCount())
        p = int(m_position->value());
    {
        const QSignalBlocker quiet(m_position);
        m_position->setValue(p);
    }
    goToPosition(p, true);
}

void DbfToolForm::showDeleted(bool on)
{
    if (m_deleted->isChecked() != on)
        m_deleted->setChecked(on);
    // Also called with no table open, when only the check box and the grid change. With a table,
    // the setting comes before the rebuild so that the position list is made from the rows as they
    // are now shown.
    if (eng::LocalTable *t = table()) {
        t->setShowsDeleted(on);
        rebuildPositions();
    }
    m_grid->setDeleteMark(on);
    m_grid->refresh();
}

QStringList DbfToolForm::sortFields() const
{
    // The order of the boxes is the order of the sort keys, and empty boxes are skipped: NAME,
    // (NONE), CODE gives NAME, CODE.
    QStringList out;
    for (ui::ComboBox *c : m_sorts)
        if (c->currentIndex() > 0 && c->currentText() != kNone)
            out << c->currentText();
    return out;
}

bool DbfToolForm::confirm(const QString &text, const QString &title)
{
    // Anything but Yes counts as a refusal, and the callers then return before touching the table.
    return ui::messagebox(text, ui::MB::YesNo | ui::MB::Question, title) == ui::ID::Yes;
}

void DbfToolForm::toTheQuitButton()
{
    // _command2 is the button that runs 종료, the one useful place for the focus when there are no
    // rows.
    if (auto *quit = findChild<QWidget *>(QStringLiteral("_command2")))
        quit->setFocus();
}

void DbfToolForm::자료추가()
{
    if (!confirm(QStringLiteral("자료 추가 합니까?"), QStringLiteral("자료추가")))
        return;
    eng::LocalTable &t = required(table());
    t.appendBlank();
    // The list must contain the new record before gridMoved below looks up its position.
    rebuildPositions();
    refill();
    m_grid->setActiveColumn(1);
    m_grid->setFocus();
    gridMoved();
}

void DbfToolForm::종료()
{
    if (m_closing)
        return;
    // Set before anything else, because the steps below can move the focus and so call activate
    // again.
    m_closing = true;
    showDeleted(false);
    // The grid lets go of the table before its area is closed, so it never draws from a closed
    // cursor. openTable and 필드수정 keep the same order.
    m_grid->setRecordSource(nullptr);
    m_s.areas().close(kMaintenanceArea);
    placeMainWindowAfterTool(m_s);
    // look_code is tested before it is cleared below; clearing it earlier would lose the request
    // to end the station.
    if (lookCodeContains(m_s, QStringLiteral("RESTART"))) {
        endStation(m_s);
        m_s.closeTables();
    }
    m_s.g().look_code = QString();
    release();
}

void DbfToolForm::자료정리()
{
    if (!confirm(QStringLiteral("자료 정리 합니까?"), QStringLiteral("자료정리")))
        return;
    eng::LocalTable &t = required(table());
    // Packing renumbers the records that remain, so the old positions no longer fit. loadGrid
    // rebuilds them and also drops the sort.
    t.pack();
    t.goBottom();
    loadGrid();
}

void DbfToolForm::자료삭제()
{
    if (!confirm(QStringLiteral("자료를 전부 삭제 합니까?"), QStringLiteral("자료삭제")))
        return;
    required(table()).zap();
    loadGrid();
}

void DbfToolForm::정렬()
{
    eng::LocalTable &t = required(table());
    m_sortFields = sortFields();
    if (m_sortFields.isEmpty()) {
        t.clearOrder();
    } else {
        // The order set here acts on the open table at once; the same sort is also written to an
        // index file. With no field chosen the table returns to stored order and no index is
        // written.
        t.setOrder(toolSortKey(t, m_sortFields), m_sortFields.join(QLatin1Char('+')));
        writeSortIndex(m_s.path(QStringLiteral("idx\\A_IDX.idx")), t, m_sortFields);
    }
    rebuildPositions();
    m_grid->refresh();
}

void DbfToolForm::복사()
{
    eng::LocalTable &t = required(table());
    const QString name = ui::putFile(QStringLiteral("DBF"), m_fileName, QString(), this, {QStringLiteral("OPEN"), {}});
    if (!name.isEmpty()) {
        // Copying the open table onto its own file is refused before copyTo starts.
        if (sameTableFile(name, t.path())) {
            ui::messagebox(QStringLiteral("%1 은(는) 열려 있는 테이블 자신입니다. 다른 이름으로 복사하십시오.").arg(name),
                           ui::MB::OK | ui::MB::Exclamation, kNotice);
            return;
        }
        t.copyTo(name);
    }
    ui::messagebox(name, ui::MB::OK | ui::MB::Question, kNotice);
}

void DbfToolForm::필드수정()
{
    eng::LocalTable &t = required(table());
    const QString path = t.path();
    // path and before are copies on purpose: t refers to the open table, which the close below
    // ends, so t must not be used after it.
    const eng::FieldList before = t.fields();
    const std::optional<eng::FieldList> fields = editFieldList(before, QFileInfo(path).fileName(), this);
    if (fields && !sameStructure(*fields, before)) {
        m_grid->setRecordSource(nullptr);
        m_s.areas().close(kMaintenanceArea);
        try {
            changeTableStructure(path, *fields);
        } catch (...) {
            m_s.areas().useTable(kMaintenanceArea, path, kMaintenanceAlias, true);
            loadGrid();
            throw;
        }
        m_s.areas().useTable(kMaintenanceArea, path, kMaintenanceAlias, true);
    }
    loadGrid();
}

void DbfToolForm::옮겨오기()
{
    eng::LocalTable &t = required(table());
    const QString path = ui::getFile(QStringLiteral("DBF"), m_s.folder(), QString(), this, tableDialogTexts());
    if (path.isEmpty() || !isTableFile(path))
        return;
    t.appendFrom(path);
    loadGrid();
}

void DbfToolForm::사이추가()
{
    // Read before the question, so the number the user confirms is the one used for the insertion.
    const int p = int(m_position->value());
    if (!confirm(QStringLiteral("자료를 %1사이에 추가 합니까?").arg(p), QStringLiteral("자료추가")))
        return;
    eng::LocalTable &t = required(table());
    insertBlankAt(t, p);
    rebuildPositions();
    refill();
    m_grid->setActiveColumn(1);
    m_grid->setFocus();
    gridMoved();
}

void openDbfTool(Station &s)
{
    auto *tool = new DbfToolForm(s);
    tool->move(0, 0);
    tool->showModeless();
    // Cancelling the file choice runs 종료, so the form can already be released at this point and
    // must not be brought to the front.
    if (!tool->released()) {
        tool->raise();
        tool->activateWindow();
    }
}

} // namespace st
