/*
 * Turns the field list of the selected work area into the text of a server insert and keeps it in
 * a local table. generatedProgram chooses a form for each field, makeSqlText lays the result out
 * as lines, and storeMakeSql writes them to the row of that table name. make_sql1 chains these
 * steps, and the dialog checks its two inputs before calling it.
 */
#include "common/make_sql.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/local_table.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QPointer>

namespace st {

namespace {

QStringList threeToALine(const QStringList &items, const QString &indent)
{
    // Five items give two lines, "a, b, c," and "d, e": a line ends in a comma only while more
    // items follow it. An empty list gives no lines.
    QStringList lines;
    for (int i = 0; i < items.size(); i += 3)
        lines << indent + items.mid(i, 3).join(QStringLiteral(", ")) + (i + 3 < items.size() ? QStringLiteral(",") : QString());
    return lines;
}

} // namespace

InsertProgram generatedProgram(const eng::FieldList &fields, const QString &table, const QString &handle)
{
    // The flag is true for exactly "nhnd1"; the comparison regards case and does not trim, so
    // callers pass a trimmed handle.
    InsertProgram p{QStringLiteral("SQL\\") + table, table, handle == QLatin1String("nhnd1"), {}};
    for (const eng::FieldDef &f : fields) {
        InsertColumn c{f.name};
        switch (f.type) {
        case 'D':
        case 'T':
            c.form = InsertForm::Date;
            break;
        case 'N':
        case 'F':
        case 'I':
        case 'Y':
        case 'B':
            c.form = InsertForm::Number;
            // A width of 10 gives 8. A width of 1 is first raised to 3 and gives 1, so the
            // subtraction cannot go below zero for narrow fields.
            c.width = (f.width < 2 ? 3 : f.width) - 2;
            c.decimals = f.decimals;
            break;
        // These columns keep the form that InsertColumn starts with.
        default: // character and memo fields as they are, others as their text
            break;
        }
        p.columns << c;
    }
    return p;
}

QString makeSqlText(const eng::FieldList &fields, const QString &table, const QString &handle)
{
    const InsertProgram p = generatedProgram(fields, table, handle);
    QStringList columns;
    for (const InsertColumn &c : p.columns)
        columns << insertColumnText(c);
    QStringList lines;
    lines << QStringLiteral("* %1: the current row of the selected work area into %2").arg(p.name, p.table);
    lines << QStringLiteral("INSERT INTO %1 (").arg(p.table);
    // Appends each column line as a line of its own, so the join below treats them like the fixed
    // lines.
    lines << threeToALine(columns, QStringLiteral("    "));
    lines << QStringLiteral(")");
    lines << QString();
    lines << QStringLiteral("EXECUTE ON %1").arg(handle);
    lines << QStringLiteral("COMMIT ON %1").arg(handle);
    // The join puts a line end only between lines, so the last line gets its own here.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void storeMakeSql(const QString &path, const QString &table, const QString &text, const QDateTime &now)
{
    // The table is opened here directly and not through the station's work areas, so the caller's
    // selected area is not used for it.
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    const int name = t.requireField(u"file_name");
    const QString key = table.trimmed();
    bool found = false;
    // Stops on the first matching row and leaves the record pointer there, because the replace
    // calls below write to the current row. The loop must not move on after a match.
    for (t.goTop(); !t.eof(); t.skip())
        if (t.value(name).toText().trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    // Without a match the scan has run past the last row, so a new row is needed before anything
    // can be written.
    if (!found)
        t.appendBlank();
    // Written for a found row too, so the name takes the spelling of the latest call: a row "k17"
    // becomes "K17" when generating for K17.
    t.replace(name, key);
    t.replace(u"SQL문", text);
    // Time and date both come from the same now, so a run around midnight cannot pair the time of
    // one day with the date of the other. The time is kept as text.
    t.replace(u"time", now.time().toString(QStringLiteral("HH:mm:ss")));
    t.replace(u"date", now.date());
    t.close();
}

void make_sql1(Station &s, const QString &table, const QString &handle)
{
    const eng::Cursor &c = s.areas().current();
    // The text needs the trimmed names, while storeMakeSql trims the table name itself for its
    // key.
    storeMakeSql(s.path(QStringLiteral("TEST\\MAKE_SQL")), table, makeSqlText(c.fields(), table.trimmed(), handle.trimmed()),
                 eng::Clock::instance().now());
}

namespace {

class MakeSqlForm : public ui::Form {
    Q_OBJECT
public:
    explicit MakeSqlForm(Station &s, QWidget *parent = nullptr)
        : ui::Form(QStringLiteral("make_sql1"), parent)
        , m_s(s)
    {
        setWindowTitle(QStringLiteral("make_sql1"));
        setFixedSize(360, 150);
        // The area is read here for the note only; make_sql1 asks for the current area again when
        // the button is pressed. The two agree as long as the selection does not change while the
        // dialog is open.
        const int area = s.areas().selected();
        auto *note = new ui::Label(QStringLiteral("Label1"),
                                   QStringLiteral("작업 영역 %1 (%2) 의 필드로 만듭니다").arg(area).arg(s.areas().alias(area)), this);
        note->setGeometry(10, 8, 340, 22);
        auto *l1 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("서버 테이블"), this);
        l1->setGeometry(10, 38, 90, 24);
        m_table = new ui::TextBox(QStringLiteral("Text1"), this);
        m_table->setGeometry(104, 38, 160, 24);
        auto *l2 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("연결"), this);
        l2->setGeometry(10, 70, 90, 24);
        m_handle = new ui::TextBox(QStringLiteral("Text2"), this);
        m_handle->setGeometry(104, 70, 80, 24);
        m_handle->setValue(QStringLiteral("nhnd"));
        auto *ok = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("만들기"), this);
        ok->setGeometry(104, 108, 80, 28);
        auto *cancel = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("취소"), this);
        cancel->setGeometry(190, 108, 80, 28);
    }

    void _exe(const QString &button) override
    {
        if (button == QLatin1String("Command1")) {
            const QString table = m_table->value().trimmed();
            const QString handle = m_handle->value().trimmed();
            // The handle must match in lower case, so "NHND1" is refused. After the message the
            // dialog stays open with the typed values.
            if (table.isEmpty() || (handle != QLatin1String("nhnd") && handle != QLatin1String("nhnd1"))) {
                ui::messagebox(QStringLiteral("서버 테이블 이름과 연결(nhnd 또는 nhnd1)을 넣으십시오."),
                               ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
                return;
            }
            release();
            make_sql1(m_s, table, handle);
        } else if (button == QLatin1String("Command2")) {
            release();
        }
    }
    void escape() override { release(); }

private:
    Station &m_s;
    ui::TextBox *m_table;
    ui::TextBox *m_handle;
};

} // namespace

void runMakeSql1(Station &s)
{
    auto *f = new MakeSqlForm(s);
    f->showModal();
}

} // namespace st

#include "make_sql.moc"
