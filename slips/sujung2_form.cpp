/*
 * Works on two sets of records: the listing, which the grid shows and which can be edited freely,
 * and the day's slip view, which holds the slips themselves. slipOfCurrentRow joins them by
 * finding the view's row for the listing's current one, and carries() decides whether that link
 * may be used at all. Edits, actions and additions change the view's slips first and the listing
 * afterwards, so a refusal leaves the listing as it was. m_touched gathers the schedule codes for
 * closeOldSlipManager, while m_addedRow and m_addedBase bridge the time between addSlip and the
 * entry of the new slip's load.
 */
#include "slips/sujung2_form.h"

#include "common/main_form.h"
#include "console/open.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "engine/unitofwork.h"
#include "masters/schedule_recount.h"
#include "masters/slip_numbering.h"
#include "slips/day_listing.h"
#include "slips/old_slip_grid.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "slips/slip_corrections.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPointer>
#include <QUuid>

namespace st {

namespace {

// The fields whose corrections reach the day's slip; the rest stay in the
// listing.
bool carried(const QString &field)
{
    static const QStringList fields = {u"LUBE"_qs, u"NUGE2"_qs, u"TIME"_qs, u"CNO"_qs, u"BNO"_qs};
    return fields.contains(field);
}

constexpr int kLoadColumn = 9;

// lcymd, which the console's Load creates.
QString startUpDay(const Globals &g)
{
    // When the variable neither exists nor is set, the day is an empty text.
    return g.lcymd.exists() || g.lcymd.isSet() ? g.lcymd.get() : QString();
}

} // namespace

Sujung2Form::Sujung2Form(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("sujung2"), parent)
    , m_s(s)
    , m_grid(buildOldSlipScreen(*this, {{"Command2", "회차발행"},
                                        {"Command3", "재 발 행"},
                                        {"Command5", "삭  제"},
                                        {"Command9", "추  가"},
                                        {"Command10", "전체발행"}}))
{
    // Kept behind the other windows, as the old form was (a hint the
    // window system may or may not follow).
    setWindowFlag(Qt::WindowStaysOnBottomHint, true);
    // Both buttons get the same right-click question, whose answer is kept in a global and read by
    // printAll.
    for (const char *name : {"Command3", "Command10"})
        control<ui::CommandButton>(QString::fromLatin1(name))->rightClick = [this] { askPreview(); };
}

eng::Cursor &Sujung2Form::listing()
{
    return m_s.areas().area(m_area);
}

eng::ViewCursor &Sujung2Form::song()
{
    return daySlipView(m_s, objectName());
}

void Sujung2Form::Init()
{
    Globals &g = m_s.g();
    g.old_colm = QStringLiteral("Column1");
    g.so_pos = 1.0;
    const ListingOpen o = openListing(m_s);
    // Must be set before listing() is called, which looks the cursor up by this number.
    m_area = o.area;
    eng::Cursor &l = listing();
    bindOldSlipGrid(*m_grid, l, g, QColor(240, 208, 48), [this] { return m_sorted; },
                    {.sort = [this](int column) { sortBy(column); },
                     .store = [this](int column, const eng::Value &value) { return storeCell(column, value); },
                     // A move off the slip just added ends its pending load.
                     .moved = [this] {
                         // activeRow counts from 1 and m_addedRow from 0: an added row 4 is the
                         // grid's row 5. Leaving it drops the base, so a load typed there later is
                         // treated like one on any other row.
                         if (m_grid->activeRow() != m_addedRow + 1)
                             m_addedBase.reset();
                     }});
    // Shown after the grid is bound, so the form is already complete behind the message box.
    if (!o.message.isEmpty()) {
        m_openingMessage = o.message;
        ui::messagebox(o.message, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
    }
}

void Sujung2Form::sortBy(int column)
{
    if (sortOldSlipGrid(*m_grid, listing(), m_s.g(), column, m_sorted, OldSlipManager::Sujung2))
        m_grid->setActiveColumn(column);
}

bool Sujung2Form::carries()
{
    Globals &g = m_s.g();
    if (carriesToServer(g))
        return true;
    // The message appears once per form; later calls on another work day just return false.
    if (!m_toldOtherDay) {
        m_toldOtherDay = true;
        ui::messagebox(QStringLiteral("작업일 %1 은(는) 일자 화일의 날(%2)이 아닙니다.\n"
                                      "고친 내용은 이 목록에만 남고, 출하 송장과 예정에는 옮기지 않습니다.")
                           .arg(g.yydate.get(), startUpDay(g)),
                       ui::MB::OK | ui::MB::Information, QStringLiteral("확인"));
    }
    return false;
}

// Returns the row in the view, counted from 0, or -1 when corrections are not carried, the listing
// is at its end or no slip matches. Because it asks carries(), it may also show the message about
// the other work day.
int Sujung2Form::slipOfCurrentRow()
{
    if (!carries())
        return -1;
    eng::Cursor &l = listing();
    if (l.eof())
        return -1;
    return matchingSlip(song(), eng::Record(l, l.currentRow()));
}

void Sujung2Form::touch(int code)
{
    if (!m_touched.contains(code))
        m_touched << code;
}

// Stores one edited cell, in the day's slip first where the field is carried, then in the listing.
// False means that neither was changed.
bool Sujung2Form::storeCell(int column, const eng::Value &value)
{
    eng::Cursor &l = listing();
    const int row = l.currentRow();
    if (row < 0)
        return false;
    const QString field = m_grid->column(column).field;
    // The base goes along for one case only: the load of the row addSlip has just appended, as
    // long as the cursor has not left it.
    const std::optional<double> base =
        field == QLatin1String("LUBE") && row == m_addedRow ? m_addedBase : std::nullopt;
    SlipTruck truck;
    if (field == QLatin1String("CNO")) {
        // The truck is chosen once, before either record is changed, so that one choice serves
        // both the slip and the listing.
        truck = slipTruck(m_s, value.toText(), this);
        if (!truck.chosen)
            return false;
    }
    // Built separately for the slip and for the listing row, since the two records may hold
    // different values and a change is worked out from the record it is given.
    auto changeOf = [&](const eng::Record &r) {
        return field == QLatin1String("CNO") ? truckChange(r, truck.cno, truck.name)
                                              : slipCellChange(r, field, value, base);
    };
    if (carried(field)) {
        // With no matching slip the edit is not refused; it then stays in the listing.
        if (const int slip = slipOfCurrentRow(); slip >= 0) {
            eng::ViewCursor &v = song();
            // Has to run before the listing is changed: after a refusal the method returns with
            // the listing still showing the old value.
            const SlipStoreOutcome o = storeSlipChange(m_s, v, slip, changeOf(eng::Record(v, slip)));
            if (!o.refusal.isEmpty()) {
                ui::messagebox(o.refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
                return false;
            }
            for (int code : o.schedules)
                touch(code);
        }
    }
    applySlipChange(l, row, changeOf(eng::Record(l, row)));
    // A stored load ends the pending addition, even when it was typed in another row.
    if (field == QLatin1String("LUBE")) {
        m_addedBase.reset();
        m_addedRow = -1;
    }
    return true;
}

// Copies trip number, cumulative load and return mark from the view into the listing rows of one
// schedule. Rows that are deleted, belong to other schedules or have no matching slip are left
// alone.
void Sujung2Form::syncFromSlips(double code)
{
    eng::Cursor &l = listing();
    eng::ViewCursor &v = song();
    // The loop moves the listing's pointer, so the row is remembered and restored; -1 means there
    // was no current row.
    const int keep = l.eof() ? -1 : l.currentRow();
    const int fCode = l.requireField(u"CODE");
    for (int row = 0; row < l.recordCount(); ++row) {
        if (l.rowDeleted(row) || l.valueAt(row, fCode).toNumber() != code)
            continue;
        const int slip = matchingSlip(v, eng::Record(l, row));
        if (slip < 0)
            continue;
        // replace writes to the current record, so the pointer must be moved first. Rows count
        // from 0 and go() from 1: row 6 is record 7.
        l.go(row + 1);
        for (const char *f : {"NUGE1", "NUGE2", "CHEK", "CHEK_CONT"})
            l.replace(QString::fromLatin1(f), v.valueAt(slip, v.requireField(QString::fromLatin1(f))));
    }
    if (keep >= 0)
        l.go(keep + 1);
}

// Runs return, reissue or void on the slip behind the listing's current row, and does nothing when
// there is none.
void Sujung2Form::runAction(int code)
{
    const int slip = slipOfCurrentRow();
    if (slip < 0)
        return;
    eng::ViewCursor &v = song();
    // Puts the view on the matched slip before del_input, which is not told the row.
    v.go(slip + 1);
    // Read before the action, while the view still stands on the slip; syncFromSlips needs the
    // code afterwards.
    const double schedule = v.value(u"CODE").toNumber();
    touch(int(schedule));
    if (code == kActVoid) {
        // The trip numbers and cumulative loads of the schedule's later
        // counted slips close up, in the void's own transaction.
        SlipActionOptions options;
        // The row is captured by value, so the renumbering starts from the voided slip even if the
        // view's pointer has moved by then.
        options.alsoInUnit = [slip](eng::ViewCursor &song) { renumberAfterVoid(song, slip); };
        const SlipActionOutcome o = st::del_input(m_s, code, {}, SlipActionForm::Program, options);
        // Without a written void no numbers have shifted, and the listing needs no update.
        if (o.written)
            syncFromSlips(schedule);
    } else {
        st::del_input(m_s, code, {}, SlipActionForm::Program);
    }
    m_grid->refresh();
    m_grid->setFocus();
}

// Adds a slip for the current schedule with its load still open, then puts the cursor on the load
// column. The early exits end on that column too, but without a new slip.
void Sujung2Form::addSlip()
{
    Globals &g = m_s.g();
    eng::Cursor &y = m_s.areas().area(QStringLiteral("chul_yejung"));
    auto focusLoad = [this] {
        m_grid->refresh();
        m_grid->setFocus();
        m_grid->setActiveColumn(kLoadColumn);
    };
    if (y.eof()) {
        focusLoad();
        return;
    }
    const QString today = eng::yymmdd(eng::Clock::instance().today());
    // Uses the clock's date beside the start-up day, while the new slip itself is dated with
    // yydate.
    if (!addAllowed(y.value(u"CHK").toNumber(), today, startUpDay(g))) {
        focusLoad();
        return;
    }
    if (!carries()) {
        focusLoad();
        return;
    }
    eng::ViewCursor &v = song();
    const double code = y.value(u"CODE").toNumber();
    const AddBase base = addBase(v, code);
    QList<QPair<QString, eng::Value>> values = addedSlipValues(y);
    const QString day = g.yydate.get();
    values.append({QStringLiteral("DATE"), eng::Value(eng::parseDateText(day))});
    // After 3 trips and a cumulative load of 18 the new slip is trip 4 and still carries 18,
    // because its own load is not known yet.
    values.append({QStringLiteral("NUGE1"), eng::Value(base.trips + 1)});
    values.append({QStringLiteral("NUGE2"), eng::Value(base.cumulative)});
    // Numbered on the server as the load diversion numbers (the entity's
    // highest over every kind, void slips included), with the recount.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The slip number is given during the insert, so this unique key is what finds the new slip
    // again after the commit.
    values.append({QStringLiteral("ISSUE_KEY"), eng::Value(key)});
    const eng::ServerStatement insert = newSlipInsertStatement(values, day, SlipNumberScope::Entity, y.value(u"HON").toNumber(),
                                                               y.value(u"법인코드").toText(), 0);
    // The insert and the recount of its schedule share one unit of work, so the slip is not stored
    // without the recounted schedule.
    commitNewSlip(v.connection(), [&](eng::UnitOfWork &w) {
        w.exec(insert);
        for (const eng::ServerStatement &st : recountStatements(int(code), day))
            w.exec(st);
    });
    const int cono = slipNumberOfKey(v.connection(), key);
    touch(int(code));
    // The new slip is not in the view until it is queried again; without this, matchingSlip could
    // not find it when the load is typed.
    v.requery();
    refreshScheduleRows(m_s, {code});

    eng::Cursor &l = listing();
    l.appendBlank();
    // Values for which the listing has no field are skipped.
    for (const auto &[field, value] : values)
        if (l.fieldIndex(field) >= 0)
            l.replace(field, value);
    // The number is not among the values above, as it was known only after the commit.
    l.replace(u"CONO", eng::Value(cono));
    m_addedRow = l.currentRow();
    // Kept for storeCell, which passes it on when the load of this row is typed.
    m_addedBase = base.cumulative;
    g.now_recno = double(l.recno());
    focusLoad();
}

// Prints each visible row of the listing with the layout its PRT value selects, by way of the
// song3_prt buffer.
void Sujung2Form::printAll()
{
    if (ui::messagebox(QStringLiteral("송장발행 하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("아니오 예"))
        != ui::ID::Yes)
        return;
    eng::Cursor &l = listing();
    eng::Cursor &buffer = m_s.areas().area(QStringLiteral("song3_prt"));
    // Exactly 1 prints; any other value shows a preview.
    const bool preview = m_s.g().송장인쇄.get() != 1;
    const int keep = l.eof() ? -1 : l.currentRow();
    for (int row : l.visibleRows()) {
        l.go(row + 1);
        // The buffer is filled again for each slip, so it must be printed before the next row is
        // copied.
        copySlipToBuffer(l, buffer);
        printLayout(m_s, reissueLayout(l.value(u"PRT").toNumber()), buffer, preview, rpt::RowSource::FirstRecord);
    }
    if (keep >= 0)
        l.go(keep + 1);
    m_grid->refresh();
}

void Sujung2Form::askPreview()
{
    const int answer = ui::messagebox(QStringLiteral("미리보기로 설정하시겠습니가?"), ui::MB::YesNo | ui::MB::Stop,
                                      QStringLiteral("미리보기 설정"));
    // Yes stores 0, which printAll reads as preview; No stores 1, which prints.
    m_s.g().송장인쇄 = answer == ui::ID::Yes ? 0.0 : 1.0;
}

void Sujung2Form::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        close();
    else if (buttonName == QLatin1String("Command2"))
        runAction(kActReturn);
    else if (buttonName == QLatin1String("Command3"))
        runAction(kActReissue);
    else if (buttonName == QLatin1String("Command5"))
        runAction(kActVoid);
    else if (buttonName == QLatin1String("Command9"))
        addSlip();
    else if (buttonName == QLatin1String("Command10"))
        printAll();
}

void Sujung2Form::escape()
{
    close();
}

void Sujung2Form::close()
{
    // If the open cell cannot be stored, the form stays open and the collected schedules are kept.
    if (!m_grid->commitEdit())
        return;
    // Always false here, the value sujung1 passes on Esc to leave out the truck list.
    closeOldSlipManager(m_s, listing(), m_touched, false);
    release();
}

void Sujung2Form::Destroy()
{
    m_grid->setRecordSource(nullptr);
    eng::WorkAreas &areas = m_s.areas();
    // The area is closed only while it still carries the listing's alias; otherwise the number may
    // by now belong to another cursor.
    if (m_area > 0 && areas.alias(m_area).compare(kListingAlias, Qt::CaseInsensitive) == 0)
        areas.close(m_area);
    Globals &g = m_s.g();
    g.binsong1 = false;
    g.binsong2 = false;
}

// Keeps to one window: a second call brings the open form to the front. The QPointer turns null
// when the form is deleted, and released() covers a form that is finished but not yet deleted.
void openSujung2(Station &s)
{
    static QPointer<Sujung2Form> open;
    if (open && !open->released()) {
        open->raise();
        open->activateWindow();
        return;
    }
    open = new Sujung2Form(s);
    open->showWindow();
}

} // namespace st
