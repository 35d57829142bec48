// Key codes, text boxes (Valid, When, KeyPress, masks), forms, buttons,
// weak form references and the main window, on real offscreen widgets.
#include "engine/clock.h"
#include "engine/cursor.h"
#include "support/modaldriver.h"
#include "support/responder.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/keys.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ui;

namespace {

// Two text boxes above a button, on a form whose hooks only keep a record: button names in exe,
// Esc calls in escapes, runs of Destroy() in destroyed. The tests read these records to see which
// events got through to the form.
class EntryForm : public Form {
public:
    EntryForm() : Form(QStringLiteral("yej_input1"))
    {
        auto *lay = new QVBoxLayout(this);
        // The controls are made in focus order: Text17, Text18, then the button. The tests that
        // leave Text17 by Tab or Enter count on Text18 being next.
        text17 = new TextBox(QStringLiteral("Text17"), this);
        text18 = new TextBox(QStringLiteral("Text18"), this);
        button = new CommandButton(QStringLiteral("_command1"), QStringLiteral("추가"), this);
        lay->addWidget(text17);
        lay->addWidget(text18);
        lay->addWidget(button);
        resize(300, 200);
    }
    void _exe(const QString &name) override { exe << name; }
    void escape() override { ++escapes; }
    void Destroy() override { ++destroyed; }
    int destroyed = 0;
    TextBox *text17, *text18;
    CommandButton *button;
    QStringList exe;
    int escapes = 0;
};

// A modal form that disables the form under it while it is open, as the
// sub-forms of the main forms do.
class DisablingForm : public Form {
public:
    explicit DisablingForm(QWidget *under) : Form(QStringLiteral("hoching")), m_under(under) {}
    // Disabling a widget disables its children too, so the box that has the focus loses it.
    // modalGivesTheKeysBack() needs exactly this loss to have something to restore.
    void Init() override { m_under->setEnabled(false); }
    void Destroy() override { m_under->setEnabled(true); }

private:
    // Not owned. It has to be alive still when the form is released, because Destroy() enables it
    // again.
    QWidget *m_under;
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data. The class has no members, so no test leaves state here for the next one.
class TstControls : public QObject {
    Q_OBJECT
private slots:
    void keyCodes_data();
    void keyCodes();
    void keysReachKeyPress_data();
    void keysReachKeyPress();
    void validRefusingKeepsFocus();
    void enterMovesOnAndWhenSkips();
    void koreanTyping();
    void comboListChoice();
    void boundTextBox();
    void inputMasks_data();
    void inputMasks();
    void buttonsCallExeWithTheirName();
    void formKeysOnlyWithoutFocusedControl_data();
    void formKeysOnlyWithoutFocusedControl();
    void weakFormReferences();
    void modalAndModelessForms();
    void modalGivesTheKeysBack();
    void mainWindow();
    void modalDriverActions();
    void dialogs();
};

// A row is a Qt key with its modifiers and text, then the code and shift that engineKey() has to
// make of it. Shift is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift+V expects 3.
void TstControls::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("named"); // a named key code the result must (not) be
    QTest::addColumn<bool>("isNamed");
    const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << 13 << 0 << Key::Enter << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0 << "\r" << 13 << 0 << Key::Enter << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "" << 27 << 0 << Key::Esc << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << 9 << 0 << Key::Tab << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "" << 127 << 0 << Key::Backspace << true;
    QTest::newRow("Ins") << int(Qt::Key_Insert) << 0 << "" << 22 << 0 << Key::Ins << true;
    QTest::newRow("Del") << int(Qt::Key_Delete) << 0 << "" << 7 << 0 << Key::Del << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "" << 1 << 0 << Key::Home << true;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "" << 6 << 0 << Key::End << true;
    QTest::newRow("PgUp") << int(Qt::Key_PageUp) << 0 << "" << 18 << 0 << Key::PgUp << true;
    QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 0 << "" << 3 << 0 << Key::PgDn << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "" << 5 << 0 << Key::Up << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "" << 24 << 0 << Key::Down << true;
    // Shift leaves the code of an arrow key alone: still 24, still Key::Down, with only shift
    // changed to 1. The function keys below behave differently.
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << S << "" << 24 << 1 << Key::Down << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "" << 19 << 0 << Key::Left << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << "" << 4 << 0 << Key::Right << true;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << 28 << 0 << Key::F1 << true;
    // From F2 to F10 the codes run downwards, 1 minus the key's number: F2 is -1, F5 is -4 and F10
    // is -9. F1 does not follow this and has 28.
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "" << -1 << 0 << Key::F2 << true;
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "" << -4 << 0 << Key::F5 << true;
    QTest::newRow("F10") << int(Qt::Key_F10) << 0 << "" << -9 << 0 << Key::F10 << true;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << "" << 133 << 0 << Key::F11 << true;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << "" << 134 << 0 << Key::F12 << true;
    // With a modifier, F1 to F10 get codes of their own in blocks of ten: Shift starts at 84, Ctrl
    // at 94, and Alt ends at 113. Shift+F10 is therefore 84 + 9 = 93, and is() must no longer take
    // it for the plain key.
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << S << "" << 84 << 1 << Key::F1 << false;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << S << "" << 93 << 1 << Key::F10 << false;
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << C << "" << 94 << 2 << Key::F1 << false;
    QTest::newRow("Alt+F10") << int(Qt::Key_F10) << A << "" << 113 << 4 << Key::F10 << false;
    // F11 and F12 lie outside those blocks, in pairs: plain 133 and 134, Shift 135 and 136, Ctrl
    // 137 and 138, Alt 139 and 140.
    QTest::newRow("Shift+F11") << int(Qt::Key_F11) << S << "" << 135 << 1 << Key::F11 << false;
    QTest::newRow("Ctrl+F11") << int(Qt::Key_F11) << C << "" << 137 << 2 << Key::F11 << false;
    QTest::newRow("Alt+F11") << int(Qt::Key_F11) << A << "" << 139 << 4 << Key::F11 << false;
    QTest::newRow("Shift+F12") << int(Qt::Key_F12) << S << "" << 136 << 1 << Key::F12 << false;
    QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << C << "" << 138 << 2 << Key::F12 << false;
    QTest::newRow("Alt+F12") << int(Qt::Key_F12) << A << "" << 140 << 4 << Key::F12 << false;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << C << "\x10" << 16 << 2 << Key::CtrlP << true;
    // A Ctrl letter's code is its place in the alphabet, which collides with some named keys: V is
    // the 22nd letter and Ins is 22 as well, G meets Del at 7 and M meets Enter at 13. The code
    // alone cannot tell them apart, so is() has to look at more than that.
    QTest::newRow("Ctrl+V is not Ins") << int(Qt::Key_V) << C << "\x16" << 22 << 2 << Key::Ins << false;
    QTest::newRow("Ctrl+G is not Del") << int(Qt::Key_G) << C << "\x07" << 7 << 2 << Key::Del << false;
    QTest::newRow("Ctrl+M is not Enter") << int(Qt::Key_M) << C << "\r" << 13 << 2 << Key::Enter << false;
    // The text is empty here, so the 22 can only be worked out from the key itself.
    QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << (C | S) << "" << 22 << 3 << Key::Ins << false;
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << 97 << 0 << 0 << false;
    QTest::newRow("A") << int(Qt::Key_A) << S << "A" << 65 << 1 << 0 << false;
    // A composed syllable comes without a usable key; its code is the character's Unicode value.
    QTest::newRow("Hangul") << int(Qt::Key_unknown) << 0 << "가" << 0xAC00 << 0 << 0 << false;
}

void TstControls::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(int, named);
    QFETCH(bool, isNamed);
    const auto k = engineKey(key, Qt::KeyboardModifiers(mods), text);
    QVERIFY(k.has_value());
    QCOMPARE(k->code, code);
    QCOMPARE(k->shift, shift);
    // Rows with named 0, such as plain letters, have no named key to compare with.
    if (named)
        QCOMPARE(k->is(named), isNamed);
    // A modifier pressed on its own is not a key to the engine: engineKey() returns an empty
    // optional, and callers have to test for that before they use the result.
    QVERIFY(!engineKey(Qt::Key_Shift, Qt::ShiftModifier, {}).has_value());
}

void TstControls::keysReachKeyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << 133 << 0;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << 16 << 2;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 24 << 0;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 24 << 1;
    // The Alt block ends with F10 at 113, so F2 is eight lower, at 105.
    QTest::newRow("Alt+F2") << int(Qt::Key_F2) << int(Qt::AltModifier) << 105 << 4;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13 << 0;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 27 << 0;
}

// keyCodes() checks the translation alone; this one sends the events to a box in an active window,
// so the focus handling and the box's own key handling lie on the way. A key that one of them used
// up would never arrive in got.
void TstControls::keysReachKeyPress()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, code);
    QFETCH(int, shift);
    EntryForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QList<EngineKey> got;
    f.text17->keyPress = [&](const EngineKey &k) {
        got << k;
        return true; // NODEFAULT: the box does nothing with it
    };
    f.text17->setFocus();
    QTest::keyClick(f.text17, Qt::Key(key), Qt::KeyboardModifiers(mods));
    // One call for press and release together; a handler run on both would give two.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].code, code);
    QCOMPARE(got[0].shift, shift);
    QVERIFY(f.text17->hasFocus()); // kept keys do not move on
    // Matters for the Esc row: a key kept by the box must not go on to the form's escape().
    QCOMPARE(f.escapes, 0);
}

// Valid runs when the focus is about to leave the box, whether by Tab, Enter or a click elsewhere.
// Four refused attempts raise validRuns to 4 while lost stays 0; the fifth, with 12 in the box, is
// let through and raises both counters by one.
void TstControls::validRefusingKeepsFocus()
{
    tst::MessageBoxResponder r;
    EntryForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    int validRuns = 0;
    f.text17->valid = [&] {
        ++validRuns;
        if (f.text17->value() == QStringLiteral("12"))
            return true;
        messagebox(QStringLiteral("코드를 확인하세요."), 48, QStringLiteral("확인"));
        return false;
    };
    int lost = 0;
    f.text17->lostFocus = [&] { ++lost; };
    f.text17->setFocus();
    QVERIFY(f.text17->hasFocus());

    // The answer is queued before the key is sent, because the message box opens inside keyClick()
    // and nothing after that call could answer it.
    r.expect(QStringLiteral("코드를 확인하세요."), QStringLiteral("확인"), ID::OK);
    QTest::keyClick(f.text17, Qt::Key_Tab);
    QVERIFY(f.text17->hasFocus());
    r.expect(QStringLiteral("코드를 확인하세요."), QStringLiteral("확인"), ID::OK);
    QTest::keyClick(f.text17, Qt::Key_Return);
    QVERIFY(f.text17->hasFocus());
    r.expect(QStringLiteral("코드를 확인하세요."), QStringLiteral("확인"), ID::OK);
    // The click has to go through the window. Sent straight to Text18, it would skip the place
    // where a refusal can still stop it.
    tst::clickWidget(f.text18);
    QVERIFY(f.text17->hasFocus());
    // The click on the button is swallowed too: it does not run _exe.
    r.expect(QStringLiteral("코드를 확인하세요."), QStringLiteral("확인"), ID::OK);
    tst::clickWidget(f.button);
    QVERIFY(f.text17->hasFocus());
    QVERIFY(f.exe.isEmpty());
    QCOMPARE(validRuns, 4);
    QCOMPARE(lost, 0);
    // Clicks inside the box itself do not ask.
    tst::clickWidget(f.text17);
    QCOMPARE(validRuns, 4);

    // Nothing has been typed so far, so the box is empty and these two characters make exactly the
    // value that valid() accepts.
    tst::typeText(f.text17, QStringLiteral("12"));
    tst::clickWidget(f.text18);
    QVERIFY(f.text18->hasFocus());
    QCOMPARE(validRuns, 5);
    QCOMPARE(lost, 1);
    QVERIFY2(r.ok(), qPrintable(r.report()));
}

void TstControls::enterMovesOnAndWhenSkips()
{
    EntryForm f;
    auto *third = new TextBox(QStringLiteral("Text19"), &f);
    f.layout()->addWidget(third);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.text17->setFocus();
    QTest::keyClick(f.text17, Qt::Key_Return);
    QVERIFY(f.text18->hasFocus());
    // A box whose When refuses passes the focus on.
    f.text17->when = [] { return false; };
    f.text17->setFocus();
    // The event loop may need a turn to pass the focus on after setFocus() has returned, so the
    // check is repeated until it holds or times out.
    QTRY_VERIFY(!f.text17->hasFocus());
}

// A menu box: arrows on the closed box change the value (interactiveChange)
// but choose nothing; Enter in the open list and a click there choose.
void TstControls::comboListChoice()
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *combo = new ComboBox(QStringLiteral("Combo1"), &w);
    lay->addWidget(combo);
    combo->addItems({QStringLiteral(" 동하중(1)"), QStringLiteral(" 동하중(2)"), QStringLiteral(" 돌아가기")});
    // With no entry current, the first Down goes to index 0 and the second to index 1, which is
    // the value compared below.
    combo->setCurrentIndex(-1);
    QStringList chosen;
    int changes = 0;
    combo->interactiveChange = [&] { ++changes; };
    combo->listChoice = [&] { chosen << combo->value(); };
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->value(), QStringLiteral(" 동하중(2)"));
    QVERIFY(changes >= 1);
    QVERIFY(chosen.isEmpty());
    // The open list: Up, Enter chooses the entry.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    // The list opens on the current index 1, so a single Up lands on index 0.
    QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCOMPARE(chosen, QStringList{QStringLiteral(" 동하중(1)")});
    // A click on an entry of the open list.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // visualRect() answers in the coordinates of the viewport, so the click is sent to the
    // viewport and not to the view around it.
    const QRect r = combo->view()->visualRect(combo->view()->model()->index(2, 0));
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(chosen, (QStringList{QStringLiteral(" 동하중(1)"), QStringLiteral(" 돌아가기")}));
}

void TstControls::koreanTyping()
{
    EntryForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.text17->setFocus();
    QStringList typed;
    // Returning false leaves the key to the box, so each character lands both in typed and in the
    // text. With true the box would stay empty, as keysReachKeyPress() has it.
    f.text17->keyPress = [&](const EngineKey &k) { typed << k.text; return false; };
    // Hangul goes out as Key_unknown with the character as its text, so this passes only if both
    // the box and the key record work from the text and not from the key.
    tst::typeText(f.text17, QStringLiteral("곰달 A1"));
    QCOMPARE(f.text17->value(), QStringLiteral("곰달 A1"));
    QCOMPARE(typed.join(QString()), QStringLiteral("곰달 A1"));
}

void TstControls::boundTextBox()
{
    eng::MemCursor c(QStringLiteral("ch_ip1"),
                     {{QStringLiteral("CNO"), 'C', 4, 0}, {QStringLiteral("S_LUBE"), 'N', 6, 2}});
    c.appendRow({QStringLiteral("1234"), 12.5});
    c.appendRow({QStringLiteral("5678"), 20.0});
    // Both boxes show the cursor's current row, so it has to stand on the first row before their
    // values are read.
    c.goTop();
    EntryForm f;
    f.text17->bindField(&c, QStringLiteral("S_LUBE"));
    f.text18->bindField(&c, QStringLiteral("CNO"));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The field has two decimals, so 12.5 is shown as 12.50.
    QCOMPARE(f.text17->value(), QStringLiteral("12.50"));
    QCOMPARE(f.text18->value(), QStringLiteral("1234"));
    f.text17->setFocus();
    f.text17->selectAll();
    // selectAll() before this makes the typed text replace 12.50 instead of being added to it.
    tst::typeText(f.text17, QStringLiteral("7.25"));
    QTest::keyClick(f.text17, Qt::Key_Tab);
    QCOMPARE(c.value(u"S_LUBE").toNumber(), 7.25);
    c.skip();
    // skip() moves the cursor; refresh() then has the boxes read the row it stands on now.
    f.refresh();
    QCOMPARE(f.text17->value(), QStringLiteral("20.00"));
    QCOMPARE(f.text18->value(), QStringLiteral("5678"));
    // Leaving without a change stores nothing (a view would send nothing).
    f.text17->setFocus();
    // Changes the field behind the focused box, which last showed 20.00. If Tab stored the text
    // without first checking that it had been edited, the 30 would fall back to 20.
    c.replace(u"S_LUBE", 30.0);
    QTest::keyClick(f.text17, Qt::Key_Tab);
    QCOMPARE(c.value(u"S_LUBE").toNumber(), 30.0);
}

void TstControls::inputMasks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The leading 6 is a literal and the 9s take digits: typing 12345 fills the five places after
    // it and gives 612345.
    QTest::newRow("carrier code") << "699999" << "12345" << "612345";
    // A refused character uses up no place, so 1 and 2 end up side by side. The three places left
    // over read as blanks, which keeps the value six characters long.
    QTest::newRow("letters refused") << "699999" << "1a2" << "612   ";
    QTest::newRow("too long") << "9999" << "123456" << "1234";
    // The dots and the words at the end are literals: eight digits fill eight places and the
    // cursor steps over the dots by itself.
    QTest::newRow("work day") << "9999.99.99 자료보기" << "20240307" << "2024.03.07 자료보기";
    // The # places take a space as well as a digit, so the leading blank is kept.
    QTest::newRow("truck number") << "##99" << " 712" << " 712";
    QTest::newRow("upper") << "!!!" << "ab1" << "AB1";
}

// Types the same text twice, first with the cursor set to the start by hand and then after
// entering the box as Tab does. Both ways must show the same value.
void TstControls::inputMasks()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EntryForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.text17->setMask(mask);
    f.text17->setFocus();
    f.text17->setCursorPosition(0);
    tst::typeText(f.text17, typed);
    QCOMPARE(f.text17->value(), shown);
    // Entered by Tab (its text selected), the box types from its start.
    f.text17->setValue(QString());
    // A box that already has the focus gets no focus event from setFocus(), so it has to lose the
    // focus first for the Tab entry below to happen at all.
    f.text17->clearFocus();
    f.text17->setFocus(Qt::TabFocusReason);
    tst::typeText(f.text17, typed);
    QCOMPARE(f.text17->value(), shown);
    // Backspace clears the last typed position, literals stay.
    if (QByteArray(QTest::currentDataTag()) == "carrier code") {
        QTest::keyClick(f.text17, Qt::Key_Backspace);
        // The 5 turns into a blank in its own place: the value is still six characters long and
        // the literal 6 is untouched.
        QCOMPARE(f.text17->value(), QStringLiteral("61234 "));
    }
}

void TstControls::buttonsCallExeWithTheirName()
{
    EntryForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.button, Qt::LeftButton);
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Return);
    // One name comes from the click and one from Enter. The retrying compare allows for a call
    // that arrives after the event itself has returned.
    QTRY_COMPARE(f.exe, QStringList({QStringLiteral("_command1"), QStringLiteral("_command1")}));
    // The captioned button class: caption in Label2, a click on it is the button's.
    auto *mode = new CaptionButton(QStringLiteral("_command3"), QStringLiteral("수정"), &f);
    f.layout()->addWidget(mode);
    mode->show();
    QCOMPARE(mode->findChild<Label *>(QStringLiteral("Label2"))->text(), QStringLiteral("수정"));
    mode->setCaption(QStringLiteral("선택"));
    QCOMPARE(mode->caption(), QStringLiteral("선택"));
    tst::clickWidget(mode->Label2());
    QCOMPARE(f.exe.last(), QStringLiteral("_command3"));
    // control() finds a child by type and name. For a name the form does not have it throws
    // ErrMemberNotFound and does not hand back null, which the block below checks.
    QCOMPARE(f.control<TextBox>(QStringLiteral("Text18")), f.text18);
    try {
        f.control<TextBox>(QStringLiteral("Text99"));
        QFAIL("no error for a missing control");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrMemberNotFound));
    }
}

void TstControls::formKeysOnlyWithoutFocusedControl_data()
{
    QTest::addColumn<QString>("focus"); // object name of the control, empty: the form itself
    QTest::addColumn<bool>("reachForm");
    QTest::addColumn<int>("escapes");
    QTest::newRow("box") << "Text17" << false << 0;
    QTest::newRow("grid") << "Grid1" << false << 0;
    QTest::newRow("list") << "List1" << false << 0;
    QTest::newRow("button") << "_command1" << false << 0;
    QTest::newRow("form itself") << "" << false << 1;
    // The last two rows repeat the grid and the box with setControlKeysReachForm(true): the same
    // Esc now runs escape() once.
    QTest::newRow("a form that says so: grid") << "Grid1" << true << 1;
    QTest::newRow("a form that says so: box") << "Text17" << true << 1;
}

// The form's own key handler gets Esc only while none of its controls holds
// the focus: an Esc typed in a box, grid or list never reaches escape().
void TstControls::formKeysOnlyWithoutFocusedControl()
{
    QFETCH(QString, focus);
    QFETCH(bool, reachForm);
    QFETCH(int, escapes);
    EntryForm f;
    f.setControlKeysReachForm(reachForm);
    f.layout()->addWidget(new Grid(QStringLiteral("Grid1"), &f));
    f.layout()->addWidget(new ListBox(QStringLiteral("List1"), &f));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // findChild() searches descendants only and could never return the form, so the empty name is
    // handled apart.
    QWidget *target = focus.isEmpty() ? static_cast<QWidget *>(&f) : f.findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Escape);
    QCOMPARE(f.escapes, escapes);
    QVERIFY(f.isVisible()); // Esc never closes a form by itself
    QCOMPARE(QApplication::focusWidget(), target);
}

// A FormRef follows a form without owning it. isSet() has to turn false within release(), while
// data() may go on pointing at the object until its deletion has run.
void TstControls::weakFormReferences()
{
    FormRef<EntryForm> ref;
    QVERIFY(!ref);
    auto *f = new EntryForm;
    ref = f;
    QVERIFY(ref.isSet());
    ref->text17->setValue(QStringLiteral("x"));
    f->release();
    QVERIFY(!ref.isSet()); // at once, before the deletion runs
    // f can still be read here because the deletion waits for the event loop, which has not run
    // since release().
    QCOMPARE(f->destroyed, 1);
    // A second release() does not run Destroy() again, so the count stays at 1.
    f->release();
    QCOMPARE(f->destroyed, 1);
    try {
        // The object still exists in memory, yet going through the reference has to throw
        // ErrReleasedObject.
        ref->text17->setValue(QStringLiteral("y"));
        QFAIL("no error for a released form");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrReleasedObject));
    }
    QTRY_VERIFY(ref.data() == nullptr);
}

// After a modal form that disabled the form under it, the control that had
// the keys has them again (not the window's first control), in the active
// window.
void TstControls::modalGivesTheKeysBack()
{
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *under = new QWidget(main.clientArea());
    auto *first = new TextBox(QStringLiteral("Text1"), under);
    auto *second = new TextBox(QStringLiteral("Text2"), under);
    second->move(0, 30);
    under->show();
    // focusWidget() belongs to the active window, and being exposed does not make a window active.
    QApplication::setActiveWindow(&main);
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);
    bool firstLeft = false;
    // Hooked up while the second box has the focus. If the first box were given the keys for a
    // moment on the way back, it would have to lose them again and would show up here.
    first->lostFocus = [&] { firstLeft = true; };
    tst::ModalDriver d;
    // Has to be registered before runModal(), which does not return until the form is released.
    d.on(QStringLiteral("hoching"), [](QWidget *w) { static_cast<Form *>(w)->release(); });
    FormRef<Form> ref;
    runModal(ref, new DisablingForm(under));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(QApplication::activeWindow(), &main);
    QCOMPARE(QApplication::focusWidget(), second);
    QVERIFY(!firstLeft);
}

void TstControls::modalAndModelessForms()
{
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    tst::ModalDriver d;
    QPoint centreOffset;
    bool modal = false;
    FormRef<Form> ed_name;
    bool referenced = false;
    // This runs inside the modal loop while runModal() is still waiting. What holds only during
    // that time is copied into locals and checked after the return.
    d.on(QStringLiteral("yej_input1"), [&](QWidget *w) {
        modal = w->isModal();
        referenced = ed_name.data() == w;
        centreOffset = w->geometry().center() - main.geometry().center();
        auto *f = static_cast<Form *>(w);
        f->retval = QStringLiteral("1234");
        f->release();
    });
    // The one opener: the reference is set while the form is open, the
    // result comes back and the reference is empty after the release.
    QCOMPARE(runModal(ed_name, new EntryForm), QStringLiteral("1234"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(modal);
    QVERIFY(referenced);
    QVERIFY(!ed_name.isSet());
    // A form released by a click on its own button (the click's events may
    // run the deletion before the modal loop returns) still hands back its
    // result.
    d.on(QStringLiteral("yej_input1"), [](QWidget *w) { tst::clickWidget(static_cast<EntryForm *>(w)->button); });
    auto *clicked = new EntryForm;
    clicked->button->click = [clicked] {
        // The result is stored before release(), since from then on the form is due for deletion.
        clicked->retval = QStringLiteral("0/2");
        clicked->release();
    };
    QCOMPARE(runModal(ed_name, clicked), QStringLiteral("0/2"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // manhattanLength() adds the two offsets, so 2 and 2 pixels pass while 3 and 2 do not. The
    // value was recorded when the first form was open.
    QVERIFY2(centreOffset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(centreOffset.x()).arg(centreOffset.y())));

    auto *side = new EntryForm;
    side->move(10, 20);
    side->showModeless();
    // The form was created without a parent; showModeless() puts it into the main window's client
    // area, so the position below counts from that area's corner and not from the screen's.
    QCOMPARE(side->parentWidget(), main.clientArea());
    QVERIFY(!side->isWindow());
    QVERIFY(side->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(side->pos(), QPoint(10, 20));
    tst::savePng(&main, QStringLiteral("modeless-form"));
    side->release();
}

void TstControls::mainWindow()
{
    MainWindow main;
    QCOMPARE(main.size(), QSize(1020, 715));
    QVERIFY(!main.menuWidget() || !main.menuWidget()->isVisible());
    main.setCaption(QStringLiteral("기초 자료 정리중"));
    main.setCaption(QStringLiteral("통합 입,출고 시스템"));
    QCOMPARE(main.caption(), QStringLiteral("통합 입,출고 시스템"));
    // caption() knows the latest text only; the log keeps each one that was set, in order.
    QCOMPARE(main.captionLog(), QStringList({QStringLiteral("기초 자료 정리중"), QStringLiteral("통합 입,출고 시스템")}));
    main.setCloseBoxEnabled(false);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!(main.windowFlags() & Qt::WindowCloseButtonHint));
    // close() returns false when the window refuses, so a disabled close box also holds against a
    // close from code.
    QVERIFY(!main.close());
    QVERIFY(main.isVisible());
    main.setCloseBoxEnabled(true);
    QVERIFY(main.close());
    // The loop is started and ended from code.
    QTimer::singleShot(0, [] { MainWindow::endEventLoop(7); });
    // The zero timer above cannot fire before a loop runs, so the end request comes after the
    // start and its 7 becomes the return value.
    QCOMPARE(main.runEventLoop(), 7);
}

void TstControls::modalDriverActions()
{
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QString typed;
    QStringList exe;
    {
        tst::ModalDriver d;
        d.on(QStringLiteral("yej_input1"),
             tst::act::seq({tst::act::type(QStringLiteral("Text17"), QStringLiteral("곰달12")),
                            tst::act::click(QStringLiteral("_command1")), [&](QWidget *w) {
                                // The values are copied before release(), because the form may be
                                // deleted by the time showModal() returns.
                                auto *f = static_cast<EntryForm *>(w);
                                typed = f->text17->value();
                                exe = f->exe;
                                f->release();
                            }}));
        (new EntryForm)->showModal();
        QVERIFY2(d.ok(), qPrintable(d.report()));
    }
    QCOMPARE(typed, QStringLiteral("곰달12"));
    QCOMPARE(exe, QStringList({QStringLiteral("_command1")}));
    {
        // A modal window nobody expected is reported and closed.
        tst::ModalDriver d;
        auto *f = new EntryForm;
        f->showModal();
        QCOMPARE(d.problems().size(), 1);
        QVERIFY(d.problems().first().contains(QStringLiteral("yej_input1")));
        // Closing the window ended the modal loop but did not release the form, so the test does
        // that itself.
        f->release();
    }
}

void TstControls::dialogs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *n : {"a.prg", "b.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A file dialog may change the process's current folder, which would upset relative paths
    // elsewhere; the value is compared again after the three dialogs.
    const QString cwd = QDir::currentPath();
    // Each extension becomes a filter of its own with an upper-case label, and a filter for all
    // files is added at the end.
    QCOMPARE(fileFilterText(QStringLiteral("prg;txt")), QStringLiteral("PRG (*.prg);;TXT (*.txt);;* (*)"));
    using namespace tst::act;
    // This is the object name of the line edit inside Qt's own file dialog; a native dialog would
    // have no such child to type into.
    const QString edit = QStringLiteral("fileNameEdit");
    tst::ModalDriver d;
    d.on(QStringLiteral("getfile"), seq({type(edit, QStringLiteral("a.prg")), press(edit, Qt::Key_Return)}));
    QCOMPARE(getFile(QStringLiteral("prg;txt"), dir.path(), QStringLiteral("열기")), dir.filePath(QStringLiteral("a.prg")));
    d.on(QStringLiteral("putfile"), seq({type(edit, QStringLiteral("new.txt")), press(edit, Qt::Key_Return)}));
    // new.txt does not exist, and putFile() has to accept it all the same, where the getFile()
    // call above picked a file made at the start.
    QCOMPARE(putFile(QStringLiteral("txt"), dir.path()), dir.filePath(QStringLiteral("new.txt")));
    d.on(QStringLiteral("getfile"), press({}, Qt::Key_Escape));
    // Cancelling gives an empty string, so callers have to test for it before opening anything.
    QCOMPARE(getFile(QStringLiteral("prg"), dir.path()), QString());
    QCOMPARE(QDir::currentPath(), cwd);

    // Red sits in the lowest byte: 240 + 53248 + 3145728 = 3199216. Qt's own QRgb has red above
    // green and blue, so these numbers have to go through toQColor() and cannot be passed to
    // QColor directly.
    QCOMPARE(rgb(240, 208, 48), 240 + 208 * 256 + 48 * 65536);
    QCOMPARE(toQColor(rgb(240, 208, 48)), QColor(240, 208, 48));
    d.on(QStringLiteral("getcolor"), [](QWidget *w) {
        auto *c = qobject_cast<QColorDialog *>(w);
        c->setCurrentColor(QColor(128, 255, 128));
        c->accept();
    });
    QCOMPARE(getColor(rgb(255, 255, 255)), rgb(128, 255, 128));
    d.on(QStringLiteral("getcolor"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // -1 stands for a cancelled choice; 0 could not, since that is black.
    QCOMPARE(getColor(), -1);
    QVERIFY2(d.ok(), qPrintable(d.report()));

    eng::TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(23, 59)));
    eng::Clock::install(&clock);
    MonthCalendar cal(QStringLiteral("Olecontrol1"));
    cal.setToday();
    // Folds the date into one number, 2024 * 10000 + 3 * 100 + 7, so a wrong year, month or day
    // shows in a single compare.
    QCOMPARE(cal.year() * 10000 + cal.month() * 100 + cal.day(), 20240307);
    // clock is a local object, so it is uninstalled before it goes out of scope.
    eng::Clock::install(nullptr);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TstControls)
#include "tst_controls.moc"
