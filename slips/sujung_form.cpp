/*
 * Shows the day's slips in a read-only grid and turns buttons and function keys into slip actions.
 * Init sets up the columns and callbacks, then grid_ini filters, orders and attaches the shared
 * chul_song cursor. Buttons and grid keys meet in the form's del_input, which calls st::del_input
 * and then brings grid, focus and now_recno up to date; a return first asks for a reason in a
 * panel on the form. now_recno drives the row highlight and m_marked the column highlight, so both
 * must be kept current when the record or the sort column changes.
 */
#include "slips/sujung_form.h"

#include "common/entity_filter.h"
#include "common/main_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/viewcursor.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QHeaderView>
#include <QStyle>

namespace st {

namespace {

// One grid column. An empty field means that the column has no source, and Init then gives it a
// source of empty text.
struct SlipColumn {
    const char *header;
    const char *field;
    const char *picture;
    int width;
};

// Columns 18 to 23 have no source; 18 to 22 carry their captions only.
const SlipColumn kColumns[] = {
    {"송장No", "CONO", "", 56},  {"예정No", "CODE", "99", 50},     {"거래처No", "SCODE", "999999", 1},
    {"거래처명", "SAHO", "", 130}, {"현장No", "HCODE", "9999", 1},   {"현장명", "HYUN", "", 130},
    {"배합No", "BCODE", "", 60},   {"배합명", "BHAP", "", 130},      {"출하량", "LUBE", "99.99", 56},
    {"출하누계", "NUGE2", "9999.99", 70}, {"시간", "TIME", "9999", 44}, {"차번", "CNO", "9999", 44},
    {"기사명", "NAME", "", 60},    {"대수", "NUGE1", "9999", 40},     {"호기", "BNO", "9", 36},
    {"구 분", "CHEK_CONT", "", 44}, {"비 고", "REMK", "", 120},      {"몰탈", "", "", 40},
    {"몰탈No", "", "", 50},        {"몰탈배합", "", "", 60},          {"몰탈량", "", "", 50},
    {" 구분", "", "", 40},         {"", "", "", 10}};

// Pads a number to ten places so that text order equals number order: 9 and 10 become "         9"
// and "        10", where unpadded text would put "10" first. Fractions are cut off.
QString number10(const eng::Value &v)
{
    return QString::number(qint64(v.toNumber())).rightJustified(10, u' ');
}

} // namespace

SujungForm::SujungForm(Station &s, double hon, QWidget *parent)
    : ui::Form(QStringLiteral("sujung"), parent)
    , m_s(s)
    , m_jepum_jong(hon)
{
    setWindowTitle(QStringLiteral("송장관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(1000, 640);

    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("송장관리"), this);
    title->setGeometry(10, 6, 200, 34);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    auto *hint = new ui::Label(QStringLiteral("Label2"), QStringLiteral("제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!"), this);
    hint->setGeometry(220, 14, 420, 24);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(10, 46, 980, 520);
    m_grid->setReadOnly(true);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    struct Button {
        const char *name;
        const char *caption;
    };
    const Button buttons[] = {{"Command2", "회차(F2)"},    {"Command3", "재발행(F3)"},  {"Command4", "수정발행(F4)"},
                              {"Command5", "삭제(Del)"},   {"Command6", "복구(Ins)"},   {"Command7", "호기수정(F5)"},
                              {"Command8", "탕수수정(F6)"}};
    int x = 10;
    for (const Button &b : buttons) {
        auto *c = new ui::CommandButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), this);
        c->setGeometry(x, 580, 110, 44);
        x += 116;
    }
    // Hidden but still created, with its entry in _exe; the same action stays on F6 in the grid.
    control<ui::CommandButton>(QStringLiteral("Command8"))->hide();
    // Every key on "재발행(F3)" goes to the older program first; Enter and
    // Space then press the button as usual.
    control<ui::CommandButton>(QStringLiteral("Command3"))->keyPress = [this](const ui::EngineKey &k) {
        const int code = k.code;
        // These keys call the shared st::del_input directly and not the form's method, so neither
        // the reason panel nor the form for a corrected issue is opened from here.
        if (code == ui::Key::Del || code == ui::Key::Ins || (code <= -1 && code >= -5)
            || (code == kActWaterTrucks && k.text == QLatin1String("M"))) {
            ui::guarded(QStringLiteral("del_input"), [&] { st::del_input(m_s, code, {}, SlipActionForm::Program); });
            m_grid->refresh();
            return true;
        }
        return false;
    };

    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(920, 580, 70, 44);

    // A child of the form and not a dialog, so it opens without a modal loop; it stays hidden
    // until showReason.
    m_reason = new QFrame(this);
    m_reason->setObjectName(QStringLiteral("con회차사유"));
    static_cast<QFrame *>(m_reason)->setFrameShape(QFrame::Box);
    m_reason->setAutoFillBackground(true);
    m_reason->setGeometry(250, 220, 500, 130);
    auto *label = new ui::Label(QStringLiteral("Label1"),
                                QStringLiteral("회차 사유를 입력한 후,  Enter 또는 \"확인\" 버턴을 누르세요."), m_reason);
    label->setGeometry(10, 8, 480, 24);
    m_reasonText = new ui::TextBox(QStringLiteral("txt회차사유"), m_reason);
    m_reasonText->setGeometry(10, 40, 480, 28);
    auto *ok = new ui::CommandButton(QStringLiteral("cmd회차확인"), QStringLiteral("확인"), m_reason);
    ok->setGeometry(300, 80, 90, 36);
    auto *cancel = new ui::CommandButton(QStringLiteral("cmd회차취소"), QStringLiteral("취소"), m_reason);
    cancel->setGeometry(400, 80, 90, 36);
    // Shared by the OK button and Enter. The text is read and the panel hidden before the action
    // runs, so that the panel does not cover the grid meanwhile.
    auto confirm = [this] {
        const QString reason = m_reasonText->value().trimmed();
        hideReason();
        del_input(kActReturn, reason);
    };
    ok->click = confirm;
    cancel->click = [this] { hideReason(); };
    m_reasonText->keyPress = [this, confirm](const ui::EngineKey &k) {
        if (k.is(ui::Key::Enter)) {
            // Key presses get their own guard under the button's name, so both ways of confirming
            // report errors alike.
            ui::guarded(QStringLiteral("cmd회차확인"), confirm);
            return true;
        }
        // Closes the panel alone; no slip is changed.
        if (k.is(ui::Key::Esc)) {
            hideReason();
            return true;
        }
        return false;
    };
    m_reason->hide();
}

void SujungForm::Init()
{
    Globals &g = m_s.g();
    g.binsong1 = true;
    g.binsong2 = true;
    // The main window is disabled while the list is open, and Destroy enables it again under the
    // same test.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(false);
    if (g.ch_vomu.get() == QLatin1String("VOMU"))
        control<ui::CommandButton>(QStringLiteral("Command2"))->hide();

    QList<ui::GridColumn> cols;
    int n = 0;
    for (const SlipColumn &c : kColumns) {
        ++n;
        ui::GridColumn col{.name = QStringLiteral("Column%1").arg(n),
                           .header = QString::fromUtf8(c.header),
                           .field = QString::fromUtf8(c.field),
                           .width = c.width,
                           .picture = QString::fromUtf8(c.picture),
                           .headerFont = m_grid->font(),
                           .resizable = false};
        // These columns show an empty text in each row and cannot be sorted, since sortBy finds no
        // known field for them.
        if (col.field.isEmpty())
            col.source = [](const eng::Record &) { return eng::Value(QString()); };
        // The colour of the current row wins over that of the marked column. n is copied, so each
        // column keeps its own number, while m_marked and now_recno are read anew at each
        // painting.
        col.dynamicBackColor = [this, n, &g](const eng::Record &r) {
            if (r.recno() == int(g.now_recno.get()))
                return QColor(0, 255, 255);
            return n == m_marked ? QColor(255, 255, 0) : QColor(255, 255, 255);
        };
        cols << col;
    }
    m_grid->setColumns(cols);
    m_grid->afterRowColChange = [this, &g](int column) {
        g.now_recno = double(m_grid->activeRow());
        // The active cell is held in the first column. The test stops the callback from setting
        // the column again once it is there.
        if (column != 1)
            m_grid->setActiveColumn(1);
        // The highlight covers a whole row, so the old and the new row both have to be repainted,
        // not just the cells that changed.
        m_grid->viewport()->update();
    };
    m_grid->headerClick = [this](int column) { sortBy(column); };
    m_grid->keyPress = [this](const ui::EngineKey &k, int) {
        // F2 is handled apart from the other keys because a return needs its reason first.
        if (k.is(ui::Key::F2)) {
            showReason();
            return true;
        }
        // The key's code is passed on unchanged as the action number.
        for (int code : {ui::Key::F3, ui::Key::F4, ui::Key::Del, ui::Key::Ins, ui::Key::F5, ui::Key::F6})
            if (k.is(code)) {
                del_input(code);
                return true;
            }
        // Esc does not close the list.
        return k.is(ui::Key::Esc);
    };
    grid_ini();
}

// Puts the list into its starting state: slip number order, first column marked, last slip
// current. It needs the columns, because markColumn reads their names, and so it runs at the end
// of Init.
void SujungForm::grid_ini()
{
    Globals &g = m_s.g();
    markColumn(1);
    g.so_pos = 1.0;
    // The grid is detached while filter, order and contents change, and attached again after the
    // requery.
    m_grid->setRecordSource(nullptr);
    eng::Cursor &song = m_s.areas().area(QStringLiteral("chul_song"));
    m_s.areas().select(QStringLiteral("chul_song"));
    법인_filter(song, g);
    const int fCono = song.requireField(u"CONO");
    song.setOrder([fCono](const eng::Record &r) { return eng::Value(number10(r.value(fCono))); }, QStringLiteral("CONO"));
    song.requery();
    m_grid->setRecordSource(&song);
    // In slip number order the last record has the highest number, so the list opens there.
    song.goBottom();
    g.now_recno = double(song.eof() ? 0 : song.recno());
    m_grid->refresh();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
}

// Moves the red header to another column and records that column's name in old_colm. The old
// header must be reset before m_marked is overwritten, or two headers would stay red.
void SujungForm::markColumn(int column)
{
    if (m_marked >= 1)
        m_grid->setHeaderForeColor(m_marked, QColor(0, 0, 0));
    m_marked = column;
    m_grid->setHeaderForeColor(column, QColor(255, 0, 0));
    m_s.g().old_colm = m_grid->columnName(column);
}

// Orders the list by the clicked column. A click on a field in neither list below, such as LUBE,
// changes nothing.
void SujungForm::sortBy(int column)
{
    eng::Cursor &song = m_s.areas().area(QStringLiteral("chul_song"));
    const QString field = m_grid->column(column).field;
    static const QStringList ordered = {u"CONO"_qs, u"CODE"_qs, u"SCODE"_qs, u"SAHO"_qs,
                                        u"HCODE"_qs, u"HYUN"_qs, u"TIME"_qs,  u"CNO"_qs};
    // A click on these marks the header and goes to the top, but the previous order stays in
    // force.
    static const QStringList markedOnly = {u"BCODE"_qs, u"BHAP"_qs, u"NAME"_qs, u"BNO"_qs};
    if (!ordered.contains(field) && !markedOnly.contains(field))
        return;
    markColumn(column);
    if (field == QLatin1String("CONO")) {
        const int fCono = song.requireField(u"CONO");
        // Slip number order is the one case that keeps the current slip: its number is noted
        // before the order changes and looked up afterwards. If it is not found, the list goes to
        // the top.
        const eng::Value keep = song.eof() ? eng::Value() : song.value(fCono);
        song.setOrder([fCono](const eng::Record &r) { return eng::Value(number10(r.value(fCono))); }, field);
        if (!song.locate([&](const eng::Record &r) { return r.value(fCono).toNumber() == keep.toNumber(); }))
            song.goTop();
    } else {
        if (field == QLatin1String("CODE")) {
            const int fCode = song.requireField(u"CODE"), fCono = song.requireField(u"CONO");
            // Two padded numbers form a key of 20 characters, so slips are ordered by CODE and,
            // within the same CODE, by CONO: 3 with 12 comes before 3 with 100, and both before 20
            // with 1.
            song.setOrder([=](const eng::Record &r) { return eng::Value(number10(r.value(fCode)) + number10(r.value(fCono))); },
                          field);
        } else if (ordered.contains(field)) {
            const int f = song.requireField(field);
            // Ordered by the bare field value, without the padding used for the two number
            // columns.
            song.setOrder([f](const eng::Record &r) { return r.value(f); }, field);
        }
        song.goTop();
    }
    // Set again after the move, or the highlight would stay on the record that was current before.
    m_s.g().now_recno = double(song.eof() ? 0 : song.recno());
    m_grid->refresh();
    m_grid->setActiveColumn(1);
}

// Runs one action on the current slip and updates the list. The shared function does the work;
// this method adds the form for a corrected issue and the handling of the focus.
void SujungForm::del_input(int nKey, const QString &pRemark)
{
    const SlipActionOutcome o = st::del_input(m_s, nKey, pRemark, SlipActionForm::Method);
    eng::Cursor &song = m_s.areas().area(QStringLiteral("chul_song"));
    if (o.written && nKey == kActCorrected) {
        // The id is available only from a view. With another kind of cursor, or at its end, the id
        // is 0 and no form is opened.
        auto *view = dynamic_cast<eng::ViewCursor *>(&song);
        const qint64 id = view && !view->eof() ? view->currentId() : 0;
        if (id)
            openCorrectedIssue(m_s, id);
    }
    m_s.g().now_recno = double(song.eof() ? 0 : song.recno());
    m_grid->refresh();
    // After a corrected issue the focus is not pulled back to the grid. It also stays where it is
    // when the question was not answered.
    if (o.answered && nKey != kActCorrected) {
        m_grid->setFocus();
        m_grid->setActiveColumn(1);
    }
}

// Opens the reason panel with the slip's present remark, so that an existing text can be kept or
// extended.
void SujungForm::showReason()
{
    eng::Cursor &song = m_s.areas().area(QStringLiteral("chul_song"));
    m_reasonText->setValue(song.eof() ? QString() : song.value(u"REMK").toText());
    m_reason->show();
    // Brings the panel above the grid, which shares the same parent.
    m_reason->raise();
    m_reasonText->setFocus();
}

void SujungForm::hideReason()
{
    m_reason->hide();
    m_grid->setFocus();
}

void SujungForm::_exe(const QString &buttonName)
{
    static const QList<QPair<QString, int>> codes = {{u"Command3"_qs, kActReissue}, {u"Command4"_qs, kActCorrected},
                                                     {u"Command5"_qs, kActVoid},    {u"Command6"_qs, kActRestore},
                                                     {u"Command7"_qs, kActPlantSwap}, {u"Command8"_qs, kActTripOnly}};
    if (buttonName == QLatin1String("Command1")) {
        // Both flags are cleared when the list is left by its quit button, before the form is
        // released.
        m_s.g().수정발행 = 0.0;
        m_s.g().임의발행 = 0.0;
        release();
        return;
    }
    // The button does not act at once: del_input runs when the reason is confirmed.
    if (buttonName == QLatin1String("Command2")) {
        showReason();
        return;
    }
    for (const auto &[name, code] : codes)
        if (name == buttonName)
            del_input(code);
}

void SujungForm::Destroy()
{
    // The cursor belongs to the work areas and outlives the form, so the grid must give it up
    // here.
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    g.binsong1 = false;
    g.binsong2 = false;
    // The deferred plant prints (prt_chk, prt_chk2) act only on flags that
    // no part of the station raises: nothing waits for the list.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

void openSlipList(Station &s, double hon)
{
    auto *form = new SujungForm(s, hon);
    Globals &g = s.g();
    // The global reference is used when it exists, so the open list can be reached through it;
    // otherwise a local one serves for the length of the modal run.
    if (g.sujung_name.exists()) {
        ui::runModal(g.sujung_name.ref(), form);
        return;
    }
    ui::FormRef<ui::Form> local;
    ui::runModal(local, form);
}

} // namespace st
