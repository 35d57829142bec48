// The text-editing window on real files: every byte it does not change is
// kept (FF, CR, bare LF, bytes that make no character), an unchanged save
// writes the file byte for byte, nothing is written without Save, and text
// that CP949 cannot hold is never saved.
#include "support/modaldriver.h"
#include "support/responder.h"
#include "support/uitest.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/text_editor.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;

namespace {

// Checks the text editor at two levels. The round-trip test converts byte strings to editor text
// and back without a window; the other tests each build an EditorFixture, open the editor on its
// file and compare the bytes on disk afterwards with this constant. Window steps are registered on
// a ModalDriver before the edit call, and answers to expected questions on a MessageBoxResponder.
// After the call, both report whether their part went as planned.
const QByteArray kPrintout = QByteArray("Print date : 2024-03-06    ") + QByteArray("\xC3\xE2\xC7\xCF", 4) + "\n" + "08:03  1\n"
                             + "\f\r\n" + "page two\r\n" + "bare CR\rend" + "\n";

// An unopenable file gives an empty array, so comparing with the non-empty printout still fails
// the test.
QByteArray readFile(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window on screen and a printout file to edit.
struct EditorFixture {
    // Writes the printout in binary mode, so its mixed line ends reach the disk untouched. The
    // local QFile closes at the end of the constructor, which flushes the bytes before a test
    // opens the editor.
    EditorFixture()
    {
        main.show();
        exposed = QTest::qWaitForWindowExposed(&main);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(kPrintout);
    }
    MainWindow main;
    bool exposed = false;
    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialised in declaration order and this
    // one calls dir.filePath().
    const QString path = dir.filePath(QStringLiteral("RE240306.TXT"));
};

} // namespace

class TstTextEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with roundTrip by its _data suffix: it supplies the rows and is not run
    // as a test itself.
    void roundTrip_data();
    void roundTrip();
    void unchangedSaveKeepsBytes();
    void editSaveAndClose();
    void unsavedChangesAsk();
    void refusesWhatCp949CannotHold();
};

void TstTextEditor::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("printout") << kPrintout;
    QTest::newRow("no LF at the end") << QByteArray("a\nb");
    QTest::newRow("CR alone and CR LF") << QByteArray("a\rb\r\nc\n\r");
    QTest::newRow("FF only") << QByteArray("\f");
    QTest::newRow("control bytes") << QByteArray("\x01\x1b\x7f\t|", 5);
    QTest::newRow("bytes of no character") << QByteArray("\xFF\x80 x \xB0", 6);
    // The explicit length keeps the zero byte; without it the array would end after "a".
    QTest::newRow("NUL") << QByteArray("a\0b", 3);
    QTest::newRow("Hangul and ㎥") << QByteArray("\xB0\xA1\xA7\xA4", 4);
}

void TstTextEditor::roundTrip()
{
    QFETCH(QByteArray, bytes);
    bool ok = false;
    // Starting ok at false means the conversion back has to report success itself, besides giving
    // equal bytes.
    QCOMPARE(editorBytesOf(editorTextOf(bytes), &ok), bytes);
    QVERIFY(ok);
    // Shown as it will print: no control character reaches the text widget.
    for (QChar c : editorTextOf(bytes))
        QVERIFY(c.unicode() >= 0x20 || c == u'\n' || c == u'\t');
}

void TstTextEditor::unchangedSaveKeepsBytes()
{
    EditorFixture fx;
    QVERIFY(fx.exposed);
    const QString &path = fx.path;
    tst::ModalDriver d;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("banner"))->text(), QStringLiteral("계산 자료"));
        // The printout's FF, CR, LF must appear as ↡↵ and a real line break, and the CR after
        // "page two" as ↵.
        QVERIFY(w->findChild<QPlainTextEdit *>(QStringLiteral("text"))->toPlainText().contains(QStringLiteral("↡↵\npage two↵")));
        tst::savePng(w, QStringLiteral("text-editor"));
        auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        // No message box is expected here, so Escape after the save has to close the window
        // without a question.
        QTest::keyClick(text, Qt::Key_Escape);
    });
    QVERIFY(TextFileEditor::edit(path, QStringLiteral("계산 자료")));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(readFile(path), kPrintout);
}

void TstTextEditor::editSaveAndClose()
{
    EditorFixture fx;
    QVERIFY(fx.exposed);
    const QString &path = fx.path;
    tst::ModalDriver d;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        // Ctrl+End puts the cursor behind the final LF, so the typed text becomes the last bytes
        // of the file.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        tst::typeText(text, QStringLiteral("수정"));
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("save")));
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("close")));
    });
    QVERIFY(TextFileEditor::edit(path, {}));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // The two typed characters add exactly four CP949 bytes, and no line end is added after them.
    QCOMPARE(readFile(path), kPrintout + QByteArray("\xBC\xF6\xC1\xA4", 4));
}

void TstTextEditor::unsavedChangesAsk()
{
    EditorFixture fx;
    QVERIFY(fx.exposed);
    const QString &path = fx.path;
    tst::MessageBoxResponder boxes;
    // Cancel keeps the window open; No closes it and writes nothing.
    boxes.expect(QStringLiteral("변경된 내용을 저장하시겠습니까?"), QStringLiteral("저장 확인"), ID::Cancel)
        .expect(QStringLiteral("변경된 내용을 저장하시겠습니까?"), QStringLiteral("저장 확인"), ID::No);
    tst::ModalDriver d;
    bool stillOpen = false;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        tst::typeText(text, QStringLiteral("x"));
        QTest::keyClick(text, Qt::Key_Escape);
        // Sampled between the two closing attempts, since the second one ends the window; the
        // result is checked once edit() has returned.
        stillOpen = w->isVisible();
        tst::closeWindow(w);
    });
    // Closing with No makes edit() return false, whereas the tests that save expect true.
    QVERIFY(!TextFileEditor::edit(path, {}));
    QVERIFY(stillOpen);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
    QCOMPARE(readFile(path), kPrintout);
}

void TstTextEditor::refusesWhatCp949CannotHold()
{
    EditorFixture fx;
    QVERIFY(fx.exposed);
    const QString &path = fx.path;
    tst::MessageBoxResponder boxes;
    // Order matters: Ctrl+S brings the refusal first, then Escape still asks about saving because
    // the refused text remains unsaved.
    boxes.expect(QStringLiteral("CP949 로 쓸 수 없는 문자가 있어 저장하지 않습니다."), QStringLiteral("저장 확인"), ID::OK)
        .expect(QStringLiteral("변경된 내용을 저장하시겠습니까?"), QStringLiteral("저장 확인"), ID::No);
    tst::ModalDriver d;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        text->insertPlainText(QString::fromUtf8("\xF0\x9F\x98\x80")); // an emoji
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Escape);
    });
    QVERIFY(!TextFileEditor::edit(path, {}));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
    // The refused save must leave the old contents whole, with no partial write or replacement
    // character.
    QCOMPARE(readFile(path), kPrintout);
}

// Supplies main() with a QApplication, which the widgets need, and runs the test slots.
QTEST_MAIN(TstTextEditor)
#include "tst_text_editor.moc"
