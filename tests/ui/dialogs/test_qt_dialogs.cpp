// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/on_screen/box_answers.h"
#include "support/on_screen/offscreen_screens.h"
#include "support/runs/qt_waits.h"
#include "ui/dialogs/qt_dialogs.h"
#include "ui/main_window/main_window_texts.h"
#include "ui/widgets/painted_text.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

using vorbel::Dialogs;
using vorbel::QtDialogs;

namespace {

// Runs `user` on the box once it is shown, as the person in front of it. Without a box there is
// nobody to close it and the test would wait for ever, so it stops at once.
template <typename Box, typename User> void whenShown(User user) {
    // The timer fires only when an event loop next runs, which is the loop the blocking box call
    // starts. So this must be called before the box is opened. `user` is copied, but what it
    // captures by reference must live until the box call returns.
    QTimer::singleShot(0, [user] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal window is open and when the open one is of
        // another type, so a message box in place of an input box stops the test here too.
        if (!box)
            qFatal("no %s shown", Box::staticMetaObject.className());
        user(*box);
    });
}

// The order of buttons in a box depends on the platform's style, so the captions are sorted:
// expected lists must be sorted as well, "No" before "Yes". The ampersand that marks a keyboard
// shortcut is dropped from a copy, and the button keeps its own.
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
    void inputBoxCancelledReturnsNothing();
    void inputBoxEmptiedAndAcceptedReturnsTheEmptyText();
    void boxesOpenOverTheWorkingWindow_data();
    void boxesOpenOverTheWorkingWindow();
    void helpBoxKeepsEachLineWhole_data();
    void helpBoxKeepsEachLineWhole();
    void boxNarrowerForAMomentSetsNoNegativeSize();
    void paintedTextLeavesOutControlCharactersButKeepsLineBreaks();
};

// The columns up to "press" are what the test puts in; the rest are what must come out. "press"
// has to be one of the captions in "shownButtons", as that click is what closes the box.
void TestQtDialogs::messageBoxes_data() {
    QTest::addColumn<Dialogs::Buttons>("buttons");
    QTest::addColumn<Dialogs::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QStringList>("shownButtons");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<Dialogs::Answer>("answer");

    // The title passed here is empty and "Vorbel" is shown in its place; the rows below pass a
    // title, which is shown as it stands.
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

    // Filled by the lambda through a reference while `messageBox` blocks, and read only after it
    // has returned.
    QStringList seen;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        seen << box.windowTitle() << box.text() << buttonTexts(box).join(u',')
             << QString::number(box.icon());
        for (auto* button : box.buttons())
            if (button->text().remove(u'&') == press)
                QTest::mouseClick(button, Qt::LeftButton);
    });
    QtDialogs dialogs;
    // Each carriage return becomes a line break of its own: the two in a row after "two" give
    // "\n\n", an empty line, and are not merged into one.
    QCOMPARE(dialogs.messageBox(QStringLiteral("one\rtwo\r\rthree"), buttons, icon, title), answer);
    // The parentheses around the list keep the macro from taking the commas inside the braces for
    // its own. The icon is compared as a number because the list holds strings.
    QCOMPARE(seen, (QStringList{shownTitle, QStringLiteral("one\ntwo\n\nthree"),
                                shownButtons.join(u','), QString::number(shownIcon)}));
}

void TestQtDialogs::inputBoxReturnsWhatWasTyped() {
    QStringList seen;
    whenShown<QInputDialog>([&](QInputDialog& box) {
        auto* field = box.findChild<QLineEdit*>();
        // Recorded before anything is typed, so it shows the text the box opened with: " 5", its
        // leading space kept.
        seen << box.windowTitle() << box.labelText() << field->text();
        // With the old text selected, typing replaces it; otherwise "Bram" would be added to " 5".
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Bram"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.inputBox(QStringLiteral("New name?"), QString(), QStringLiteral(" 5")),
             std::optional(QStringLiteral("Bram")));
    QCOMPARE(seen, (QStringList{QStringLiteral("Vorbel"), QStringLiteral("New name?"),
                                QStringLiteral(" 5")}));
}

// Something is typed before Cancel, so that a box which returned its field regardless would be
// caught: the answer must hold no value, not the typed text.
void TestQtDialogs::inputBoxCancelledReturnsNothing() {
    whenShown<QInputDialog>([](QInputDialog& box) {
        QTest::keyClicks(box.findChild<QLineEdit*>(), QStringLiteral("typed, then cancelled"));
        auto* buttons = box.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.inputBox(QStringLiteral("Value?"), QStringLiteral("Attribute"), QString()),
             std::optional<QString>());
}

// OK on an emptied field is an answer, which Cancel is not.
void TestQtDialogs::inputBoxEmptiedAndAcceptedReturnsTheEmptyText() {
    whenShown<QInputDialog>([](QInputDialog& box) {
        auto* field = box.findChild<QLineEdit*>();
        field->clear();
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtDialogs dialogs;
    const auto answer = dialogs.inputBox(QStringLiteral("Name?"), QString(), QStringLiteral(" 5"));
    // Tells an accepted empty text from a cancelled box, and has to come before the next line,
    // which reads the value. `QVERIFY` leaves the test when it fails.
    QVERIFY(answer.has_value());
    QCOMPARE(*answer, QString());
}

// With no window active, the boxes are expected over the main window given to `QtDialogs`. With
// the editor active they belong over the editor, also when an earlier box has just closed.
void TestQtDialogs::boxesOpenOverTheWorkingWindow_data() {
    QTest::addColumn<bool>("editorActive");
    QTest::addColumn<bool>("inputBox");
    QTest::addColumn<bool>("afterABox"); // another box of the same command has just closed
    QTest::newRow("message box, another window active") << true << false << false;
    QTest::newRow("input box, another window active") << true << true << false;
    QTest::newRow("message box after a box, another window active") << true << false << true;
    QTest::newRow("input box after a box, another window active") << true << true << true;
    QTest::newRow("message box, no window active") << false << false << false;
    QTest::newRow("input box after a box, no window active") << false << true << true;
}

void TestQtDialogs::boxesOpenOverTheWorkingWindow() {
    QFETCH(bool, editorActive);
    QFETCH(bool, inputBox);
    QFETCH(bool, afterABox);
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("main"));
    QWidget editor;
    editor.setObjectName(QStringLiteral("editor"));
    if (editorActive) {
        // Both shown, so a box over the wrong one would show.
        mainWindow.show();
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
    }
    QCOMPARE(QApplication::activeWindow(), editorActive ? &editor : nullptr);
    const auto close = [](QDialog& box) {
        box.reject();
    };
    vorbel::testing::BoxAnswers person({close, close});
    QtDialogs dialogs(&mainWindow);
    if (afterABox)
        static_cast<void>(dialogs.messageBox(QStringLiteral("This will take a moment"),
                                             Dialogs::Buttons::Ok, Dialogs::Icon::None, QString()));
    if (inputBox)
        static_cast<void>(dialogs.inputBox(QStringLiteral("Value?"), QString(), QString()));
    else
        static_cast<void>(dialogs.messageBox(QStringLiteral("Saved."), Dialogs::Buttons::Ok,
                                             Dialogs::Icon::None, QString()));
    const auto over = editorActive ? QStringLiteral("editor") : QStringLiteral("main");
    QCOMPARE(person.owners(), QStringList(afterABox ? 2 : 1, over));
    // The focus goes back to the window the user was working in.
    if (editorActive)
        VORBEL_QTRY_COMPARE(QApplication::activeWindow(), &editor);
}

void TestQtDialogs::helpBoxKeepsEachLineWhole_data() {
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("linesFit"); // on the screen's width
    QTest::newRow("9 pt") << 9 << true;
    QTest::newRow("14 pt") << 14 << true;
    QTest::newRow("20 pt") << 20 << true;
    QTest::newRow("40 pt, wider than the screen") << 40 << false;
}

// QMessageBox wraps a long text again at about half the screen's width, and grows no wider than
// 1000 pixels; at any size of the system font, the lines of the help text stay whole as far as
// the screen is wide, and the box stays within the screen's width.
void TestQtDialogs::helpBoxKeepsEachLineWhole() {
    // The font is set for the whole application, so it must be changed before the box is built and
    // put back before the first check: a failed check returns at once and would leave the large
    // font to later tests.
    QFETCH(int, pointSize);
    QFETCH(bool, linesFit);
    const auto systemFont = QApplication::font();
    auto large = systemFont;
    large.setPointSize(pointSize);
    QApplication::setFont(large);
    int longestLine = 0;
    int labelWidth = 0;
    int shownHeight = 0;
    int linesHeight = 0;
    QRect box;
    whenShown<QMessageBox>([&](QMessageBox& shown) {
        // "qt_msgbox_label" is the object name Qt gives the text label inside a message box.
        const auto* label = shown.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            qFatal("no label in the box");
        const auto metrics = label->fontMetrics();
        for (const auto& line : label->text().split(u'\n'))
            longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
        labelWidth = label->contentsRect().width();
        // The text is laid out twice: here wrapped at the label's real width, and below broken
        // only at its own line breaks. One line wrapped again makes the first height greater than
        // the second, so equal heights mean whole lines.
        shownHeight =
            metrics.boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text()).height();
        linesHeight = metrics.boundingRect(QRect(), 0, label->text()).height();
        // The frame is included, as it too has to stay on the screen.
        box = shown.frameGeometry();
        shown.accept();
    });
    QtDialogs dialogs;
    dialogs.message(vorbel::main_window_texts::helpText());
    QApplication::setFont(systemFont);

    const auto screen = QApplication::primaryScreen()->availableGeometry();
    QVERIFY2(box.left() >= screen.left() && box.right() <= screen.right(),
             qPrintable(QStringLiteral("box %1 wide at %2").arg(box.width()).arg(box.x())));
    // Lines wider than the screen have to wrap, so whole lines are not asked for here. The check
    // only confirms that 40 pt really is such a case; the box's own width was checked above.
    if (!linesFit) {
        QVERIFY(longestLine > screen.width());
        return;
    }
    QVERIFY2(
        labelWidth >= longestLine,
        qPrintable(QStringLiteral("label %1, longest line %2").arg(labelWidth).arg(longestLine)));
    QCOMPARE(shownHeight, linesHeight);
}

// A short text is not wrapped, and its box is as wide as its line. The window system can still
// report the size a box had before QMessageBox sized it, after it did: the box is then narrower
// than its line for a moment. Qt finds nothing amiss in what the box does about it.
void TestQtDialogs::boxNarrowerForAMomentSetsNoNegativeSize() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
    int height = 0;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        box.setMinimumSize(0, 0);
        box.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        box.resize(box.width() / 2, box.height());
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(&box, &change);
        height = box.height();
        box.accept();
    });
    QtDialogs dialogs;
    dialogs.message(QStringLiteral("This will take a moment"));
    QVERIFY(height > 0);
}

void TestQtDialogs::paintedTextLeavesOutControlCharactersButKeepsLineBreaks() {
    // "Bob" is filled up with 20 null characters to a length of 23, and all of them must go.
    auto name = QStringLiteral("Bob");
    name.resize(23, QChar(0));
    QCOMPARE(vorbel::paintedText(name), QStringLiteral("Bob"));
    QCOMPARE(vorbel::paintedText(QStringLiteral("A\u0001B\u007F\u009FC\u00EB")),
             QStringLiteral("ABC\u00EB"));
    QCOMPARE(vorbel::paintedText(QStringLiteral("one\r\ntwo")), QStringLiteral("one\r\ntwo"));
}

// A screen as wide as a desktop's, on which QMessageBox would grow no wider than 1000 pixels.
int main(int argc, char* argv[]) {
    constexpr char Screens[] =
        R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080}]})";
    // Has to come before the `QApplication`, whose constructor loads the platform plugin and sets
    // up its screens. That is why the test has a `main` of its own.
    const auto screens = vorbel::testing::useOffscreenScreens(Screens);
    if (!screens)
        return 1;
    QApplication app(argc, argv);
    TestQtDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_qt_dialogs.moc"
