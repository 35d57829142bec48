/*
 * Edits the mapping and mixing settings in the first row of PP. Init binds the grid and most text
 * boxes to PP fields, while the two option groups are filled once from its texts and written back
 * only when Command6 closes the screen. Four small functions translate between those stored texts
 * and the option numbers. The main screen is disabled from Init until Destroy.
 */
#include "batchrec/settings_form.h"

#include "batchrec/batch_tables.h"
#include "batchrec/form_refs.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QRadioButton>
#include <QStyle>

namespace st::batchrec {

// Anything but "QC", a blank field included, selects option 1. Since wqcOf writes the choice back
// on leaving, a blank wqc becomes "W1".
int waterOption(const QString &wqc) { return wqc.trimmed() == QLatin1String("QC") ? 2 : 1; }

QString wqcOf(int option) { return option == 1 ? QStringLiteral("W1") : QStringLiteral("QC"); }

// Blank or unknown text gives 0, which matches none of the group's three buttons. Surrounding
// blanks do not matter: "W1   " gives 2.
int splitOption(const QString &w1w2)
{
    const QString t = w1w2.trimmed();
    return t == QLatin1String("W1/W2") ? 1 : t == QLatin1String("W1") ? 2 : t == QLatin1String("W2") ? 3 : 0;
}

QString w1w2Of(int option)
{
    // The last case takes every number other than 1 and 2, so 0 also yields "W2".
    return option == 1 ? QStringLiteral("W1/W2") : option == 2 ? QStringLiteral("W1") : QStringLiteral("W2");
}

namespace {

// A caption: a greyed, inactive button.
ui::CommandButton *caption(const QString &name, const QString &text, const QRect &at, QWidget *parent)
{
    auto *b = new ui::CommandButton(name, text, parent);
    b->setGeometry(at);
    b->setEnabled(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The parent owns the box, and the returned pointer is often dropped: Init finds the boxes again
// by name, so a name changed here has to change there too.
ui::TextBox *box(const QString &name, const QString &mask, const QRect &at, QWidget *parent)
{
    auto *t = new ui::TextBox(name, parent);
    t->setGeometry(at);
    t->setMask(mask);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

} // namespace

SettingsForm::SettingsForm(Station &st, int plant, QWidget *parent)
    : ui::Form(QStringLiteral("ss%1").arg(plant), parent)
    , m_st(st)
{
    setWindowTitle(QStringLiteral("자료 조건"));
    resize(720, 300);
    setAutoFillBackground(true);
    // No title bar: a frame marks the screen over the one below.
    auto *border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setGeometry(rect());
    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("동하중 관리 위한 기초자료"), this);
    QFont hf = heading->font();
    hf.setPointSize(14);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setGeometry(12, 8, 400, 30);

    caption(QStringLiteral("Command1"), QStringLiteral("배합자료"), QRect(12, 46, 80, 50), this);
    m_grid = new ui::Grid(QStringLiteral("Grid6"), this);
    m_grid->setGeometry(96, 46, 612, 50);
    // Without scroll bars the grid is a strip for a single row, in keeping with the rule in Init
    // that only the first row of PP may be edited.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    caption(QStringLiteral("Command2"), QStringLiteral("물"), QRect(12, 110, 60, 54), this);
    m_water = new ui::OptionGroup(QStringLiteral("WATER"), {QStringLiteral(" WATER1 "), QStringLiteral(" QC ")},
                                  Qt::Vertical, this);
    m_water->setGeometry(76, 110, 110, 54);
    caption(QStringLiteral("Command3"), QStringLiteral("표면수"), QRect(200, 110, 60, 76), this);
    m_split = new ui::OptionGroup(QStringLiteral("Optiongroup1"),
                                  {QStringLiteral(" W1/W2 "), QStringLiteral(" W1 "), QStringLiteral(" W2 ")},
                                  Qt::Vertical, this);
    m_split->setGeometry(264, 110, 110, 76);

    caption(QStringLiteral("Command4"), QStringLiteral("비  율"), QRect(390, 110, 60, 26), this);
    caption(QStringLiteral("Command5"), QStringLiteral("W1     W2"), QRect(456, 110, 120, 26), this);
    box(QStringLiteral("Text1"), QStringLiteral("999"), QRect(456, 140, 50, 24), this);
    new ui::Label(QStringLiteral("Label2"), QStringLiteral(":"), this);
    findChild<ui::Label *>(QStringLiteral("Label2"))->setGeometry(510, 140, 10, 24);
    box(QStringLiteral("Text2"), QStringLiteral("999"), QRect(524, 140, 50, 24), this);

    caption(QStringLiteral("Command7"), QStringLiteral("뱃치 간격"), QRect(390, 176, 80, 26), this);
    box(QStringLiteral("Text7"), QStringLiteral("999"), QRect(476, 176, 50, 24), this);

    caption(QStringLiteral("Command8"), QStringLiteral("희석1"), QRect(390, 212, 60, 26), this);
    auto *t5 = box(QStringLiteral("Text5"), QStringLiteral("9"), QRect(456, 212, 30, 24), this);
    // Text5 is the fixed left side of the ratio. Init sets it to 1 and Text8 shows ad1, so an ad1
    // of 3 reads 1 : 3.
    t5->setEnabled(false);
    auto *c1 = new ui::Label(QStringLiteral("Label3"), QStringLiteral(":"), this);
    c1->setGeometry(490, 212, 10, 24);
    box(QStringLiteral("Text8"), QStringLiteral("9"), QRect(504, 212, 30, 24), this);
    caption(QStringLiteral("Command9"), QStringLiteral("희석2"), QRect(390, 244, 60, 26), this);
    auto *t6 = box(QStringLiteral("Text6"), QStringLiteral("9"), QRect(456, 244, 30, 24), this);
    t6->setEnabled(false);
    auto *c2 = new ui::Label(QStringLiteral("Label4"), QStringLiteral(":"), this);
    c2->setGeometry(490, 244, 10, 24);
    box(QStringLiteral("Text9"), QStringLiteral("9"), QRect(504, 244, 30, 24), this);

    auto *quit = new ui::CommandButton(QStringLiteral("Command6"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("기초자료 관리 나가기!!!"));
    quit->setGeometry(660, 250, 48, 40);
}

void SettingsForm::Init()
{
    setFormEnabled(m_st.g().super_name.get(), false);
    // Taken as a reference without a test, so PP has to be open before this screen is.
    eng::Cursor &pp = m_st.areas().area(area::PP);
    m_st.areas().select(area::PP);
    pp.goTop();
    // Rows count from 0 here, but recno() and go() count from 1. Row 0 is therefore record 1,
    // which is why the code below uses first + 1.
    const int first = pp.currentRow();

    QList<ui::GridColumn> cols;
    const QList<BatchMaterial> &mats = batchMaterials();
    for (int i = 0; i < mats.size(); ++i) {
        // Columns take two digits, except those headed A3 and A4, which have no mask and so accept
        // other text as well.
        const bool masked = mats[i].header != u"A3" && mats[i].header != u"A4";
        cols << ui::GridColumn{.name = QStringLiteral("Column%1").arg(i + 1),
                               .header = mats[i].header,
                               .field = mats[i].ppField,
                               .width = 34,
                               .readOnly = false,
                               .alignment = Qt::AlignRight | Qt::AlignVCenter,
                               .headerAlignment = Qt::AlignCenter,
                               .inputMask = masked ? QStringLiteral("99") : QString()};
    }
    // Only the first row is the mapping row: a move to another goes back
    // to it and on to " W1/W2 ".
    m_grid->setRowCondition([first](const eng::Record &r) { return r.recno() == first + 1; });
    m_grid->setRecordSource(&pp);
    m_grid->setColumns(cols);
    auto toSplit = [this] {
        if (QRadioButton *b = m_split->button(1))
            b->setFocus();
    };
    // Down and PgDn would leave the mapping row, so they move the focus to the first split option
    // instead. Returning true claims the key; other keys get false and stay with the grid.
    m_grid->keyPress = [toSplit](const ui::EngineKey &k, int) {
        if (k.is(ui::Key::Down) || k.is(ui::Key::PgDn)) {
            toSplit();
            return true;
        }
        return false;
    };
    // The handler keeps a reference to the PP cursor, so PP must stay open as long as this screen
    // does.
    m_grid->afterRowColChange = [this, first, toSplit, &pp](int) {
        // Acts only when the row has really changed. Should go() or the refresh call this handler
        // again, the cursor is already back on the first row and the second call does nothing.
        if (pp.currentRow() != first) {
            pp.go(first + 1);
            m_grid->refresh();
            toSplit();
        }
    };

    // Ties boxes made in the constructor to fields of PP. Edits in them go through the binding, so
    // _exe has no need to save them.
    for (const auto &[name, field] : {std::pair{"Text1", "lq1"}, std::pair{"Text2", "lq2"}, std::pair{"Text7", "spc_time"},
                                      std::pair{"Text6", "ad1"}, std::pair{"Text8", "ad1"}, std::pair{"Text9", "ad1"}}) {
        auto *t = control<ui::TextBox>(QLatin1String(name));
        t->bindField(&pp, QLatin1String(field));
        // ad1 shows in three boxes: a change in one shows in the others.
        if (QLatin1String(field) == QLatin1String("ad1"))
            t->lostFocus = [this] {
                for (const char *n : {"Text6", "Text8", "Text9"})
                    control<ui::TextBox>(QLatin1String(n))->refresh();
            };
    }
    // Text5 is bound to no field, so its constant is set by hand.
    control<ui::TextBox>(QStringLiteral("Text5"))->setValue(eng::Value(1.0));

    // The groups cannot be bound like the boxes, because PP stores texts and a group holds a
    // number: "QC" has to become 2 first.
    m_water->setValue(waterOption(pp.value(u"wqc").toText()));
    m_split->setValue(splitOption(pp.value(u"w1w2").toText()));
    m_grid->setFocus();
}

void SettingsForm::_exe(const QString &buttonName)
{
    if (buttonName != QLatin1String("Command6"))
        return;
    eng::Cursor &pp = m_st.areas().area(area::PP);
    // replace writes to the current row, and PP is shared and may have moved since Init, so the
    // cursor goes back to the first row before the two choices are stored.
    pp.goTop();
    pp.replace(u"wqc", eng::Value(wqcOf(m_water->value())));
    pp.replace(u"w1w2", eng::Value(w1w2Of(m_split->value())));
    release();
}

// Counterpart of the disabling in Init; without it the main screen would stay locked.
void SettingsForm::Destroy() { setFormEnabled(m_st.g().super_name.get(), true); }

} // namespace st::batchrec
