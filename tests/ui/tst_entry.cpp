// Typed entry, as a dispatcher types it: the same text into a bound text box
// and into a grid cell over the same field, stored as the field's value or
// refused with the reason shown and the focus kept; numeric boxes with a
// picture.
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "support/modaldriver.h"
#include "support/responder.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;
using eng::MemCursor;
using eng::Value;

namespace {

const QString kTitle = QStringLiteral("입력 확인");

// One row of each field type, as the screens bind them.
std::unique_ptr<MemCursor> fields()
{
    auto c = std::make_unique<MemCursor>(QStringLiteral("chul_yejung"),
                                         eng::FieldList{{QStringLiteral("YE"), 'N', 7, 2},
                                                        {QStringLiteral("NUGE"), 'N', 4, 0},
                                                        {QStringLiteral("DATE"), 'D', 8, 0},
                                                        {QStringLiteral("SAHO"), 'C', 10, 0}});
    c->appendRow({12.5, 7, QDate(2024, 3, 7), QStringLiteral("처음")});
    c->goTop();
    return c;
}

// A value of the row as the table's expectations write it.
QString shown(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Number: return QString::number(v.toNumber());
    case Value::Type::Date: return eng::dateText(v.toDate());
    default: return v.toText().trimmed();
    }
}

// A form with a text box and a grid column bound to one field of c (none
// when c is null).
class Host : public Form {
public:
    explicit Host(MemCursor *c = nullptr, const QString &field = {}) : Form(QStringLiteral("entry"))
    {
        auto *lay = new QVBoxLayout(this);
        box = new TextBox(QStringLiteral("Text1"), this);
        next = new TextBox(QStringLiteral("Text2"), this);
        grid = new Grid(QStringLiteral("Grid1"), this);
        lay->addWidget(box);
        lay->addWidget(next);
        lay->addWidget(grid);
        resize(420, 260);
        if (c) {
            box->bindField(c, field);
            grid->setRecordSource(c);
            grid->setColumns({{.name = QStringLiteral("Column1"), .field = field, .readOnly = false}});
        }
    }
    // Shows the form and gives the focus to where a dispatcher types: the
    // box, or the editor of the grid's cell.
    QLineEdit *startTyping(bool inGrid)
    {
        show();
        if (!QTest::qWaitForWindowActive(this))
            return nullptr;
        if (!inGrid) {
            box->setFocus();
            return box;
        }
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && editor->objectName() == QLatin1String("cellEditor") ? editor : nullptr;
    }
    TextBox *box, *next;
    Grid *grid;
};

} // namespace

class TstEntry : public QObject {
    Q_OBJECT
private slots:
    void typedEntry_data();
    void typedEntry();
    void refusalBehindARealBox_data();
    void refusalBehindARealBox();
    void numericBoxWithPicture_data();
    void numericBoxWithPicture();
    void boundTextTakesItsWidth_data();
    void boundTextTakesItsWidth();
};

void TstEntry::typedEntry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // over the whole old text; empty: the text deleted
    QTest::addColumn<QString>("stored"); // the field afterwards
    QTest::addColumn<QString>("refusal"); // part of the box's text; empty: accepted
    QTest::newRow("N(7,2) number") << "YE" << "1234.5" << "1234.5" << "";
    QTest::newRow("N(7,2) rounded to its decimals") << "YE" << "1234.567" << "1234.57" << "";
    QTest::newRow("N(7,2) negative") << "YE" << "-12.5" << "-12.5" << "";
    QTest::newRow("N(7,2) letters are not typed") << "YE" << "abc" << "12.5" << "";
    QTest::newRow("N(7,2) a second point is not typed") << "YE" << "12.3.4" << "12.34" << "";
    QTest::newRow("N(7,2) too large: refused") << "YE" << "12345678" << "12.5" << "들어가지 않습니다";
    QTest::newRow("N(7,2) a lone sign: refused") << "YE" << "-" << "12.5" << "숫자가 아닙니다";
    QTest::newRow("N(7,2) deleted: zero") << "YE" << "" << "0" << "";
    QTest::newRow("N(4,0) rounded to a whole number") << "NUGE" << "12.5" << "13" << "";
    QTest::newRow("N(4,0) too large: refused") << "NUGE" << "12345" << "7" << "들어가지 않습니다";
    QTest::newRow("D leap day") << "DATE" << "2024.02.29" << "2024.02.29" << "";
    QTest::newRow("D with dashes") << "DATE" << "2024-03-08" << "2024.03.08" << "";
    QTest::newRow("D no such day: refused") << "DATE" << "2023.02.29" << "2024.03.07" << "없는 날짜";
    QTest::newRow("D no such month: refused") << "DATE" << "2024.13.01" << "2024.03.07" << "없는 날짜";
    QTest::newRow("D not a date: refused") << "DATE" << "내일" << "2024.03.07" << "없는 날짜";
    QTest::newRow("D deleted: the empty date") << "DATE" << "" << "    .  .  " << "";
    QTest::newRow("C Korean") << "SAHO" << "곰달건설" << "곰달건설" << "";
    QTest::newRow("C digits stay text") << "SAHO" << "1,234" << "1,234" << "";
}

void TstEntry::typedEntry()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    for (const bool inGrid : {false, true}) {
        const QString where = inGrid ? QStringLiteral("grid cell") : QStringLiteral("text box");
        auto c = fields();
        const Value before = c->value(field);
        tst::MessageBoxResponder r;
        if (!refusal.isEmpty())
            r.expectContaining(refusal, kTitle, ID::OK);
        Host f(c.get(), field);
        QLineEdit *edit = f.startTyping(inGrid);
        QVERIFY2(edit, qPrintable(where));
        edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            tst::typeText(edit, typed);
        QPointer<QLineEdit> editor(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY2(r.ok(), qPrintable(where + QStringLiteral(": ") + r.report()));
        QCOMPARE(shown(c->value(field)), stored);
        if (!refusal.isEmpty()) {
            // Refused: nothing stored, the text as typed, the focus kept.
            QVERIFY2(editor && QApplication::focusWidget() == editor, qPrintable(where));
            QCOMPARE(editor->text(), typed);
            QVERIFY(before.sameAs(c->value(field)));
        } else {
            QVERIFY2(QApplication::focusWidget() != editor.data(), qPrintable(where));
        }
    }
}

void TstEntry::refusalBehindARealBox_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::newRow("text box") << false;
    QTest::newRow("grid cell") << true;
}

// The refusal's box is a real window that takes the focus while it is
// open: the box or cell editor still holds the typed text and gets the
// focus back, and nothing was stored.
void TstEntry::refusalBehindARealBox()
{
    QFETCH(bool, inGrid);
    auto c = fields();
    Host f(c.get(), QStringLiteral("DATE"));
    QLineEdit *edit = f.startTyping(inGrid);
    QVERIFY(edit);
    QPointer<QLineEdit> editor(edit);
    edit->selectAll();
    tst::typeText(edit, QStringLiteral("2023.02.29"));
    tst::ModalDriver d;
    QString said;
    d.on(QStringLiteral("messagebox"), [&](QWidget *w) {
        said = static_cast<MessageDialog *>(w)->text();
        tst::savePng(w, QStringLiteral("entry-refused"));
        static_cast<QDialog *>(w)->done(ID::OK);
    });
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(said.contains(QLatin1String("2023.02.29")));
    QVERIFY(editor);
    // The window system gives the window back its activation (the offscreen
    // platform does not): its focus is still in the editor.
    QCOMPARE(f.focusWidget(), editor.data());
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QApplication::focusWidget(), editor.data());
    QCOMPARE(editor->text(), QStringLiteral("2023.02.29"));
    QCOMPARE(shown(c->value(u"DATE")), QStringLiteral("2024.03.07"));
    // Mended and left: stored.
    editor->selectAll();
    tst::typeText(editor, QStringLiteral("2024.02.29"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(shown(c->value(u"DATE")), QStringLiteral("2024.02.29"));
}

void TstEntry::numericBoxWithPicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("selectAll"); // Ctrl+A before typing, else the cursor at the end
    QTest::addColumn<int>("erase");      // Backspaces before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownAfter");
    // The old box filled the picture by position: "31.42" became 314.2.
    QTest::newRow("typed over a picture") << "999.99" << 0.0 << true << 0 << "31.42" << 31.42 << " 31.42";
    QTest::newRow("after Ctrl+A it takes what is typed") << "999.99" << 12.5 << true << 0 << "7" << 7.0 << "  7.00";
    QTest::newRow("thousands marks of the picture are kept")
        << "9,999.99" << 1234.5 << false << 1 << "1" << 1234.51 << "1,234.51";
    QTest::newRow("whole tons") << "99,999" << 0.0 << true << 0 << "24500" << 24500.0 << "24,500";
}

// A numeric box bound to a number with a picture: it takes the typed text as
// a number and shows it in its picture once it is left.
void TstEntry::numericBoxWithPicture()
{
    QFETCH(QString, picture);
    QFETCH(double, start);
    QFETCH(bool, selectAll);
    QFETCH(int, erase);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shownAfter);
    MemCursor c(QStringLiteral("ch_ip1"), {{QStringLiteral("S_LUBE"), 'N', 9, 2}});
    c.appendRow({start});
    c.goTop();
    Host f;
    f.box->setMask(picture);
    f.box->bindField(&c, QStringLiteral("S_LUBE"));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.box->value(), eng::picture(start, picture));
    f.box->setFocus();
    if (selectAll)
        QTest::keyClick(f.box, Qt::Key_A, Qt::ControlModifier);
    else
        f.box->end(false);
    for (int i = 0; i < erase; ++i)
        QTest::keyClick(f.box, Qt::Key_Backspace);
    tst::typeText(f.box, typed);
    QTest::keyClick(f.box, Qt::Key_Tab);
    QCOMPARE(c.value(u"S_LUBE").toNumber(), stored);
    QCOMPARE(f.box->value(), shownAfter);
    // The same box unbound, given a number by code: the same typing.
    TextBox loose(QStringLiteral("Text9"), &f);
    loose.setMask(picture);
    loose.setValue(Value(start));
    QVERIFY(loose.isNumeric());
    f.layout()->addWidget(&loose);
    loose.show();
    loose.setFocus();
    if (selectAll)
        QTest::keyClick(&loose, Qt::Key_A, Qt::ControlModifier);
    else
        loose.end(false);
    for (int i = 0; i < erase; ++i)
        QTest::keyClick(&loose, Qt::Key_Backspace);
    tst::typeText(&loose, typed);
    QTest::keyClick(&loose, Qt::Key_Tab);
    QCOMPARE(loose.number(), stored);
    QCOMPARE(loose.value(), shownAfter);
}

void TstEntry::boundTextTakesItsWidth_data()
{
    QTest::addColumn<QString>("how"); // keys, paste, ime
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // SAHO is 10 bytes; a Hangul syllable takes 2.
    QTest::newRow("keys: five syllables of six") << "keys" << "" << false << "가나다라마바" << "가나다라마";
    QTest::newRow("keys: never half a syllable") << "keys" << "abc" << false << "가나다라" << "abc가나다";
    QTest::newRow("keys: ASCII to the last byte") << "keys" << "" << false << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("paste: what fits") << "paste" << "" << false << "가나다라마바" << "가나다라마";
    QTest::newRow("paste over a selection") << "paste" << "가나다라마" << true << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("input method: the last byte pair") << "ime" << "abcdefgh" << false << "가" << "abcdefgh가";
    QTest::newRow("input method: one byte short") << "ime" << "abcdefghi" << false << "가" << "abcdefghi";
}

// A box bound to a text field takes no more than the field's CP949 width,
// and never half a character, however the text comes.
void TstEntry::boundTextTakesItsWidth()
{
    QFETCH(QString, how);
    QFETCH(QString, start);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto c = fields();
    c->replace(u"SAHO", start);
    Host f(c.get(), QStringLiteral("SAHO"));
    QLineEdit *edit = f.startTyping(false);
    QVERIFY(edit);
    if (selectAll)
        edit->selectAll();
    else
        edit->end(false);
    if (how == QLatin1String("keys")) {
        tst::typeText(edit, typed);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent e;
        e.setCommitString(typed);
        QCoreApplication::sendEvent(edit, &e);
    }
    QCOMPARE(edit->text(), shown);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(c->value(u"SAHO").toText().trimmed(), shown);
}

QTEST_MAIN(TstEntry)
#include "tst_entry.moc"
