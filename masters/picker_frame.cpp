/*
 * Provides the common window of the pickers: a grid over one view, add, delete and edit buttons,
 * and the closing hand-over. The shared isEditing flag separates picking from maintenance and is
 * read afresh through pickMode(), so titles, colours and read-only columns are redrawn when it
 * flips. The row last visited is kept in a global chosen by the spec, and the hand-over can return
 * to it. Esc, and Enter while picking, go through the quit button to handOver(); beginHandOver()
 * and finishHandOver() are its two halves, and releaseSteps() cleans up when the form is
 * destroyed.
 */
#include "masters/picker_frame.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "masters/deferred_print.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStyle>

namespace st {

namespace {

// The frame's fixed places: title and quit button on top, the grid below,
// the buttons on the right of the band under the grid; a picker puts its
// boxes into that band (from y = height - kBand).
constexpr int kTop = 48;
constexpr int kBand = 118;

} // namespace

// Gives a picker name its work area, column count and whether a deletion re-queries the view. CAR
// has no work area, so gkey_chk() leaves the selected one alone. An unknown name gives 0 columns,
// which showModeLook() takes to mean the visible ones.
GkeyEntry gkeyEntry(const QString &name)
{
    if (name == QLatin1String("BHAP"))
        return {QStringLiteral("im_baehap"), 7, true};
    if (name == QLatin1String("GER"))
        return {QStringLiteral("im_ger"), 4, true};
    if (name == QLatin1String("HYUN"))
        return {QStringLiteral("im_hyun"), 8, true};
    if (name == QLatin1String("CAR"))
        return {QString(), 8, true};
    return {QString(), 0, false};
}

ui::GridColumn pickerColumn(int n, const QString &field, const QString &header, int width)
{
    return ui::fieldColumn(n, header, field, width);
}

// Skips deleted rows but keeps blank and repeated codes, in the cursor's row order.
QStringList codesOf(const eng::Cursor &c, const QString &field)
{
    QStringList out;
    const int f = c.requireField(field);
    for (int r = 0; r < c.recordCount(); ++r)
        if (!c.rowDeleted(r))
            out << c.valueAt(r, f).toText().trimmed();
    return out;
}

void writePickerMarker(const QString &folder, const QString &name)
{
    // An empty name means the picker has no marker, which is not an error.
    if (name.isEmpty())
        return;
    QFile f(QDir(folder).filePath(name));
    // The write is tried only once the file is open, and a write of fewer than the four bytes
    // counts as a failure too. An existing marker is overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("Ye_R", 4) != 4)
        throw eng::EngineError(eng::ErrFileAccess,
                               QStringLiteral("표시 파일 %1 을(를) 만들 수 없습니다: %2").arg(name, f.errorString()),
                               QStringLiteral("STRTOFILE %1").arg(name));
}

void removePickerMarker(const QString &folder, const QString &name)
{
    // The result is ignored, so a marker that is already gone causes no error.
    if (!name.isEmpty())
        QFile::remove(QDir(folder).filePath(name));
}

// The base class is initialised before the members, so it reads spec.form before spec is moved
// into m_spec. The body must use m_spec from then on.
PickerFrame::PickerFrame(Station &s, Spec spec, QWidget *parent)
    : ui::Form(spec.form, parent)
    , m_station(s)
    , m_spec(std::move(spec))
{
    setWindowTitle(m_spec.caption);
    // Each optional window button or behaviour is added only when the spec asks for it. closeBox
    // matters twice: queryUnload() tests it as well.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_spec.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (m_spec.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    if (m_spec.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    // Esc on the picker hands over, also from its grid and boxes.
    setControlKeysReachForm(true);

    Label1 = new ui::Label(QStringLiteral("Label1"), m_spec.subject, this);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    Command1 = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1->setIconSize(QSize(28, 28));
    Command1->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    Grid1 = new ui::Grid(QStringLiteral("Grid1"), this);
    Grid1->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    _command1 = new ui::CaptionButton(QStringLiteral("_command1"), QStringLiteral("추가"), this);
    _command2 = new ui::CaptionButton(QStringLiteral("_command2"), QStringLiteral("삭제"), this);
    _command3 = new ui::CaptionButton(QStringLiteral("_command3"), QStringLiteral("수정"), this);
    Grid1->afterRowColChange = [this](int column) { rowChanged(column); };
}

PickerFrame::~PickerFrame() = default;

void PickerFrame::setPickerSize(int w, int h)
{
    // The frame lays its controls out itself: opening never shrinks it.
    setMinimumSize(w, h);
    resize(w, h);
}

void PickerFrame::resizeEvent(QResizeEvent *e)
{
    ui::Form::resizeEvent(e);
    const int w = width(), h = height();
    Label1->setGeometry(12, 8, 400, 34);
    Command1->setGeometry(w - 58, 4, 48, 40);
    // The grid takes the height left between the top strip and the band: a frame 500 high gives
    // 500 - 48 - 118 = 334. The three buttons start 12 below the band's edge, at 394, and stay at
    // the right side because they are placed from the width.
    Grid1->setGeometry(10, kTop, w - 20, h - kTop - kBand);
    const int by = h - kBand + 12;
    _command1->setGeometry(w - 250, by, 74, 34);
    _command2->setGeometry(w - 170, by, 74, 34);
    _command3->setGeometry(w - 90, by, 74, 34);
}

int PickerFrame::bandTop() const
{
    // Derived from the current height, so a picker has to set its size before placing boxes by it.
    // At a height of 500 this is 390.
    return height() - kBand + 8;
}

Globals &PickerFrame::g()
{
    return m_station.g();
}

eng::Cursor &PickerFrame::view()
{
    return m_station.areas().area(m_spec.alias);
}

// Reads the shared flag at each call, so a change made by F2 or by other code takes effect without
// any notification.
bool PickerFrame::pickMode()
{
    return !g().isediting.get();
}

ui::TextBox *PickerFrame::addBox(const QString &name, int x, int y, int w, const QString &mask)
{
    auto *b = new ui::TextBox(name, this);
    b->setGeometry(x, y, w, 26);
    if (!mask.isEmpty())
        b->setMask(mask);
    return b;
}

ui::Label *PickerFrame::addLabel(const QString &name, const QString &text, int x, int y, int w)
{
    auto *l = new ui::Label(name, text, this);
    l->setGeometry(x, y, w, 26);
    return l;
}

// ---------------------------------------------------------------- rows

int PickerFrame::rememberedRow()
{
    // The spec holds a pointer to a member of Globals, so each picker can name its own global. An
    // unset one gives 0, which stands for no row.
    const Global<Num> &r = g().*m_spec.remembered;
    return r.isSet() ? int(r.get()) : 0;
}

void PickerFrame::setRememberedRow(int recno)
{
    g().*m_spec.remembered = double(recno);
    // The row background can depend on the remembered row, so the grid has to be painted again
    // after each change.
    Grid1->viewport()->update();
}

void PickerFrame::rememberCurrentRow()
{
    setRememberedRow(view().recno());
}

void PickerFrame::goRememberedRow()
{
    eng::Cursor &v = view();
    int r = rememberedRow();
    // The view may have shrunk since the row was stored: 12 remembered with 9 records left becomes
    // 9, and the global is corrected too. With no records the result is 0 and the view is not
    // moved.
    if (r > v.recordCount()) {
        r = v.recordCount();
        setRememberedRow(r);
    }
    if (r > 0)
        v.go(r);
}

// Follows moves made in the grid. While picking, the active cell is put back to the first column,
// so only whole rows are chosen in effect.
void PickerFrame::rowChanged(int)
{
    rememberCurrentRow();
    applyReadOnly(1);
    if (pickMode())
        Grid1->setActiveColumn(1);
}

void PickerFrame::setRowBack(std::function<QColor(int)> f)
{
    m_rowBack = std::move(f);
    Grid1->viewport()->update();
}

void PickerFrame::setPickerColumns(QList<ui::GridColumn> columns)
{
    for (ui::GridColumn &c : columns) {
        // Calls m_rowBack at painting time, so setRowBack() may be called before or after the
        // columns are set. Without a function it returns an invalid colour, meaning no row colour
        // of its own.
        c.dynamicBackColor = [this](const eng::Record &r) { return m_rowBack ? m_rowBack(r.recno()) : QColor(); };
        c.foreColor = QColor(Qt::black);
    }
    // Calling first() on an empty list is undefined, hence the test.
    if (!columns.isEmpty())
        columns.first().backColor = pick::kCodeColumn;
    Grid1->setRecordSource(&view());
    Grid1->setColumns(columns);
}

void PickerFrame::applyReadOnly(int columns)
{
    const bool pick = pickMode();
    // Columns count from 1, and the limit is cut to the columns the grid really has. While picking
    // they are all locked; in maintenance only those in m_alwaysReadOnly are.
    for (int n = 1; n <= qMin(columns, Grid1->columnCount()); ++n)
        Grid1->setColumnReadOnly(n, pick || m_alwaysReadOnly.contains(n));
}

void PickerFrame::showMode()
{
    Label1->setText(m_spec.subject + (pickMode() ? QStringLiteral(" 선택") : QStringLiteral(" 관리")));
}

void PickerFrame::showCellColour()
{
    Grid1->setSelectionColors(pickMode() ? pick::kPickCell : pick::kMaintainCell);
}

// ---------------------------------------------------------------- frame members

void PickerFrame::_exe(const QString &name)
{
    // Command1 is the way out for both modes, since pressQuit() clicks it for Esc and Enter.
    if (name == QLatin1String("Command1")) {
        handOver();
    } else if (name == QLatin1String("_command1")) {
        // The caption first, whether or not the add goes through.
        _command3->setCaption(QStringLiteral("선택"));
        addRow();
    } else if (name == QLatin1String("_command2")) {
        // The caption of _command3 serves as the switch here: deletion is possible only while it
        // reads 선택.
        if (_command3->caption() == QStringLiteral("선택"))
            gkey_chk(ui::Key::Del, 0, m_spec.keyName, 0);
    } else if (name == QLatin1String("_command3")) {
        // The mode is flipped first and the caption set from the new mode: leaving picking for
        // maintenance makes it 선택, going back makes it 수정.
        gkey_chk(ui::Key::F2, 0, m_spec.keyName, 0);
        _command3->setCaption(pickMode() ? QStringLiteral("수정") : QStringLiteral("선택"));
    }
}

// Returns true when the key was dealt with. Keys other than Enter, F2 and Del are turned away
// before the work area is touched.
bool PickerFrame::gkey_chk(int key, int, const QString &name, int)
{
    if (key != ui::Key::Enter && key != ui::Key::F2 && key != ui::Key::Del)
        return false;
    const GkeyEntry e = gkeyEntry(name);
    if (!e.alias.isEmpty())
        m_station.areas().select(e.alias);
    if (key == ui::Key::Enter) {
        if (!pickMode())
            return false; // the grid moves on as usual
        pressQuit();
        return true;
    }
    if (key == ui::Key::F2) {
        // Flipped before the redraw, because grid_color() and showMode() both ask pickMode() and
        // would otherwise show the mode just left.
        g().isediting = !g().isediting.get();
        grid_color(e.columns, name);
        showMode();
        return true;
    }
    // Only Del can get this far, the other two keys having returned above.
    deleteRow(e);
    return true;
}

void PickerFrame::deleteRow(const GkeyEntry &e)
{
    if (ui::messagebox(QStringLiteral("자료를 지움니까?"), ui::MB::YesNo | ui::MB::Stop, QStringLiteral("삭제"))
        != ui::ID::Yes)
        return;
    // The row deleted is the current one of the spec's view; the entry passed in only decides what
    // follows the deletion.
    eng::Cursor &v = view();
    if (v.eof())
        return;
    v.deleteRecord();
    if (e.requeryAfterDelete) {
        v.requery();
    } else {
        // Without a re-query the view steps back to the row before the deleted one. If that was
        // the first row, the step runs off the top and goTop() brings it back.
        v.skip(-1);
        if (v.bof())
            v.goTop();
    }
    refresh();
}

void PickerFrame::showModeLook(int columns)
{
    int n = qMin(columns, Grid1->columnCount());
    // Zero or less asks for as many columns as are visible. isColumnHidden() counts from 0, while
    // column() below counts from 1.
    if (columns <= 0) {
        n = 0;
        for (int c = 0; c < Grid1->columnCount(); ++c)
            n += Grid1->isColumnHidden(c) ? 0 : 1;
    }
    const bool pick = pickMode();
    _command3->setCaption(pick ? QStringLiteral("수정") : QStringLiteral("선택"));
    showMode();
    // The first column keeps the code colour in both modes. The others have it while picking and
    // turn white in maintenance.
    for (int c = 1; c <= n; ++c)
        Grid1->column(c).backColor = pick || c == 1 ? pick::kCodeColumn : pick::kWhite;
    applyReadOnly(n);
    showCellColour();
    Grid1->viewport()->update();
}

void PickerFrame::grid_color(int columns, const QString &)
{
    showModeLook(columns);
    // The row highlight follows the remembered row (the picker's own).
    rememberCurrentRow();
    // The highlight is limited to picking. The function asks for the mode and the remembered row
    // at each painting, so it need not be set again when either changes.
    setRowBack([this](int recno) { return pickMode() && recno == rememberedRow() ? pick::kHighlight : QColor(); });
    Grid1->refresh();
}

// ---------------------------------------------------------------- sorting

QString PickerFrame::currentCode()
{
    eng::Cursor &v = view();
    // An empty result at the end of the view tells locateCode() to leave the position alone.
    return v.eof() ? QString() : v.value(m_spec.codeField).toText().trimmed();
}

void PickerFrame::locateCode(const QString &code)
{
    if (code.isEmpty())
        return;
    const int f = view().requireField(m_spec.codeField);
    // Compares whole trimmed codes, unlike the search by beginning in seekCodeBeginning().
    view().locate([&](const eng::Record &r) { return r.value(f).toText().trimmed() == code; });
}

void PickerFrame::sortByColumn(int n, bool headerRed)
{
    const ui::GridColumn col = Grid1->column(n);
    eng::Cursor &v = view();
    // Taken before the order changes, so that the same record can be found again by its code after
    // sorting.
    const QString code = currentCode();
    // A bound column sorts by its field and a computed one by its source function. A column with
    // neither leaves the order as it is, though its header is still coloured when that is asked
    // for.
    if (!col.field.isEmpty()) {
        const int f = v.requireField(col.field);
        v.setOrder([f](const eng::Record &r) { return r.value(f); }, col.field);
    } else if (col.source) {
        v.setOrder(col.source, col.name);
    }
    if (headerRed)
        for (int c = 1; c <= Grid1->columnCount(); ++c)
            Grid1->setHeaderForeColor(c, c == n ? QColor(Qt::red) : QColor(Qt::black));
    refresh();
    locateCode(code);
    Grid1->refresh();
}

// ---------------------------------------------------------------- boxes

void PickerFrame::onLeave(ui::TextBox *box, std::function<void()> fn)
{
    // Both handlers share one function object through the pointer, so any state the function keeps
    // is common to leaving by key and leaving by focus.
    auto run = std::make_shared<std::function<void()>>(std::move(fn));
    // Enter, Tab and Shift+Tab run the action and count as handled; other keys are left to the
    // box.
    box->keyPress = [run](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter) && !k.is(ui::Key::Tab) && !k.is(ui::Key::BackTab))
            return false;
        (*run)();
        return true;
    };
    box->valid = [run] {
        (*run)();
        return true;
    };
}

void PickerFrame::searchDone()
{
    refresh();
    Grid1->setFocus();
    // The grid fires no row change for a move made by code: the remembered
    // row takes the row reached, so Enter hands over the row found.
    rememberCurrentRow();
}

void PickerFrame::seekCodeBeginning(const QString &typed)
{
    eng::Cursor &v = view();
    const int f = v.requireField(m_spec.codeField);
    const QString t = typed.trimmed();
    // An empty search text is the beginning of any code, so the first row tested matches.
    v.locate([&](const eng::Record &r) { return r.value(f).toText().trimmed().startsWith(t); });
    searchDone();
}

bool PickerFrame::addAllowed(ui::TextBox *codeBox, const QString &refusal, bool checkInputChk)
{
    // A code is required in each case; INPUT_CHK has to be 1 only if the caller asks for that
    // check. A refusal returns the focus to the code box.
    if (!codeBox->value().trimmed().isEmpty() && (!checkInputChk || g().input_chk.get() == 1.0))
        return true;
    ui::messagebox(refusal);
    codeBox->setFocus();
    return false;
}

// ---------------------------------------------------------------- deleted rows

void PickerFrame::enableDeletedRowsSwitch()
{
    Label1->dblClick = [this] { toggleDeletedRows(); };
}

void PickerFrame::toggleDeletedRows()
{
    // This view only: the station keeps hiding deleted rows everywhere else.
    m_deletedShown = !m_deletedShown;
    // The view and the grid's delete mark are switched together, so that rows shown in spite of
    // deletion can be told apart.
    view().setShowsDeleted(m_deletedShown);
    Grid1->setDeleteMark(m_deletedShown);
    Grid1->refresh();
}

// ---------------------------------------------------------------- hand-over and close

void PickerFrame::escape()
{
    pressQuit();
}

// Going through the button gives the keyboard the same path as the mouse. The focus moves first,
// so an open cell or box loses it before the hand-over starts.
void PickerFrame::pressQuit()
{
    // The button's own click (CommandButton::click is its handler member).
    Command1->setFocus();
    static_cast<QAbstractButton *>(Command1)->click();
}

void PickerFrame::closeMaintenance()
{
    g().isediting = false;
    release();
    g().head = 0.0;
}

// An empty result means the picker was in maintenance and has already been closed, so the caller
// must stop there. Otherwise the view is selected and, if asked for, put on the remembered row
// before any values are read from it.
std::optional<HandOverPlan> PickerFrame::beginHandOver(PickerKind kind, bool toRememberedRow)
{
    const HandOverPlan plan = handOverPlan(shippingStation(m_station), kind, handOverFlags(g()));
    if (plan.maintenance) {
        closeMaintenance();
        return std::nullopt;
    }
    m_station.areas().select(m_spec.alias);
    if (toRememberedRow)
        goRememberedRow();
    return plan;
}

void PickerFrame::finishHandOver(const HandOverPlan &plan, const std::function<PickWrites(PickTarget)> &writes)
{
    if (plan.maintenance) {
        closeMaintenance();
        return;
    }
    // The writes function is called once per target of the plan. Failures are gathered, so one
    // missing target does not stop the others.
    QStringList missed;
    for (const PickTarget t : plan.targets)
        missed << writePick(m_station, t, writes(t));
    g().isediting = false;
    // HEAD keeps its value when the plan names none.
    if (plan.headAfter)
        g().head = *plan.headAfter;
    refresh();
    release();
    // Thrown only after the flags are reset and the form released, so the picker closes even when
    // some targets were missed.
    if (!missed.isEmpty())
        throw missedTargets(missed);
}

bool PickerFrame::queryUnload()
{
    // Only a picker with a close box closes by it: without a hand-over and
    // without the release steps.
    if (!m_spec.closeBox)
        return false;
    // releaseSteps() reads this later and then leaves out the marker removal and the deferred
    // print.
    m_closedByBox = true;
    return true;
}

void PickerFrame::Destroy()
{
    releaseSteps();
}

void PickerFrame::releaseSteps()
{
    // The view outlives the picker, so deleted rows must be hidden again before it closes.
    if (m_deletedShown) {
        m_deletedShown = false;
        view().setShowsDeleted(false);
    }
    if (!m_closedByBox && shippingStation(m_station)) {
        // Removes only a marker this picker wrote itself, and does so before a pending print is
        // run.
        if (m_markerWritten)
            removePickerMarker(m_station.folder(), m_spec.marker);
        if (m_spec.deferredPrint)
            runPendingDeferredPrint(m_station);
    }
    // Done for every kind of closing, the close box included, since the form behind would
    // otherwise stay disabled.
    if (g().form_chk.get().isSet())
        g().form_chk.get()->setEnabled(true);
}

void PickerFrame::writeMarker()
{
    if (shippingStation(m_station) && !m_spec.marker.isEmpty()) {
        writePickerMarker(m_station.folder(), m_spec.marker);
        // Set only after the write succeeded: if it throws, the flag stays false and closing does
        // not try to remove a marker.
        m_markerWritten = true;
    }
}

} // namespace st
