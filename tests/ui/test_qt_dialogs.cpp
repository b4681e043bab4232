/*
 * Drives real modal boxes from QtDialogs and checks what they show and what they return. Because a
 * box call blocks until the box closes, each test first queues a callback through whenShown, then
 * opens the box; the callback runs inside the box's own event loop, notes what is on screen and
 * closes it. Those notes land in locals of the test and are compared once the call has returned.
 * The last test needs no box: it passes strings straight to paintedText.
 */
#include "ui/painted_text.h"
#include "ui/qt_dialogs.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using vorbel::Dialogs;
using vorbel::QtDialogs;

namespace {

// Runs `user` on the box once it is shown, as the person in front of it. Without a box there is
// nobody to close it and the test would wait for ever, so it stops at once.
template <typename Box, typename User> void whenShown(User user) {
    // The zero timeout cannot fire until an event loop runs, and the next one to run is that of
    // the modal box, so this must be queued before the box is opened. The callback is copied into
    // the timer, but locals it captured by reference must still be alive then; they are, since the
    // test is blocked in the box call.
    QTimer::singleShot(0, [user] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (!box)
            qFatal("no %s shown", Box::staticMetaObject.className());
        user(*box);
    });
}

// Drops the access key marks and sorts, so the result depends neither on the platform's button
// order nor on its mnemonics. Expected lists must therefore be in sorted order too, "No" before
// "Yes".
QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const auto* button : box.buttons())
        texts << button->text().remove(u'&');
    texts.sort();
    return texts;
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBoxes_data();
    void messageBoxes();
    void inputBoxReturnsWhatWasTyped();
    void inputBoxCancelledReturnsEmpty();
    void boxesOpenOverTheActiveWindow_data();
    void boxesOpenOverTheActiveWindow();
    void paintedTextLeavesOutControlCharactersButKeepsLineBreaks();
};

void TestQtDialogs::messageBoxes_data() {
    QTest::addColumn<Dialogs::Buttons>("buttons");
    QTest::addColumn<Dialogs::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QStringList>("shownButtons");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<Dialogs::Answer>("answer");

    QTest::newRow("plain OK box titled Vorbel")
        << Dialogs::Buttons::Ok << Dialogs::Icon::None << QString() << QStringLiteral("OK")
        << QStringLiteral("Vorbel") << QStringList{QStringLiteral("OK")} << QMessageBox::NoIcon
        << Dialogs::Answer::Ok;
    QTest::newRow("drive error") << Dialogs::Buttons::Ok << Dialogs::Icon::Warning
                                 << QStringLiteral("Error") << QStringLiteral("OK")
                                 << QStringLiteral("Error") << QStringList{QStringLiteral("OK")}
                                 << QMessageBox::Warning << Dialogs::Answer::Ok;
    QTest::newRow("question answered Yes")
        << Dialogs::Buttons::YesNo << Dialogs::Icon::Question << QStringLiteral("Name Change")
        << QStringLiteral("Yes") << QStringLiteral("Name Change")
        << QStringList{QStringLiteral("No"), QStringLiteral("Yes")} << QMessageBox::Question
        << Dialogs::Answer::Yes;
    // Differs from the row above only in the button pressed, which shows that the answer follows
    // the click and not a default.
    QTest::newRow("question answered No")
        << Dialogs::Buttons::YesNo << Dialogs::Icon::Question << QStringLiteral("Name Change")
        << QStringLiteral("No") << QStringLiteral("Name Change")
        << QStringList{QStringLiteral("No"), QStringLiteral("Yes")} << QMessageBox::Question
        << Dialogs::Answer::No;
}

void TestQtDialogs::messageBoxes() {
    QFETCH(Dialogs::Buttons, buttons);
    QFETCH(Dialogs::Icon, icon);
    QFETCH(QString, title);
    QFETCH(QString, press);
    QFETCH(QString, shownTitle);
    QFETCH(QStringList, shownButtons);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(Dialogs::Answer, answer);

    QStringList seen;
    // Only collects here: a failing QCOMPARE returns from the function it stands in, which would
    // be this lambda, and the box would stay open.
    whenShown<QMessageBox>([&](QMessageBox& box) {
        seen << box.windowTitle() << box.text() << buttonTexts(box).join(u',')
             << QString::number(box.icon());
        // The click is what ends the box. If no text equals `press`, nothing closes it and
        // messageBox does not return.
        for (auto* button : box.buttons())
            if (button->text().remove(u'&') == press)
                QTest::mouseClick(button, Qt::LeftButton);
    });
    QtDialogs dialogs;
    // Each carriage return has to become one line feed, so the doubled one still gives an empty
    // line between "two" and "three".
    QCOMPARE(dialogs.messageBox(QStringLiteral("one\rtwo\r\rthree"), buttons, icon, title), answer);
    QCOMPARE(seen, (QStringList{shownTitle, QStringLiteral("one\ntwo\n\nthree"),
                                shownButtons.join(u','), QString::number(shownIcon)}));
}

void TestQtDialogs::inputBoxReturnsWhatWasTyped() {
    QStringList seen;
    whenShown<QInputDialog>([&](QInputDialog& box) {
        auto* field = box.findChild<QLineEdit*>();
        seen << box.windowTitle() << box.labelText() << field->text();
        // Typing replaces a selection; without one, the " 5" already in the field could end up in
        // the answer.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Bram"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtDialogs dialogs;
    // The empty title has to come out as "Vorbel", and the default keeps its leading space.
    QCOMPARE(dialogs.inputBox(QStringLiteral("New name?"), QString(), QStringLiteral(" 5")),
             QStringLiteral("Bram"));
    QCOMPARE(seen, (QStringList{QStringLiteral("Vorbel"), QStringLiteral("New name?"),
                                QStringLiteral(" 5")}));
}

void TestQtDialogs::inputBoxCancelledReturnsEmpty() {
    whenShown<QInputDialog>([](QInputDialog& box) {
        QTest::keyClicks(box.findChild<QLineEdit*>(), QStringLiteral("typed, then cancelled"));
        auto* buttons = box.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QtDialogs dialogs;
    // QCOMPARE treats null and empty strings as equal, so either passes here; the typed text does
    // not.
    QCOMPARE(dialogs.inputBox(QStringLiteral("Value?"), QStringLiteral("Attribute"), QString()),
             QString());
}

void TestQtDialogs::boxesOpenOverTheActiveWindow_data() {
    QTest::addColumn<bool>("editorActive");
    QTest::addColumn<bool>("inputBox");
    QTest::newRow("message box, another window active") << true << false;
    QTest::newRow("input box, another window active") << true << true;
    QTest::newRow("message box, no window active") << false << false;
    QTest::newRow("input box, no window active") << false << true;
}

void TestQtDialogs::boxesOpenOverTheActiveWindow() {
    QFETCH(bool, editorActive);
    QFETCH(bool, inputBox);
    QWidget mainWindow;
    QWidget editor;
    if (editorActive) {
        editor.show();
        editor.activateWindow();
        // Activation is asynchronous, so the box may only be opened once the window system has
        // made the editor active.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
    }
    QCOMPARE(QApplication::activeWindow(), editorActive ? &editor : nullptr);
    QWidget* over = nullptr;
    // Taking QDialog lets one callback serve both kinds of box. The copies made by whenShown still
    // write to the same `over`.
    const auto close = [&over](QDialog& box) {
        over = box.parentWidget();
        box.reject();
    };
    QtDialogs dialogs(&mainWindow);
    if (inputBox) {
        whenShown<QInputDialog>(close);
        static_cast<void>(dialogs.inputBox(QStringLiteral("Value?"), QString(), QString()));
    } else {
        whenShown<QMessageBox>(close);
        static_cast<void>(dialogs.messageBox(QStringLiteral("Saved."), Dialogs::Buttons::Ok,
                                             Dialogs::Icon::None, QString()));
    }
    // The window given to the constructor is the parent only when no window is active; it is never
    // shown here, so it cannot be the active one itself.
    QCOMPARE(over, editorActive ? &editor : &mainWindow);
}

void TestQtDialogs::paintedTextLeavesOutControlCharactersButKeepsLineBreaks() {
    auto name = QStringLiteral("Bob");
    // Pads the three letters with 20 null characters. QString counts these in its length, so any
    // left over would fail the comparison.
    name.resize(23, QChar(0));
    QCOMPARE(vorbel::paintedText(name), QStringLiteral("Bob"));
    // U+0001, U+007F and U+009F vanish without a replacement, while U+00EB, just above the control
    // range, stays.
    QCOMPARE(vorbel::paintedText(QStringLiteral("A\u0001B\u007F\u009FC\u00EB")),
             QStringLiteral("ABC\u00EB"));
    // Both characters of the line break survive; turning "\r" into "\n" is seen only in the
    // message box test.
    QCOMPARE(vorbel::paintedText(QStringLiteral("one\r\ntwo")), QStringLiteral("one\r\ntwo"));
}

QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
