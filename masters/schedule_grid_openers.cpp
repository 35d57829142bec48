/*
 * Turns a double-click or Enter in a column of the schedule grid into the opening of the picker
 * for that column. The column number becomes a field name, the field a Subject and the Subject a
 * picker name; a column without a subject opens nothing. Each opening goes through pick, which
 * hands the request over in the station's globals before the picker runs. Cell handlers get there
 * through busy and pickForRow, which add the busy flags, the deferred print and the row position,
 * while the header calls pick directly.
 */
#include "masters/schedule_grid_openers.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "masters/deferred_print.h"
#include "masters/pickers.h"
#include "ui/grid.h"
#include "ui/keys.h"
#include "ui/messagebox.h"

namespace st {

namespace {

enum class Subject { None, Customer, Site, Mix, Aggregate, Binder };

// The code and the name column of a subject give the same result, in any letter case, so the
// Subject alone does not tell which of the two was hit. An empty field, as field() returns for a
// column out of range, gives None.
Subject subjectOf(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("SCODE") || f == QLatin1String("SAHO"))
        return Subject::Customer;
    if (f == QLatin1String("HCODE") || f == QLatin1String("HYUN"))
        return Subject::Site;
    if (f == QLatin1String("BCODE") || f == QLatin1String("BHAP"))
        return Subject::Mix;
    if (f == QLatin1String("GNO") || f == QLatin1String("GOL"))
        return Subject::Aggregate;
    if (f == QLatin1String("SNO") || f == QLatin1String("SIMEN"))
        return Subject::Binder;
    return Subject::None;
}

QString pickerOf(Subject s)
{
    switch (s) {
    case Subject::Customer: return QStringLiteral("ger");
    case Subject::Site: return QStringLiteral("hyun");
    case Subject::Mix: return QStringLiteral("bhap");
    case Subject::Aggregate: return QStringLiteral("gol");
    case Subject::Binder: return QStringLiteral("siment");
    case Subject::None: break;
    }
    return {};
}

const QString kShipped = QStringLiteral("출하량이 있는 것은 변경이 안됩니다.");

class GridOpeners : public ScheduleGridEvents {
public:
    GridOpeners(Station &s, MainFormBase &form, bool console) : m_s(s), m_form(form), m_console(console) {}

    void headerDblClick(int column) override
    {
        const Subject subject = subjectOf(field(column));
        if (subject == Subject::None)
            return;
        // The console passes the aggregate and binder cell on.
        const bool material = subject == Subject::Aggregate || subject == Subject::Binder;
        pick(pickerOf(subject), 10.0, material && m_console ? cell(column) : QString(), true);
    }

    bool keyPress(const ui::EngineKey &k, int column) override
    {
        if (!m_console || !k.is(ui::Key::Enter))
            return false;
        const Subject subject = subjectOf(field(column));
        eng::Cursor &y = schedules();
        if (subject == Subject::None || y.eof())
            return false;
        switch (subject) {
        case Subject::Customer:
        case Subject::Site: {
            const QString code = subject == Subject::Customer ? QStringLiteral("SCODE") : QStringLiteral("HCODE");
            if (!y.value(code).toText().trimmed().isEmpty())
                return false; // the grid moves on
            busy([&] { pickForRow(subject, QString()); });
            return true;
        }
        case Subject::Mix:
        case Subject::Aggregate:
        case Subject::Binder: {
            // Tested ahead of CH, so during a slip edit Enter brings neither the refusal nor a
            // picker.
            if (slipEdit())
                return false;
            if (y.value(u"CH").toNumber() > 0) {
                busy([] { ui::messagebox(kShipped, ui::MB::OK, QStringLiteral("확인")); });
                return true;
            }
            if (subject == Subject::Mix) {
                // The row's mix code as the name fragment: the pick is not
                // written into the schedule.
                busy([&] { pickForRow(subject, QString(), y.value(u"BCODE").toText().trimmed()); });
                return true;
            }
            const QString code = subject == Subject::Aggregate ? QStringLiteral("GNO") : QStringLiteral("SNO");
            if (!y.value(code).toText().trimmed().isEmpty())
                return false;
            // Only the code is known to be empty here. In the GOL or SIMEN column the cell can
            // still hold text, and that text is then what the picker gets.
            busy([&] { pickForRow(subject, cell(column)); });
            return true;
        }
        case Subject::None: break;
        }
        return false;
    }

    void dblClick(int column) override
    {
        const Subject subject = subjectOf(field(column));
        if (!m_console || (subject != Subject::Aggregate && subject != Subject::Binder))
            return;
        eng::Cursor &y = schedules();
        if (y.eof() || m_s.g().work.get() == 1.0 || slipEdit())
            return;
        const QString code = subject == Subject::Aggregate ? QStringLiteral("GNO") : QStringLiteral("SNO");
        // The row's code goes along even when the click was on GOL or SIMEN, and unlike with Enter
        // a filled code does not prevent the pick.
        busy([&] { pickForRow(subject, y.value(code).toText().trimmed()); });
    }

private:
    // Columns count from 1. With 8 columns, 0 and 9 give an empty name, which subjectOf turns into
    // None.
    QString field(int column) const
    {
        ui::Grid *g = m_form.Grid3();
        return column >= 1 && column <= g->columnCount() ? g->column(column).field : QString();
    }
    eng::Cursor &schedules() { return m_s.areas().area(QStringLiteral("chul_yejung")); }
    // The current row's text in a column.
    QString cell(int column)
    {
        eng::Cursor &y = schedules();
        const QString f = field(column);
        return y.eof() || f.isEmpty() ? QString() : y.value(f).toText().trimmed();
    }
    bool slipEdit() const
    {
        const Globals &g = m_s.g();
        return (g.임의발행.isSet() && g.임의발행.get() == 1.0) || (g.수정발행.isSet() && g.수정발행.get() == 1.0);
    }
    // The pick for the schedule row the grid stands on: recpos that row,
    // HEAD 0, pick mode.
    void pickForRow(Subject subject, const QString &look, const QString &argument = {})
    {
        // The position is taken before the picker runs, while the schedule area still stands on
        // the row the user acted on.
        m_s.g().recpos = double(schedules().recno());
        pick(pickerOf(subject), 0.0, look, false, argument);
    }

    // All four globals are assigned on each call, so no value of an earlier pick lingers. The grid
    // is refreshed after openPicker returns, to show what the pick changed.
    void pick(const QString &picker, double head, const QString &look, bool editing, const QString &argument = {})
    {
        Globals &g = m_s.g();
        g.head = head;
        g.look_code = look;
        g.form_chk = &m_form;
        g.isediting = editing;
        openPicker(m_s, picker, argument);
        m_form.Grid3()->refresh();
    }

    // A cell handler: the console busy while it runs, then the deferred
    // print steps.
    void busy(const std::function<void()> &f)
    {
        Globals &g = m_s.g();
        g.binsong1 = true;
        g.binsong2 = true;
        // The destructor clears both flags when busy is left: after runDeferredPrint on the normal
        // path, and also when f throws, in which case the deferred print is skipped. Without it an
        // error would leave the console marked busy.
        struct Done {
            Station &s;
            ~Done()
            {
                s.g().binsong1 = false;
                s.g().binsong2 = false;
            }
        } done{m_s};
        f();
        runDeferredPrint(m_s);
    }

    Station &m_s;
    MainFormBase &m_form;
    bool m_console;
};

} // namespace

std::unique_ptr<ScheduleGridEvents> scheduleGridOpeners(Station &s, MainFormBase &form, bool console)
{
    return std::make_unique<GridOpeners>(s, form, console);
}

} // namespace st
