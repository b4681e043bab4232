// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/attribute_editor/stat_mod.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/attribute_fixture.h"
#include "support/fixtures/expected_texts.h"
#include "support/on_screen/box_answers.h"
#include "support/on_screen/palettes.h"
#include "support/runs/qt_test_main.h"
#include "support/runs/qt_waits.h"
#include "ui/main_window/frm_vorbel.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace vorbel {

using testing::Box;
using testing::okBox;
using testing::ScriptedDialogs;
using testing::TempSave;

namespace {

using testing::AttributesBusy;
using testing::AttributesNotFound;
// Drives the attribute editor as a person would, by buttons and keys, and checks the boxes it
// opens, its label, its sheet and the bytes of the save. Most cases start from LoadedEditor, whose
// load has already put the busy notice first in the list of boxes. Edits stay in the sheet until
// "Save Modifications" writes them. A window that unloads leaves its slot at once but is deleted
// later, so cases that end that way hold it by QPointer and wait for the pointer to clear.
const QString Saved = QStringLiteral("Player Attributes successfully changed.");

// The label's text for values in the order of the buttons Command1 to Command7. It opens with a
// line break, which gives the empty first line that the label shows.
QString displayText(std::array<int, 7> v) {
    return QStringLiteral("\r\n ST =  %1\r\n PE =  %2\r\n EN =  %3\r\n CH =  %4\r\n IN =  %5"
                          "\r\n AG =  %6\r\n LK =  %7")
        .arg(v[0])
        .arg(v[1])
        .arg(v[2])
        .arg(v[3])
        .arg(v[4])
        .arg(v[5])
        .arg(v[6]);
}

// What is done to the file between its making and the call.
enum Fault { None, Removed, Directory };

// The attribute editor the main window showed, if one is shown.
StatMod* shownEditor() {
    // Hidden windows are in this list too, and an editor that was cancelled is hidden but still
    // exists.
    for (auto* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<StatMod*>(widget); editor && editor->isVisible())
            return editor;
    return nullptr;
}

// Counts how often a window was shown, so a test can tell "never shown" from "shown and hidden".
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a show event and 0 for any other.
        shows += event->type() == QEvent::Show;
        // False lets the event go on to the window, which behaves as if nobody were counting.
        return false;
    }
};

// The standard attribute save, loaded into the editor as "Modify Attributes" loads it, with the
// boxes answered from a script: where most cases start.
struct LoadedEditor {
    // Members are made in this order, and `window` must stay last: load() uses the file and the
    // slot, and the slot is built from the dialogs. The reference is good until the editor
    // unloads, so cases that unload it go through a QPointer or the slot afterwards.
    const TempSave file{testing::attributeSave()};
    ScriptedDialogs dialogs;
    StatModSlot slot{dialogs};
    StatMod& window = load();

private:
    // If the load failed, the second get() would return a new window without values, since a
    // failed load empties the slot.
    StatMod& load() {
        slot.get().loaddata(file.path());
        return slot.get();
    }
};

} // namespace

// Qt Test runs each private slot as a case and takes its rows from the slot of the same name with
// _data added, so the two names must change together. The helpers above the slots are not run as
// cases.
class TestStatMod : public QObject {
    Q_OBJECT

private:
    QLabel* stats(StatMod& window) { return window.findChild<QLabel*>(QStringLiteral("Stats")); }
    // A missing button is a broken window, not a failed check: the test cannot go on.
    void click(QWidget& window, const char* button) {
        auto* target = window.findChild<QPushButton*>(QString::fromLatin1(button));
        if (!target)
            qFatal("no button %s", button);
        // The click is handled before this returns, so with scripted dialogs the boxes it opens
        // are already answered and recorded on the next line.
        QTest::mouseClick(target, Qt::LeftButton);
    }

private slots:
    void layout();
    void loaddataShowsTheValues();
    void loaddataFailureUnloadsUnshown_data();
    void loaddataFailureUnloadsUnshown();
    void modifyCommands_data();
    void modifyCommands();
    void saveWritesOnlyTheSevenBytes();
    void saveWithoutChangesLeavesTheFileAsItWas();
    void saveAfterTheMainWindowMovedOnWritesTheEditorsFile();
    void saveFailureKeepsTheWindow();
    void cancelHidesAndLoaddataReadsAgain();
    void closingFromTheFrameUnloadsWithoutWriting();
    void savedZeroIsNoLongerABlock();
    void slotCreatesAfreshAfterUnload();
    void keysPressButtonsAndCancel_data();
    void keysPressButtonsAndCancel();
    void shownAgainTheFocusStartsAtTheFirstButton_data();
    void shownAgainTheFocusStartsAtTheFirstButton();
    void coloursFollowThePalette_data();
    void coloursFollowThePalette();
    void boxAfterABoxStaysOverTheEditor();
};

// The window is built without a slot and without loaddata, so this is the editor as it stands
// before any save is read: the label says "N/A".
void TestStatMod::layout() {
    ScriptedDialogs dialogs;
    StatMod window(dialogs);
    QCOMPARE(window.objectName(), QStringLiteral("StatMod"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Attribute Mods"));
    QVERIFY(window.isWindow());
    QCOMPARE(window.parent(), nullptr);
    QCOMPARE(window.windowModality(), Qt::NonModal);
    QCOMPARE(window.geometry(), QRect(281, 111, 193, 289));
    // A screen reader knows it as a window of its own.
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Dialog);

    auto* label = stats(window);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("N/A"));
    QCOMPARE(label->geometry(), QRect(8, 8, 73, 217));
    // The display text's empty first line at the top.
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description),
             QStringLiteral("Attributes"));

    // The seven "Modify" buttons stand 32 apart from a top of 8, so Command7 is at 8 + 6 * 32 =
    // 200. The names matter as much as the places, because the other cases find the buttons by
    // them.
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        {"Command1", "Modify ST", {96, 8, 89, 25}},
        {"Command2", "Modify PE", {96, 40, 89, 25}},
        {"Command3", "Modify EN", {96, 72, 89, 25}},
        {"Command4", "Modify CH", {96, 104, 89, 25}},
        {"Command5", "Modify IN", {96, 136, 89, 25}},
        {"Command6", "Modify AG", {96, 168, 89, 25}},
        {"Command7", "Modify LK", {96, 200, 89, 25}},
        {"Command8", "Save Modifications", {8, 256, 105, 25}},
        {"Command9", "Cancel", {120, 256, 65, 25}},
    };
    for (const auto& expected : buttons) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(expected.name));
        // A failed check returns from the test here, before the null pointer is used below.
        QVERIFY2(button, expected.name);
        QCOMPARE(button->text(), QString::fromLatin1(expected.caption));
        QCOMPARE(button->geometry(), expected.geometry);
    }
}

void TestStatMod::loaddataShowsTheValues() {
    LoadedEditor editor;

    QCOMPARE(editor.dialogs.boxes(), std::vector<Box>{okBox(AttributesBusy)});
    QVERIFY(editor.window.isVisible());
    QCOMPARE(stats(editor.window)->text(), displayText({5, 6, 4, 7, 5, 8, 6}));
    QCOMPARE(editor.window.sheet().AttributeValues, (Attributes{5, 6, 4, 7, 5, 8, 6}));
    // The block starts at the first attribute, and the attributes are four apart: ST at 204, PE at
    // 208, and so on to LK at 228. The save cases below write to these places.
    QCOMPARE(editor.window.sheet().BlockPosition.value(), 204);
    QCOMPARE(editor.window.sheet().AttributeFile, editor.file.path());
    // Loading leaves the save untouched.
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
}

void TestStatMod::loaddataFailureUnloadsUnshown_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("reasonShown"); // a file error names the path; else NotFound
    // Two bytes at 101 are overwritten and the attributes at 204 stay whole, so the load fails for
    // want of the marker and not of the values.
    auto noMarker = testing::attributeSave();
    noMarker.bytes(101, {102, 112});
    // The fault goes in as an int because Qt Test checks each value against the type of its
    // column.
    QTest::newRow("no marker") << noMarker.data() << int{None} << false;
    QTest::newRow("empty file") << QByteArray() << int{None} << false;
    // 227 bytes end just short of the last attribute, LK at 228; a block that is there in part
    // counts as not found.
    QTest::newRow("block cut off by the end")
        << testing::attributeSave().data().left(227) << int{None} << false;
    // From here on the contents are good and the file itself cannot be read, so the message has to
    // name the path.
    QTest::newRow("file removed") << testing::attributeSave().data() << int{Removed} << true;
    QTest::newRow("directory in its place")
        << testing::attributeSave().data() << int{Directory} << true;
}

void TestStatMod::loaddataFailureUnloadsUnshown() {
    QFETCH(QByteArray, contents);
    QFETCH(int, fault);
    QFETCH(bool, reasonShown);
    const TempSave file(contents);
    if (fault == Removed)
        QFile::remove(file.path());
    if (fault == Directory)
        testing::replaceWithDirectory(file.path());
    ScriptedDialogs dialogs;
    StatModSlot slot(dialogs);
    // The failed load gets rid of this window, and the pointer shows when it is really gone.
    QPointer<StatMod> window = &slot.get();
    ShowCounter counter;
    // In place before the load, so that even a window shown and hidden again at once is counted.
    window->installEventFilter(&counter);
    // Counted after the save and the window are made, so a difference at the end comes from the
    // load.
    const auto descriptors = testing::openDescriptorCount();

    window->loaddata(file.path());

    // The size is checked first because the second box is read by index below.
    QCOMPARE(dialogs.boxes().size(), std::size_t{2});
    QCOMPARE(dialogs.boxes()[0], okBox(AttributesBusy));
    const auto& failure = dialogs.boxes()[1];
    if (reasonShown)
        QVERIFY2(failure.text.contains(file.path()), qPrintable(failure.text));
    else
        QCOMPARE(failure, okBox(AttributesNotFound));
    QCOMPARE(counter.shows, 0);
    // The slot lets go of the window at once; the window itself is deleted later, hence the wait
    // on the next line.
    QCOMPARE(slot.existing(), nullptr);
    VORBEL_QTRY_VERIFY(window.isNull());
    // The load must not leave the save open when it fails.
    QCOMPARE(testing::openDescriptorCount(), descriptors);
    // In the other rows the file is gone or a directory, with no contents to compare.
    if (fault == None)
        QCOMPARE(file.contents(), contents);
}

void TestStatMod::modifyCommands_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: the value changes without a message
    QTest::addColumn<int>("value");
    // Prompts and titles are compared letter for letter with the editor's own, so the spelling
    // here must stay the same as there.
    const struct {
        const char* prompt;
        const char* title;
    } rows[] = {
        {"Enter a number for new Strength:", "Strength Change"},
        {"Enter a number for new Perception:", "Perception Change"},
        {"Enter a number for new Endurance:", "Endurance Change"},
        {"Enter a number for new Charisma:", "Charisma Change"},
        {"Enter a number for new Intelegence:", "Intelegence Change"},
        {"Enter a number for new Agility:", "Agility Change"},
        {"Enter a number for new Luck:", "LucK Change"},
    };
    // Each attribute gets the same four accepted answers, which shows that each button is wired to
    // its own value: 28 rows, and five more below for ST.
    for (int index = 0; index < 7; ++index) {
        const auto prompt = QString::fromLatin1(rows[index].prompt);
        const auto title = QString::fromLatin1(rows[index].title);
        // Fills the first three columns and returns the row, so each line below adds the answer,
        // the message and the value. The name ends in the number of the button, as in "nine 1" for
        // Command1.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s %d", what, index + 1) << index << prompt << title;
        };
        row("nine") << QStringLiteral(" 9") << QString() << 9;
        // Halves go to the even neighbour: 6.5 gives 6, where rounding up would give 7.
        row("half to even") << QStringLiteral("6.5") << QString() << 6;
        row("zero") << QStringLiteral("0") << QString() << 0;
        // A number above the range is not refused; it becomes 10 without a message.
        row("too large") << QStringLiteral("1000") << QString() << 10;
    }
    // These answers use ST, whose value in the save is 5, so a refused answer shows as 5 again.
    const auto st = [&](const char* what) -> QTestData& {
        return QTest::newRow(what)
               << 0 << QString::fromLatin1(rows[0].prompt) << QString::fromLatin1(rows[0].title);
    };
    // The input box offers the value with a blank before it, so accepting it unchanged must read
    // as a number.
    st("default text kept") << QStringLiteral(" 5") << QString() << 5;
    // An empty answer has a message of its own; blanks are an answer, but not a number.
    st("nothing") << QString() << QStringLiteral("You entered nothing or pressed Cancel") << 5;
    st("blanks only") << QStringLiteral("   ") << QStringLiteral("you did not enter a number") << 5;
    st("letters") << QStringLiteral("abc") << QStringLiteral("you did not enter a number") << 5;
    // The whole text must be a number: the 7 at the front is not taken.
    st("digits then letters") << QStringLiteral("7abc")
                              << QStringLiteral("you did not enter a number") << 5;
}

void TestStatMod::modifyCommands() {
    QFETCH(int, index);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(int, value);
    // The values of the standard attribute save, which LoadedEditor loads.
    const std::array<int, 7> before{5, 6, 4, 7, 5, 8, 6};
    LoadedEditor editor;
    // The answer has to be waiting before the click, because the click opens the input box
    // straight away.
    editor.dialogs.type(answer);

    const auto button = "Command" + std::to_string(index + 1);
    click(editor.window, button.c_str());

    // The default text in the input box is a blank and the current value, " 5" for ST.
    std::vector<Box> expected{
        okBox(AttributesBusy),
        testing::inputBox(prompt, title, QLatin1Char(' ') + QString::number(before[index]))};
    if (!message.isEmpty())
        expected.push_back(okBox(message));
    QCOMPARE(editor.dialogs.boxes(), expected);
    // One value may differ from before. For index 1 and the answer " 9" the label must show 5, 9,
    // 4, 7, 5, 8, 6; for a refused answer `value` is the old one, so nothing changes.
    auto after = before;
    after[static_cast<std::size_t>(index)] = value;
    QCOMPARE(stats(editor.window)->text(), displayText(after));
    QVERIFY(editor.window.isVisible());
    // A modification changes the sheet and the label, and the file waits for "Save Modifications".
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
}

void TestStatMod::saveWritesOnlyTheSevenBytes() {
    LoadedEditor editor;
    // A successful save unloads the editor, so the reference in LoadedEditor would outlive it.
    QPointer<StatMod> window = &editor.window;
    // The answers are used in the order given: 9 for PE, then 10 for LK.
    editor.dialogs.type(QStringLiteral("9")).type(QStringLiteral("10"));
    click(*window, "Command2");
    click(*window, "Command7");

    click(*window, "Command8");

    QCOMPARE(editor.dialogs.boxes().back(), okBox(Saved));
    auto expected = testing::attributeSave();
    // PE is at 208 and LK at 228; comparing the whole file shows that no other byte moved.
    expected.bytes(208, {9}).bytes(228, {10});
    QCOMPARE(editor.file.contents(), expected.data());
    // The window can still be asked here, as its deletion waits for the event loop.
    QVERIFY(!window->isVisible());
    QCOMPARE(editor.slot.existing(), nullptr);
    VORBEL_QTRY_VERIFY(window.isNull());
}

void TestStatMod::saveWithoutChangesLeavesTheFileAsItWas() {
    LoadedEditor editor;
    click(editor.slot.get(), "Command8");
    // Saving reports success even when no value was changed.
    QCOMPARE(editor.dialogs.boxes(), (std::vector<Box>{okBox(AttributesBusy), okBox(Saved)}));
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
}

void TestStatMod::saveAfterTheMainWindowMovedOnWritesTheEditorsFile() {
    // Save B has an attribute block of its own where A has one, and a bottle caps record with
    // its key byte at 400 and 7 caps in its count field at 349.
    const auto a = testing::attributeSave();
    const auto b =
        testing::attributeSave({3, 3, 3, 3, 3, 3, 3}, 600).record(0x29, 400).number(349, 7);
    const TempSave saveA(a);
    const TempSave saveB(b);
    ScriptedDialogs dialogs;
    // The main window and the editor it opens share these dialogs, so one list holds the boxes of
    // both in the order they appeared.
    FrmVorbel main(&dialogs);
    main.show();
    main.Load_File_For_Edit(saveA.path());
    // Button names repeat between the windows: Command9 opens the editor here, and is "Cancel" in
    // the editor.
    click(main, "Command9");
    QPointer<StatMod> editor = shownEditor();
    QVERIFY(editor);

    // The editor stays open while the main window loads B and patches it.
    main.Load_File_For_Edit(saveB.path());
    // Command1 of the main window sets the bottle caps of B, while the editor still holds the
    // values of A.
    click(main, "Command1");
    QVERIFY(editor->isVisible());
    dialogs.type(QStringLiteral("9"));
    click(*editor, "Command2");
    click(*editor, "Command8");

    QCOMPARE(dialogs.boxes(),
             (std::vector<Box>{
                 okBox(AttributesBusy), okBox(testing::Busy),
                 okBox(QStringLiteral("Bottle caps successfully changed to 50,000")),
                 testing::inputBox(QStringLiteral("Enter a number for new Perception:"),
                                   QStringLiteral("Perception Change"), QStringLiteral(" 6")),
                 okBox(Saved)}));
    // A gets the new PE and nothing else.
    auto expectedA = testing::attributeSave();
    expectedA.bytes(208, {9});
    QCOMPARE(saveA.contents(), expectedA.data());
    // B is built again without the 7 caps and given 50,000, so the comparison would also catch an
    // attribute written to the wrong save.
    auto expectedB = testing::attributeSave({3, 3, 3, 3, 3, 3, 3}, 600).record(0x29, 400);
    expectedB.number(349, 50'000);
    QCOMPARE(saveB.contents(), expectedB.data());
    QCOMPARE(main.save().CurrentFile, saveB.path());
    VORBEL_QTRY_VERIFY(editor.isNull());
}

void TestStatMod::saveFailureKeepsTheWindow() {
    LoadedEditor editor;
    editor.dialogs.type(QStringLiteral("9"));
    // The sheet now differs from the file, so a write that got through would show in the contents.
    click(editor.window, "Command1");
    QString why;
    // Made after the load, and kept in a variable so that the file stays read-only through the
    // save.
    const auto readOnly = testing::ReadOnlyFile::make(editor.file.path(), why);
    if (!readOnly)
        VORBEL_QSKIP(qPrintable(why));

    click(editor.window, "Command8");

    // The busy notice, the input box and the error.
    QCOMPARE(editor.dialogs.boxes().size(), std::size_t{3});
    QVERIFY(editor.dialogs.boxes().back().text.contains(editor.file.path()));
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
    QVERIFY(editor.window.isVisible());
    // After a failed save the window and the typed 9 are kept, so nothing has to be entered again.
    QCOMPARE(editor.slot.existing(), &editor.window);
    QCOMPARE(editor.window.sheet().AttributeValues[0], Byte{9});
}

void TestStatMod::cancelHidesAndLoaddataReadsAgain() {
    LoadedEditor editor;
    editor.dialogs.type(QStringLiteral("1"));
    click(editor.window, "Command3");

    // Cancel hides the window without unloading it, unlike a close from the frame: the slot keeps
    // it, and so does the label with the unsaved 1 for EN.
    click(editor.window, "Command9");
    QVERIFY(!editor.window.isVisible());
    QCOMPARE(editor.slot.existing(), &editor.window);
    QCOMPARE(stats(editor.window)->text(), displayText({5, 6, 1, 7, 5, 8, 6}));

    // Again while it is open with unsaved changes, then again after Cancel.
    editor.slot.get().loaddata(editor.file.path());
    // A second unsaved change, made after the first reload; the next load must drop it as well.
    editor.dialogs.type(QStringLiteral("2"));
    click(editor.window, "Command4");
    editor.slot.get().loaddata(editor.file.path());
    // Reloading uses the same window again, so the reference in LoadedEditor is still good.
    QCOMPARE(&editor.slot.get(), &editor.window);
    QVERIFY(editor.window.isVisible());
    // The values of the file are back: EN is 4 and CH is 7, not the 1 and 2 typed above.
    QCOMPARE(stats(editor.window)->text(), displayText({5, 6, 4, 7, 5, 8, 6}));
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
}

void TestStatMod::closingFromTheFrameUnloadsWithoutWriting() {
    LoadedEditor editor;
    QPointer<StatMod> window = &editor.window;
    editor.dialogs.type(QStringLiteral("9"));
    click(*window, "Command1");

    // Closing unloads the editor and drops the typed 9 without asking.
    QVERIFY(window->close());

    QCOMPARE(editor.slot.existing(), nullptr);
    VORBEL_QTRY_VERIFY(window.isNull());
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
    // The slot makes a new window here, and nothing of the closed one carries over.
    QCOMPARE(stats(editor.slot.get())->text(), QStringLiteral("N/A"));
}

// The editor accepts and saves a zero, but a block with a zero in it is not recognised on the next
// load. ST typed as 0 therefore ends in the "not found" box for the same file, and the editor
// unloads.
void TestStatMod::savedZeroIsNoLongerABlock() {
    LoadedEditor editor;
    editor.dialogs.type(QStringLiteral("0"));
    click(editor.slot.get(), "Command1");
    click(editor.slot.get(), "Command8");

    // The save unloaded the first editor, so get() makes a new one for this load.
    editor.slot.get().loaddata(editor.file.path());

    QCOMPARE(editor.dialogs.boxes().back(), okBox(AttributesNotFound));
    QCOMPARE(editor.slot.existing(), nullptr);
}

void TestStatMod::slotCreatesAfreshAfterUnload() {
    ScriptedDialogs dialogs;
    StatModSlot slot(dialogs);
    QCOMPARE(slot.existing(), nullptr);
    auto& first = slot.get();
    QCOMPARE(&slot.get(), &first);
    QPointer<StatMod> unloaded = &first;
    // Set up before unload(), because the signal is sent during that call.
    QSignalSpy spy(&first, &StatMod::unloaded);
    first.unload();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(slot.existing(), nullptr);
    // The first window may still be waiting for its deletion, so for a moment both exist.
    auto& second = slot.get();
    QVERIFY(!second.isVisible());
    QCOMPARE(stats(second)->text(), QStringLiteral("N/A"));
    VORBEL_QTRY_VERIFY(unloaded.isNull());
    // The late deletion of the first window must not make the slot forget the second.
    QCOMPARE(slot.existing(), &second);
}

void TestStatMod::keysPressButtonsAndCancel_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("asks"); // the title of the input box; empty: hidden, nothing asked
    QTest::newRow("Return on Modify ST")
        << QStringLiteral("Command1") << QKeySequence(Qt::Key_Return)
        << QStringLiteral("Strength Change");
    QTest::newRow("Enter on Modify LK")
        << QStringLiteral("Command7") << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter)
        << QStringLiteral("LucK Change");
    QTest::newRow("Return on Cancel")
        << QStringLiteral("Command9") << QKeySequence(Qt::Key_Return) << QString();
    QTest::newRow("Escape") << QStringLiteral("Command1") << QKeySequence(Qt::Key_Escape)
                            << QString();
}

void TestStatMod::keysPressButtonsAndCancel() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, asks);
    LoadedEditor editor;
    // Keys reach the active window, so the test waits until the editor is that window.
    QVERIFY(QTest::qWaitForWindowActive(&editor.window));
    auto* button = editor.window.findChild<QPushButton*>(focus);
    button->setFocus();
    VORBEL_QTRY_COMPARE(QApplication::focusWidget(), button);
    // Used by the rows that open an input box; the others leave it waiting.
    editor.dialogs.type(QStringLiteral(" 9"));

    // With no widget named, the keys go to whatever has the keyboard focus, as they do from a real
    // keyboard.
    QTest::keySequence(static_cast<QWidget*>(nullptr), keys);

    // The busy notice of loaddata, then the input box if one was asked.
    QStringList titles;
    for (const auto& box : editor.dialogs.boxes())
        titles << box.title;
    // The busy notice has an empty title, so the list starts with an empty text even when nothing
    // is asked.
    QStringList expected{QString()};
    if (!asks.isEmpty())
        expected << asks;
    QCOMPARE(titles, expected);
    // In these rows the editor either asks and stays, or hides without asking.
    QCOMPARE(editor.window.isVisible(), !asks.isEmpty());
    // "Cancel" keeps the window loaded.
    QCOMPARE(editor.slot.existing(), &editor.window);
    QCOMPARE(editor.file.contents(), testing::attributeSave().data());
}

// The system colour for window text.
void TestStatMod::shownAgainTheFocusStartsAtTheFirstButton_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("after Cancel") << true;
    QTest::newRow("while it is still shown") << false;
}

// Each time "Modify Attributes" shows the editor, the keyboard starts at its first control in the
// tab order, "Modify ST", wherever it was when the editor was last used.
void TestStatMod::shownAgainTheFocusStartsAtTheFirstButton() {
    QFETCH(bool, cancelled);
    LoadedEditor editor;
    QVERIFY(QTest::qWaitForWindowActive(&editor.window));
    auto* first = editor.window.findChild<QPushButton*>(QStringLiteral("Command1"));
    VORBEL_QTRY_COMPARE(QApplication::focusWidget(), first);
    auto* luck = editor.window.findChild<QPushButton*>(QStringLiteral("Command7"));
    // The focus is moved away first; otherwise finding it on the first button would prove nothing.
    luck->setFocus();
    VORBEL_QTRY_COMPARE(QApplication::focusWidget(), luck);
    // Escape hides the editor with the focus still on Command7; in the other row it stays open
    // there.
    if (cancelled)
        QTest::keyClick(luck, Qt::Key_Escape);

    editor.slot.get().loaddata(editor.file.path());

    // The control that takes the focus when the window does.
    QVERIFY(editor.window.isVisible());
    QCOMPARE(editor.window.focusWidget(), first);
}

void TestStatMod::coloursFollowThePalette_data() {
    testing::addBackdropRows();
}

// The window is its backdrop around the controls; the label is a text field's background with
// its text.
void TestStatMod::coloursFollowThePalette() {
    QFETCH(QPalette, palette);
    QFETCH(bool, afterOpening);
    QFETCH(QColor, backdrop);
    // Optional, so the palette can be set before or after the editor opens and still stay in place
    // to the end of the test.
    std::optional<testing::ApplicationPalette> scheme;
    if (!afterOpening)
        scheme.emplace(palette);
    LoadedEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    if (afterOpening)
        scheme.emplace(palette);

    // The application tells its windows of a new palette a moment later.
    VORBEL_QTRY_COMPARE(editor.window.grab().toImage().pixelColor(4, 4), backdrop);
    // Taken after the backdrop has the new colour, so the label is not looked at in the old one.
    const auto shown = editor.window.grab().toImage();
    const auto label = stats(editor.window)->geometry();
    // The label starts at 8, 8, so this looks at 10, 10, inside it, while the 4, 4 above lies
    // outside it on the backdrop.
    QCOMPARE(shown.pixelColor(label.topLeft() + QPoint(2, 2)), palette.color(QPalette::Base));
    QVERIFY(testing::shows(shown, label, palette.color(QPalette::Text)));
}

// With the real boxes: the input box of "Modify ST" and the message after it open over the
// editor, not over the main window, and the editor has the focus afterwards.
void TestStatMod::boxAfterABoxStaysOverTheEditor() {
    const TempSave file(testing::attributeSave());
    // No scripted dialogs are passed, so the boxes are real ones and are answered by `person`
    // below.
    FrmVorbel main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    main.Load_File_For_Edit(file.path());
    const auto ok = [](QDialog& box) {
        box.accept();
    };
    // One answer for each box in turn: the busy notice, the input box, the message. "nine" is not
    // a number, which is what brings up the third box.
    testing::BoxAnswers person({ok,
                                [](QDialog& box) {
                                    qobject_cast<QInputDialog*>(&box)->setTextValue(
                                        QStringLiteral("nine"));
                                    box.accept();
                                },
                                ok});
    click(main, "Command9");
    auto* editor = shownEditor();
    QVERIFY(editor);
    // The message must return the focus to the editor, so the editor has to have it before the
    // click.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));

    click(*editor, "Command1");

    // The busy notice belongs to the main window, as the editor is not shown until its save is
    // loaded.
    QCOMPARE(person.owners(), (QStringList{QStringLiteral("FrmVorbel"), QStringLiteral("StatMod"),
                                           QStringLiteral("StatMod")}));
    VORBEL_QTRY_COMPARE(QApplication::activeWindow(), editor);
    // The refused answer left ST at the 5 from the save.
    QCOMPARE(editor->sheet().AttributeValues[0], Byte{5});
}

} // namespace vorbel

VORBEL_QTEST_MAIN(vorbel::TestStatMod)
#include "test_stat_mod.moc"
