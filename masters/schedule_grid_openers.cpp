#include "masters/schedule_grid_openers.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "masters/deferred_print.h"
#include "masters/pickers.h"
#include "ui/grid.h"
#include "ui/keys.h"

namespace st {

namespace {

enum class Subject { None, Customer, Site };

Subject subjectOf(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("SCODE") || f == QLatin1String("SAHO"))
        return Subject::Customer;
    if (f == QLatin1String("HCODE") || f == QLatin1String("HYUN"))
        return Subject::Site;
    return Subject::None;
}

class GridOpeners : public ScheduleGridEvents {
public:
    GridOpeners(Station &s, MainFormBase &form, bool console) : m_s(s), m_form(form), m_console(console) {}

    void headerDblClick(int column) override
    {
        switch (subjectOf(field(column))) {
        case Subject::Customer: maintain(QStringLiteral("ger")); break;
        case Subject::Site: maintain(QStringLiteral("hyun")); break;
        case Subject::None: break;
        }
    }

    bool keyPress(const ui::EngineKey &k, int column) override
    {
        if (!m_console || !k.is(ui::Key::Enter))
            return false;
        const Subject subject = subjectOf(field(column));
        if (subject == Subject::None)
            return false;
        eng::Cursor &y = schedules();
        const QString codeField = subject == Subject::Customer ? QStringLiteral("SCODE") : QStringLiteral("HCODE");
        if (y.eof() || !y.value(codeField).toText().trimmed().isEmpty())
            return false; // the grid moves on
        busy([&] {
            m_s.g().recpos = double(y.recno());
            pick(subject == Subject::Customer ? QStringLiteral("ger") : QStringLiteral("hyun"), 0.0, QString(), false);
        });
        return true;
    }

    void dblClick(int) override {}

private:
    QString field(int column) const
    {
        ui::Grid *g = m_form.Grid3();
        return column >= 1 && column <= g->columnCount() ? g->column(column).field : QString();
    }
    eng::Cursor &schedules() { return m_s.areas().area(QStringLiteral("chul_yejung")); }

    void maintain(const QString &picker) { pick(picker, 10.0, QString(), true); }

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
