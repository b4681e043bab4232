// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/save_fixture.h"
#include "support/on_screen/box_answers.h"
#include "support/on_screen/palettes.h"
#include "support/runs/qt_waits.h"
#include "ui/file_lists/file_system_roots.h"
#include "ui/main_window/frm_vorbel.h"
#include "ui/main_window/main_window_texts.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/painted_text.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <optional>

using vorbel::CaptionLabel;
using vorbel::FrmVorbel;
using vorbel::testing::Box;
using vorbel::testing::okBox;
using vorbel::testing::SaveBytes;
using vorbel::testing::ScriptedDialogs;
using vorbel::testing::TempSave;

namespace {

// Searches below the central widget, so the menu bar's items are not found here. An unknown name
// ends the whole run through qFatal instead of returning null, which lets callers use the result
// without a check.
QWidget* controlOf(const FrmVorbel& window, const QString& name) {
    auto* widget = window.centralWidget()->findChild<QWidget*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Asks the accessibility interface, as a screen reader does, instead of reading the widget's
// properties. The result of the query is used unchecked, so the widget must have such an
// interface.
QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

// A save whose bottle caps record has its key byte at position 200 and holds 7 caps.
QByteArray capsSave() {
    // Positions count from 1: the number at 149 is the one bottleCapButtonPatchesTheLoadedSave
    // expects to change at offset 148. It lies 51 positions before the key byte at 200, so the two
    // must be moved together.
    return SaveBytes(400).name("Ada").record(0x29, 200).number(149, 7);
}

// Keeps the order in which the boxes were shown but drops their kind, icon and buttons. Tests that
// care about those compare whole Box values instead.
QStringList boxTexts(const ScriptedDialogs& dialogs) {
    QStringList texts;
    for (const Box& box : dialogs.boxes())
        texts.append(box.text);
    return texts;
}

// A save whose attribute marker lies at 101 and whose attribute block starts at 204.
QByteArray attributesSave() {
    // The marker bytes go in first, then seven numbers of value 5 at 201, 205 and so on up to 225,
    // four positions apart.
    auto bytes = SaveBytes(400).name("Ada").bytes(101, {70, 80});
    for (int attribute = 0; attribute < 7; ++attribute)
        bytes.number(201 + 4 * attribute, 5);
    return bytes;
}

// The attribute editor the main window showed, if one is shown.
QWidget* shownAttributeEditor() {
    // The editor is a window of its own, so it is looked for among the application's top-level
    // widgets and not among the main window's controls. Hidden editors are passed over, and null
    // means that none is visible.
    for (auto* widget : QApplication::topLevelWidgets())
        if (qobject_cast<vorbel::StatMod*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

// The attribute editors in existence, shown or not.
qsizetype attributeEditors() {
    // Each comparison adds 1 or 0. Hidden editors count as well, so a test can tell an editor that
    // was hidden from one that was never created.
    qsizetype count = 0;
    for (auto* widget : QApplication::topLevelWidgets())
        count += qobject_cast<vorbel::StatMod*>(widget) != nullptr;
    return count;
}

} // namespace

// Qt Test runs a slot once for each row its "_data" partner adds, so the two names must change
// together. Each test builds its own FrmVorbel. Where ScriptedDialogs stands in for the person, it
// is declared before the window and so outlives it, since the window is handed a pointer to it.
class TestFrmVorbel : public QObject {
    Q_OBJECT

private slots:
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void windowAsDesigned();
    void accessKeysClick_data();
    void accessKeysClick();
    void keyboardFollowsTheColumns();
    void keysRunTheFocusedCommand_data();
    void keysRunTheFocusedCommand();
    void labelsTellScreenReadersWhatTheyAre();
    void longPathIsShortenedInTheMiddle();
    void backColourFollowsThePalette_data();
    void backColourFollowsThePalette();
    void enlargedWindowShowsTheBackColour();
    void picturesAreDescribed();
    void helpAndAboutTexts();
    void commandsNeedALoadedFile_data();
    void commandsNeedALoadedFile();
    void bottleCapButtonPatchesTheLoadedSave();
    void loadShowsPathAndName();
    void namedFileLoadsAsTypedIntoTheRequester_data();
    void namedFileLoadsAsTypedIntoTheRequester();
    void dropLoadsOnlyASave_data();
    void dropLoadsOnlyASave();
    void openFileShowsTheRequesterModally();
    void requesterLoadsIntoTheWindowAndStartsAfreshEachTime();
    void focusComesBackToTheMainWindow_data();
    void focusComesBackToTheMainWindow();
    void everyWayOutEndsTheProgram_data();
    void everyWayOutEndsTheProgram();
};

void TestFrmVorbel::controlsAsDesigned_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QRect>("geometry");
    // Twips divided by 15.
    const struct {
        const char* name;
        const char* caption;
        const char* tooltip;
        // Left, top, width and height inside the central widget. Command1's width of 97 is 1455
        // twips, and its left edge at 296 is 4440.
        QRect geometry;
    } rows[] = {
        {"Command1",
         "&Bottle Cap Mod",
         "Change your number of bottle caps to 50,000",
         {296, 72, 97, 25}},
        {"Command2", "&StimPak Mod", "Change your number of Stimpaks to 1,000", {296, 104, 97, 25}},
        {"Command3",
         "&Knife to SuperSledge",
         "Change your Knife into a Super Sledge",
         {8, 56, 129, 25}},
        {"Command4",
         "10mm &Pistol to Turbo Plasma Rifle",
         "Change your pistol into a Plasma Rifle",
         {8, 8, 129, 41}},
        {"Command5", "Name &Change", "Change the name of your character", {296, 8, 97, 25}},
        {"Command6",
         "&First Aid Kit to StealthBoy",
         "Change your First Aid Kit into a Stealth Boy",
         {8, 88, 129, 25}},
        {"Command7",
         "Desert Eagle .44 to &Alien Blaster",
         "Change your .44 Magnum into an Alien Blaster",
         {296, 136, 97, 41}},
        {"Command8",
         "Lockpick to Electronic Lockpick",
         "Change your Lockpick into an electronic lockpick",
         {8, 120, 129, 41}},
        {"Command9", "Modify Attributes", "Change the Stats of your Character", {296, 40, 97, 25}},
        {"Command10", "StimPak to RadAway", "Change StimPaks to 100 RadAways", {8, 208, 129, 25}},
        {"Command11", "RadAway to Rad-X", "Change RadAways to 100 Rad-X", {8, 240, 129, 25}},
        {"Command12", "Rad-X to StimPak", "Change Rad-x's into 1000 StimPaks", {8, 272, 129, 25}},
        {"btn_Load", "&Open File", "", {152, 336, 97, 33}},
        {"btn_Quit", "&Quit", "", {264, 336, 73, 33}},
        {"Label_FileName", "No Current File", "", {8, 304, 297, 17}},
        {"CharacterName", "N/A", "", {8, 336, 129, 17}},
        {"CharacterLocation", "N/A", "", {8, 352, 129, 17}},
        {"Image1", "", "Change your .44 magnum into an Alien Blaster", {0, 0, 400, 300}},
        {"Image2", "", "", {336, 304, 60, 75}},
    };
    // The row's tag is the control's object name, and controlsAsDesigned looks the control up by
    // it. Renaming a control therefore means renaming its row.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.caption)
                                << QString::fromLatin1(row.tooltip) << row.geometry;
}

// The window is never shown here, so positions, tooltips and captions must be in place once the
// constructor is done.
void TestFrmVorbel::controlsAsDesigned() {
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QRect, geometry);
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    auto* control = controlOf(window, QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), tooltip);
    // Buttons and captioned labels get further checks. Image1 and Image2 have an empty caption, so
    // geometry and tooltip are what is compared for them here; picturesAreDescribed covers the
    // rest.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        // The ampersand marks the access key and must not be read out: "&Bottle Cap Mod" is heard
        // as "Bottle Cap Mod".
        QCOMPARE(accessibleText(button, QAccessible::Name), QString(caption).remove(u'&'));
        QCOMPARE(accessibleText(button, QAccessible::Description), tooltip);
    } else if (auto* label = qobject_cast<QLabel*>(control); label && !caption.isEmpty()) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(accessibleText(label, QAccessible::Name), caption);
        QCOMPARE(label->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

void TestFrmVorbel::windowAsDesigned() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vorbel v1.09"));
    // The central widget leaves out the menu bar and the frame, so this size does not depend on
    // how the platform draws either.
    QCOMPARE(window.centralWidget()->size(), QSize(400, 389));
    // Centred up to the frame, which the platform adds only once the window is shown.
    const auto offCentre =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    // What the frame adds to the window's own size is the tolerance for centring. With a frame 30
    // pixels taller than the contents, the centre may lie up to 30 pixels too high or too low.
    const auto frame = window.frameGeometry().size() - window.geometry().size();
    QVERIFY(std::abs(offCentre.x()) <= frame.width() && std::abs(offCentre.y()) <= frame.height());
    QCOMPARE(
        qobject_cast<QLabel*>(controlOf(window, QStringLiteral("Label_FileName")))->alignment(),
        Qt::AlignHCenter | Qt::AlignTop);

    auto* help = window.menuBar()->findChild<QMenu*>(QStringLiteral("Fhelp"));
    QVERIFY(help);
    QCOMPARE(help->title(), QStringLiteral("Help"));
    // Joining object name and text as "name=text" lets one comparison check the names, the
    // captions and the order of the menu's items.
    QStringList items;
    for (const auto* action : help->actions())
        items << action->objectName() + u'=' + action->text();
    QCOMPARE(items, (QStringList{QStringLiteral("Helptext=&Help"), QStringLiteral("Fabout=&About"),
                                 QStringLiteral("Fquit=Quit")}));
}

void TestFrmVorbel::accessKeysClick_data() {
    // Alt+Q is tried in everyWayOutEndsTheProgram instead, because it ends the program.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+B") << Qt::Key_B << QStringLiteral("Command1");
    QTest::newRow("Alt+S") << Qt::Key_S << QStringLiteral("Command2");
    QTest::newRow("Alt+K") << Qt::Key_K << QStringLiteral("Command3");
    QTest::newRow("Alt+P") << Qt::Key_P << QStringLiteral("Command4");
    QTest::newRow("Alt+C") << Qt::Key_C << QStringLiteral("Command5");
    QTest::newRow("Alt+F") << Qt::Key_F << QStringLiteral("Command6");
    QTest::newRow("Alt+A") << Qt::Key_A << QStringLiteral("Command7");
}

void TestFrmVorbel::accessKeysClick() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, button);
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The spy has to be connected before the key is pressed, or the click would go unrecorded.
    QSignalSpy clicked(qobject_cast<QPushButton*>(controlOf(window, button)),
                       &QPushButton::clicked);
    // The key goes to the window and not to the button, so the access key itself has to find the
    // button. That works only in an active window, hence the wait above. No file is loaded, so the
    // command's refusal lands in the scripted dialogs and nothing blocks the test.
    QTest::keyClick(&window, key, Qt::AltModifier);
    VORBEL_QTRY_COMPARE(clicked.size(), 1);
}

void TestFrmVorbel::keyboardFollowsTheColumns() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Down the left column by its top edges from 8 to 272, then down the right column from 8 to
    // 136, and last the two buttons at the bottom. Command9 comes before Command1 because it sits
    // higher, at 40 against 72.
    const QStringList expected{
        QStringLiteral("Command4"),  QStringLiteral("Command3"),  QStringLiteral("Command6"),
        QStringLiteral("Command8"),  QStringLiteral("Command10"), QStringLiteral("Command11"),
        QStringLiteral("Command12"), QStringLiteral("Command5"),  QStringLiteral("Command9"),
        QStringLiteral("Command1"),  QStringLiteral("Command2"),  QStringLiteral("Command7"),
        QStringLiteral("btn_Load"),  QStringLiteral("btn_Quit")};
    controlOf(window, expected.first())->setFocus();
    QStringList visited;
    // Each step notes the focused control before pressing Tab, so the first entry is the control
    // focused by hand. The fixed number of steps ends the loop even if the focus gets stuck.
    for (qsizetype step = 0; step < expected.size(); ++step) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    // One Tab for each of the 14 controls brings the focus round to the first again.
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
}

void TestFrmVorbel::keysRunTheFocusedCommand_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shown");
    // No file is loaded in these rows, so a command that runs shows this refusal. That makes the
    // text of the box tell whether the button or the menu took the key.
    const auto& notLoaded = vorbel::testing::SelectFileFirst;
    QTest::newRow("Return") << QStringLiteral("Command9") << QKeySequence(Qt::Key_Return)
                            << notLoaded;
    // The Enter key of the number pad is a key of its own in Qt, apart from Return, and carries
    // the keypad modifier.
    QTest::newRow("Enter") << QStringLiteral("Command1")
                           << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter) << notLoaded;
    // The focus is on a command, yet the help text is expected and not the refusal: F10 must move
    // the keyboard to the menu, so that Return picks its first item.
    QTest::newRow("F10, Return") << QStringLiteral("Command4")
                                 << QKeySequence(Qt::Key_F10, Qt::Key_Return)
                                 << vorbel::main_window_texts::helpText();
    // F1 has to bring the help whichever command holds the focus.
    QTest::newRow("F1") << QStringLiteral("Command12") << QKeySequence(Qt::Key_F1)
                        << vorbel::main_window_texts::helpText();
}

// The keys go where the keyboard sends them: to the focused button, or to the menu once it is
// open.
void TestFrmVorbel::keysRunTheFocusedCommand() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shown);
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    controlOf(window, focus)->setFocus();
    VORBEL_QTRY_COMPARE(QApplication::focusWidget(), controlOf(window, focus));
    // With a null widget, Qt Test picks the receiver anew for each key: an open popup first, then
    // the focus. Naming the button instead would send the Return after F10 to the button and miss
    // the menu.
    QTest::keySequence(static_cast<QWidget*>(nullptr), keys);
    // The count is awaited first, since front() on an empty list is undefined; a failed comparison
    // leaves the test before that line.
    VORBEL_QTRY_COMPARE(dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(dialogs.boxes().front(), okBox(shown));
}

// A screen reader has only a label's name to read what it shows, so the name follows the caption
// that a load or the name change sets; the description says what the label is.
void TestFrmVorbel::labelsTellScreenReadersWhatTheyAre() {
    const TempSave save(capsSave());
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    // Gives "name|description" for the three labels in a fixed order, queried anew on each call so
    // that a caption changed in between is noticed.
    const auto names = [&window] {
        QStringList heard;
        for (const auto* label : {"Label_FileName", "CharacterName", "CharacterLocation"}) {
            auto* widget = controlOf(window, QString::fromLatin1(label));
            heard << accessibleText(widget, QAccessible::Name) + u'|' +
                         accessibleText(widget, QAccessible::Description);
        }
        return heard;
    };
    // The location stays "N/A" in each state checked below, so only the file name and the
    // character name are parameters.
    const auto heard = [](const QString& fileName, const QString& name) {
        return QStringList{fileName + QStringLiteral("|Loaded file"),
                           name + QStringLiteral("|Character name"),
                           QStringLiteral("N/A|Character location")};
    };
    // The labels are out of the keyboard's reach, so the window's name, which a screen reader
    // says whenever the window becomes active, says what they show once a load has changed them.
    const auto windowName = [&window] {
        // Reads the accessible name and not the title. The two differ after a load, and the last
        // line of this test checks that the visible title stays as it was.
        return accessibleText(&window, QAccessible::Name);
    };
    const auto windowHeard = [](const QString& fileName, const QString& name) {
        return QStringLiteral("Vorbel v1.09. Loaded file: %1. Character name: %2")
            .arg(fileName, name);
    };
    QCOMPARE(names(), heard(QStringLiteral("No Current File"), QStringLiteral("N/A")));
    QCOMPARE(windowName(), QStringLiteral("Vorbel v1.09"));

    // The name field's zero bytes are not read out.
    window.Load_File_For_Edit(save.path());
    QCOMPARE(names(), heard(save.path(), QStringLiteral("Ada")));
    QCOMPARE(windowName(), windowHeard(save.path(), QStringLiteral("Ada")));

    // Both answers must be queued before the click, because the command asks its questions while
    // the click is being handled: first Yes, then the new name.
    dialogs.answer(vorbel::Dialogs::Answer::Yes).type(QStringLiteral("Bram"));
    QTest::mouseClick(controlOf(window, QStringLiteral("Command5")), Qt::LeftButton);
    QCOMPARE(names(), heard(save.path(), QStringLiteral("Bram")));
    QCOMPARE(windowName(), windowHeard(save.path(), QStringLiteral("Bram")));

    // A load that fails shows the path, and the name from before.
    const auto missing = save.dir() + QStringLiteral("/gone/save.dat");
    window.Load_File_For_Edit(missing);
    QCOMPARE(windowName(), windowHeard(missing, QStringLiteral("Bram")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vorbel v1.09"));
}

// The slot's folder and the file's name are at the two ends of the path; where the whole path
// does not fit, its middle gives way on the screen, but nowhere else.
void TestFrmVorbel::longPathIsShortenedInTheMiddle() {
    // The directory is named deep enough that the path to SAVE.DAT cannot fit the label, which is
    // 297 pixels wide in controlsAsDesigned_data.
    QTemporaryDir games;
    const auto slot =
        games.filePath(QStringLiteral("Games/Ashvane Wasteland Edition/Saved Games/DATA/SLOT01"));
    QVERIFY(QDir().mkpath(slot));
    // This save's path is the counterpart: it must fit the label, and it shows that a path with
    // enough room is left whole.
    const TempSave shortSave(capsSave());
    const TempSave longSave(capsSave());
    const auto longPath = slot + QStringLiteral("/SAVE.DAT");
    QVERIFY(QFile::copy(longSave.path(), longPath));
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    // Only CaptionLabel has shownText(), the text as painted; text() on the same label gives the
    // full path.
    auto* label = qobject_cast<CaptionLabel*>(controlOf(window, QStringLiteral("Label_FileName")));
    QVERIFY(label);

    window.Load_File_For_Edit(shortSave.path());
    QCOMPARE(label->shownText(), shortSave.path());

    window.Load_File_For_Edit(longPath);
    const auto shown = label->shownText();
    // 0x2026 is the single ellipsis character, not three dots. The checks after it ask for the
    // last folder and file name whole, and for the first four characters of the path.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("/SLOT01/SAVE.DAT")), qPrintable(shown));
    QVERIFY2(shown.startsWith(longPath.left(4)), qPrintable(shown));
    // Measured with the label's own font, so the result holds whichever font the system supplies.
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    QCOMPARE(label->text(), longPath);
    QCOMPARE(label->toolTip(), longPath);
    QCOMPARE(accessibleText(label, QAccessible::Name), longPath);
}

// The system's window frame colour.
void TestFrmVorbel::backColourFollowsThePalette_data() {
    // The shared rows must provide the columns "palette", "afterOpening" and "backdrop", which the
    // test below fetches by name.
    vorbel::testing::addBackdropRows();
}

// What the window paints between the file name and the emblem is its back colour; the labels
// keep their grey.
void TestFrmVorbel::backColourFollowsThePalette() {
    QFETCH(QPalette, palette);
    QFETCH(bool, afterOpening);
    QFETCH(QColor, backdrop);
    // The palette is applied either before the window is built or once it is on screen, so that
    // both the first painting and a later change are covered. As it is declared before the window,
    // it is still in force when the window is destroyed.
    std::optional<vorbel::testing::ApplicationPalette> scheme;
    if (!afterOpening)
        scheme.emplace(palette);
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (afterOpening)
        scheme.emplace(palette);

    // Grabs a new picture on each call, which the retried comparison below needs. The point 320,
    // 310 lies between the file name label, which ends at x 304, and the emblem, which starts at
    // 336; it is also below Image1, which ends at y 299.
    const auto shown = [&window](QPoint where) {
        return window.centralWidget()->grab().toImage().pixelColor(where);
    };
    // The application tells its windows of a new palette a moment later.
    VORBEL_QTRY_COMPARE(shown({320, 310}), backdrop);
    // Still inside the file name label, which covers x 8 to 304 and y 304 to 320, so this pixel
    // must keep its own grey under each palette.
    QCOMPARE(shown({300, 319}), QColor(128, 128, 128));
    const auto* quit = controlOf(window, QStringLiteral("btn_Quit"));
    // The buttons take the palette's Mid colour as their face, so they follow a new palette too.
    QCOMPARE(quit->palette().color(QPalette::Button), palette.color(QPalette::Mid));
}

void TestFrmVorbel::enlargedWindowShowsTheBackColour() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Notes name and geometry of the central widget's direct children. Children that are not
    // widgets are skipped, since they have no geometry and the cast would be wrong for them.
    const auto places = [&window] {
        QStringList where;
        for (const auto* control : window.centralWidget()->children())
            if (control->isWidgetType())
                where << control->objectName() + u'@' +
                             QVariant(static_cast<const QWidget*>(control)->geometry()).toString();
        return where;
    };
    const auto before = places();

    // The growth must go to the central widget in full: 400 by 389 plus 200 by 150 gives 600 by
    // 539.
    window.resize(window.size() + QSize(200, 150));
    VORBEL_QTRY_COMPARE(window.centralWidget()->size(), QSize(600, 539));

    const auto shown = window.centralWidget()->grab().toImage();
    // One point to the right of the designed area, one below it, and the very last pixel of the
    // corner, where x is 599 and y is 538.
    for (const QPoint outside : {QPoint(500, 100), QPoint(200, 500), QPoint(599, 538)})
        QCOMPARE(shown.pixelColor(outside), QColor(Qt::black));
    // The controls neither move nor stretch with the window.
    QCOMPARE(places(), before);
}

void TestFrmVorbel::picturesAreDescribed() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    for (const auto* name : {"Image1", "Image2"}) {
        auto* picture = qobject_cast<QLabel*>(controlOf(window, QString::fromLatin1(name)));
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(!accessibleText(picture, QAccessible::Name).isEmpty());
    }
    const auto background =
        qobject_cast<QLabel*>(controlOf(window, QStringLiteral("Image1")))->pixmap();
    // Compared in device-independent pixels, so a high-density screen gives the same result: a
    // pixmap of 800 by 600 at a ratio of 2 counts as 400 by 300. The size equals the one that
    // controlsAsDesigned_data gives for Image1.
    QCOMPARE(background.deviceIndependentSize().toSize(), QSize(400, 300));
    const auto emblem =
        qobject_cast<QLabel*>(controlOf(window, QStringLiteral("Image2")))->pixmap();
    QCOMPARE(emblem.deviceIndependentSize().toSize(), QSize(60, 75));
}

void TestFrmVorbel::helpAndAboutTexts() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    auto* help = window.menuBar()->findChild<QMenu*>(QStringLiteral("Fhelp"));
    // Runs the menu's items in their order, Help and then About, which fixes the order of the
    // boxes read below. Quit is left out, as triggering it would end the program.
    for (auto* action : help->actions())
        if (action->objectName() != QStringLiteral("Fquit"))
            action->trigger();

    // Checked before the boxes are read by index, since a failure here leaves the test.
    QCOMPARE(dialogs.boxes().size(), 2u);
    const auto helpText = dialogs.boxes()[0].text;
    // Each piece ends in one carriage return, pieces 2, 5, 9 and 12 in two, which the box shows
    // as a blank line; no line feeds.
    QCOMPARE(helpText,
             QStringLiteral(
                 "First Load your save file into this program. Your savegame folder is located in "
                 "the dat folder\r"
                 "inside of the folder where you installed Ashvane.\r\r"
                 "WARNING: This program could corrupt your save file, use at your own risk, no "
                 "warranty  provided.\r"
                 "This program modifies the file you select, and doesn't preserve any data for "
                 "undo or error recovery.\r"
                 "So, you may want to use a back up save slot, in case there is an error or you "
                 "change your mind.\r\r"
                 "IMPORTANT: This program is designed to change items in your inventory not items "
                 "in your hands.\r"
                 "So, make sure the item is not one of your two selected items before you try and "
                 "modify them here.\r"
                 "After the file is selected and loaded, then click on the appropriate buttons to "
                 "modify your save\r"
                 "game.\r\r"
                 "Each button opens the save file for modification, So quitting during an "
                 "operation where the program\r"
                 "has indicated it is busy could damage your save file. The modifications take "
                 "much less than a minute\r"
                 "on a 200mhz pentium and have some error parsing.\r\r"));

    // Four pieces mean three carriage returns: the heading, a blank line, the indented line, and
    // an empty piece because the text ends in a return. Of the indented line only the indent and
    // the program's name are checked.
    const auto aboutLines = dialogs.boxes()[1].text.split(u'\r');
    QCOMPARE(aboutLines.size(), 4);
    QCOMPARE(aboutLines[0], QStringLiteral("This Program was written by"));
    QCOMPARE(aboutLines[1], QString());
    QVERIFY(aboutLines[2].startsWith(QStringLiteral("     ")));
    QVERIFY(aboutLines[2].contains(QStringLiteral("Vorbel")));
    QCOMPARE(aboutLines[3], QString());
    // Building the expected box from the box's own text leaves the text out of the comparison, so
    // this checks the remaining parts, such as buttons and icon.
    for (const auto& box : dialogs.boxes())
        QCOMPARE(box, okBox(box.text));
}

void TestFrmVorbel::commandsNeedALoadedFile_data() {
    QTest::addColumn<QString>("button");
    // The twelve command buttons share the refusal. The buttons for opening a file and for
    // quitting have other names and work without a loaded file.
    for (int command = 1; command <= 12; ++command) {
        const auto name = QStringLiteral("Command%1").arg(command);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestFrmVorbel::commandsNeedALoadedFile() {
    QFETCH(QString, button);
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    // Taken before the click and compared afterwards, so the check does not depend on how many
    // editors existed already.
    const auto editorsBefore = attributeEditors();
    QTest::mouseClick(controlOf(window, button), Qt::LeftButton);
    QCOMPARE(dialogs.boxes(), std::vector<Box>{okBox(vorbel::testing::SelectFileFirst)});
    // "Modify Attributes" creates no attribute editor, not even a hidden one.
    QCOMPARE(attributeEditors(), editorsBefore);
}

void TestFrmVorbel::bottleCapButtonPatchesTheLoadedSave() {
    const TempSave save(capsSave());
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    window.Load_File_For_Edit(save.path());
    QTest::mouseClick(controlOf(window, QStringLiteral("Command1")), Qt::LeftButton);

    // The busy notice comes first and the result second; a third box would fail the comparison.
    QCOMPARE(boxTexts(dialogs),
             (QStringList{vorbel::testing::Busy,
                          QStringLiteral("Bottle caps successfully changed to 50,000")}));
    // Starting from a fresh copy of the same save means that each byte outside the count must be
    // unchanged, and the length too.
    auto expected = capsSave();
    // 50,000 is 0xC350, stored in four bytes with the highest first. The literal begins with zero
    // bytes, so its length is given; without it the array would end at the first zero and come out
    // empty.
    expected.replace(148, 4, QByteArray("\x00\x00\xC3\x50", 4));
    QCOMPARE(save.contents(), expected);
}

void TestFrmVorbel::loadShowsPathAndName() {
    const TempSave save(capsSave());
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.Load_File_For_Edit(save.path());
    QCOMPARE(qobject_cast<QLabel*>(controlOf(window, QStringLiteral("Label_FileName")))->text(),
             save.path());
    const auto name =
        qobject_cast<QLabel*>(controlOf(window, QStringLiteral("CharacterName")))->text();
    // All 23 characters of the field, the zero bytes too; only the painting leaves them out.
    QCOMPARE(name, QStringLiteral("Ada") + QString(20, QChar(0)));
    // FileLoaded is a number and not a bool: 1 after a load, and still 0 in
    // openFileShowsTheRequesterModally, where nothing was loaded.
    QCOMPARE(window.save().FileLoaded, 1);
    QVERIFY(dialogs.boxes().empty());
}

void TestFrmVorbel::namedFileLoadsAsTypedIntoTheRequester_data() {
    QTest::addColumn<QString>("named"); // in the save's directory, but for the empty name
    QTest::addColumn<QString>("fileLabel");
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("a save") << QStringLiteral("save.dat") << QStringLiteral("save.dat")
                            << QStringLiteral("Ada") << QStringList();
    // A load that fails still puts the path in the file label, while the character name stays as
    // it was.
    QTest::newRow("no file there")
        << QStringLiteral("gone.dat") << QStringLiteral("gone.dat") << QStringLiteral("N/A")
        << QStringList{QStringLiteral("Error Loading File gone.dat")};
    // The empty name is refused before any load begins, so the file label keeps its first text,
    // unlike in the row above.
    QTest::newRow("the empty name")
        << QString() << QStringLiteral("No Current File") << QStringLiteral("N/A")
        << QStringList{QStringLiteral("You must select a file!")};
}

// A save named on the command line is loaded as "Load" loads a name typed into the requester: the
// same refusal of an empty name, the path as given, relative to the working directory, and the
// load's own message where it fails.
void TestFrmVorbel::namedFileLoadsAsTypedIntoTheRequester() {
    QFETCH(QString, named);
    QFETCH(QString, fileLabel);
    QFETCH(QString, nameLabel);
    QFETCH(QStringList, boxes);
    const TempSave save(capsSave());
    const auto workingDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(save.dir()));
    // The working directory belongs to the whole process, so it must be put back even when a
    // failed check returns early. The guard is declared after the save and thus runs first,
    // leaving the save's directory before the save itself is destroyed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(workingDirectory); });
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.loadNamedFile(named);
    const auto label = [&window](const char* name) {
        return qobject_cast<QLabel*>(controlOf(window, QString::fromLatin1(name)))->text();
    };
    QCOMPARE(label("Label_FileName"), fileLabel);
    // The label's text is padded with zero bytes to 23 characters; paintedText drops them, so the
    // row can say just "Ada".
    QCOMPARE(vorbel::paintedText(label("CharacterName")), nameLabel);
    QCOMPARE(boxTexts(dialogs), boxes);
}

void TestFrmVorbel::dropLoadsOnlyASave_data() {
    QTest::addColumn<QStringList>("dropped"); // names in the save's directory, or addresses
    QTest::addColumn<bool>("taken");
    QTest::newRow("save.dat") << QStringList{QStringLiteral("save.dat")} << true;
    // The name must be matched without regard to upper and lower case.
    QTest::newRow("SAVE.DAT, as the game writes it")
        << QStringList{QStringLiteral("slot02/SAVE.DAT")} << true;
    QTest::newRow("another file") << QStringList{QStringLiteral("notes.txt")} << false;
    // The name alone is not enough: it has to belong to a file.
    QTest::newRow("a folder named save.dat")
        << QStringList{QStringLiteral("slot/save.dat")} << false;
    QTest::newRow("two saves") << QStringList{QStringLiteral("save.dat"),
                                              QStringLiteral("slot02/SAVE.DAT")}
                               << false;
    // The address ends in the right name but is not a local file, so there is nothing to open.
    QTest::newRow("a save on the web")
        << QStringList{QStringLiteral("https://example.org/save.dat")} << false;
}

// A single save dropped on the window is loaded as one typed into the requester; anything else is
// refused as it is dragged in, and dropped all the same it changes nothing and says nothing.
void TestFrmVorbel::dropLoadsOnlyASave() {
    QFETCH(QStringList, dropped);
    QFETCH(bool, taken);
    const TempSave save(capsSave());
    const QDir slot(save.dir());
    // The folders and copies are made for each row, used or not, so that a refused name is refused
    // for what it is and not because nothing is there.
    QVERIFY(slot.mkpath(QStringLiteral("slot02")));
    for (const auto* name : {"slot02/SAVE.DAT", "notes.txt"})
        QVERIFY(QFile::copy(save.path(), slot.filePath(QString::fromLatin1(name))));
    QVERIFY(slot.mkpath(QStringLiteral("slot/save.dat")));
    QList<QUrl> urls;
    // A colon marks an address, which is taken as it stands; the other names are resolved in the
    // save's directory. A file name with a colon in it would be misread here.
    for (const auto& name : dropped)
        urls << (name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(slot.filePath(name)));
    // The two events only point to this data, so it must live until both have been sent.
    QMimeData data;
    data.setUrls(urls);

    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QVERIFY(window.acceptDrops());
    const QPointF middle = window.rect().center();
    // sendEvent delivers at once, so the accepted flag can be read on the next line.
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    // Sent even when the drag was refused, so the window has to judge the dropped data again and
    // cannot rely on its earlier answer.
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &drop);
    auto* fileLabel = qobject_cast<QLabel*>(controlOf(window, QStringLiteral("Label_FileName")));
    if (taken) {
        // The load may come after the drop event has returned, hence the retry. The label shows
        // the path with the system's own separators.
        VORBEL_QTRY_COMPARE(fileLabel->text(),
                            QDir::toNativeSeparators(slot.filePath(dropped.first())));
        QCOMPARE(window.save().FileLoaded, 1);
    } else {
        // Gives a load put off until later the chance to run; otherwise the unchanged label would
        // prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(fileLabel->text(), QStringLiteral("No Current File"));
    }
    QVERIFY(dialogs.boxes().empty());
}

void TestFrmVorbel::openFileShowsTheRequesterModally() {
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QStringList seen;
    // Records "requester/parent" by object name and then cancels. With no requester up it records
    // "none", so the test fails on a readable comparison and not on a null pointer.
    const auto cancelTheRequester = [&seen] {
        auto* requester = QApplication::activeModalWidget();
        seen << (requester
                     ? requester->objectName() + u'/' + requester->parentWidget()->objectName()
                     : QStringLiteral("none"));
        if (requester)
            QTest::mouseClick(requester->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                              Qt::LeftButton);
    };
    // The timer must be started before the click, because the click does not return while the
    // modal requester is open. A delay of 0 lets it fire as soon as the requester's own event loop
    // runs.
    QTimer::singleShot(0, &window, cancelTheRequester);
    QTest::mouseClick(controlOf(window, QStringLiteral("btn_Load")), Qt::LeftButton);
    QCOMPARE(seen, QStringList{QStringLiteral("FileReq/FrmVorbel")});
    // Closing must destroy the requester and not just hide it, or each opening would leave another
    // one behind as a child of the window.
    QVERIFY(!window.findChild<QDialog*>(QStringLiteral("FileReq")));
    QCOMPARE(window.save().FileLoaded, 0);
}

// The first opening loads a typed path into the window and the second is cancelled; each starts
// at the home directory with an empty name box, whatever the one before did.
void TestFrmVorbel::requesterLoadsIntoTheWindowAndStartsAfreshEachTime() {
    const TempSave save(capsSave());
    // A home of its own, with a directory to wander into.
    const QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("slot01")));
    // The environment belongs to the whole process, so the old value is kept and restored after
    // the two rounds. The start directory below must be read after HOME has changed, or it would
    // name the old home.
    const auto ownHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The home directory, or "C:\" on Windows.
    const auto start = vorbel::file_system::startDirectory();
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    QStringList seen;
    const auto wander = [&](const char* button) {
        auto* requester = QApplication::activeModalWidget();
        if (!requester)
            qFatal("no requester shown");
        auto* box = requester->findChild<QLineEdit*>(QStringLiteral("Text_FileName"));
        auto* where = requester->findChild<QLineEdit*>(QStringLiteral("Text_Directory"));
        // Noted before anything is typed or opened, so it shows the state in which this requester
        // started.
        seen << where->text() + u'|' + box->text();
        QTest::keyClicks(box, save.path());
        auto* list = requester->findChild<QTreeView*>(QStringLiteral("DirList_Load_Directory"));
        // A persistent index follows its row when the model inserts others. The wait below lets
        // the model fill in, which could leave a plain index pointing at the wrong row.
        const QPersistentModelIndex opened = list->currentIndex();
        if (!QTest::qWaitFor([&] { return list->model()->rowCount(opened) > 0; }))
            qFatal("no directory to wander into");
        // Goes into the first folder below the start, so the requester closes with a directory
        // other than the one it opened with. Had it been remembered, the second round would record
        // it.
        list->setCurrentIndex(list->model()->index(0, 0, opened));
        QTest::keyClick(list, Qt::Key_Return);
        QTest::mouseClick(requester->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    };
    auto* open = controlOf(window, QStringLiteral("btn_Load"));
    for (const auto* button : {"Btn_Load", "Btn_Cancel"}) {
        // The button's name is copied because it changes with each round; wander is taken by
        // reference, which holds because the timer fires while the click below is still being
        // handled.
        QTimer::singleShot(0, &window, [&wander, button] { wander(button); });
        QTest::mouseClick(open, Qt::LeftButton);
        // True in both rounds: the first loads the typed path although the list has moved
        // elsewhere since, and the cancelled second one must leave that file loaded.
        QCOMPARE(window.save().CurrentFile, save.path());
        QCOMPARE(window.save().FileLoaded, 1);
        QVERIFY(!window.findChild<QDialog*>(QStringLiteral("FileReq")));
    }
    qputenv("HOME", ownHome);
    // Two equal entries, each the start directory followed by an empty name box.
    QCOMPARE(seen, QStringList(2, start + u'|'));
    QVERIFY(dialogs.boxes().empty());
}

void TestFrmVorbel::focusComesBackToTheMainWindow_data() {
    QTest::addColumn<QString>("way");
    for (const auto* way : {"requester cancelled", "load failed", "editor cancelled",
                            "editor saved", "editor closed"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// Whatever closed last, the requester or the attribute editor, with a box or without, the keyboard
// focus is on the main window again; no window manager gives it back.
void TestFrmVorbel::focusComesBackToTheMainWindow() {
    QFETCH(QString, way);
    const TempSave save(attributesSave());
    // The folder exists but holds no file, so loading this path is certain to fail and bring up
    // the box.
    const QTemporaryDir gone;
    const auto missing = gone.filePath(QStringLiteral("save.dat"));
    // Built without scripted dialogs, so real boxes open and take the focus; a scripted one would
    // never take it away from the window.
    FrmVorbel window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto click = [](QWidget& parent, const char* name) {
        QTest::mouseClick(parent.findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    const auto ok = [](QDialog& box) {
        box.accept();
    };

    if (way.startsWith(QStringLiteral("editor"))) {
        window.Load_File_For_Edit(save.path());
        // Kept alive to the end of this branch, so it can answer boxes both while the editor opens
        // and while it closes.
        vorbel::testing::BoxAnswers person({ok, ok});
        QTest::mouseClick(controlOf(window, QStringLiteral("Command9")), Qt::LeftButton);
        auto* editor = shownAttributeEditor();
        QVERIFY(editor);
        // The editor must truly have the focus first; otherwise the check at the end could pass
        // without the focus ever having moved.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // These are buttons inside the editor: there Command9 cancels and Command8 saves, while in
        // the main window Command9 is the one that opened the editor.
        if (way == QStringLiteral("editor cancelled"))
            click(*editor, "Command9");
        else if (way == QStringLiteral("editor saved"))
            click(*editor, "Command8");
        else
            editor->close();
        VORBEL_QTRY_VERIFY(!editor->isVisible());
    } else {
        // The requester from a timer of its own, since it waits inside the load for the person
        // to answer the box.
        vorbel::testing::BoxAnswers person({ok});
        QTimer::singleShot(0, &window, [&] {
            auto* requester = QApplication::activeModalWidget();
            if (!requester)
                qFatal("no requester shown");
            if (way == QStringLiteral("requester cancelled"))
                return click(*requester, "Btn_Cancel");
            // Typed in full, so the directory on show in the requester does not matter.
            QTest::keyClicks(requester->findChild<QLineEdit*>(QStringLiteral("Text_FileName")),
                             missing);
            click(*requester, "Btn_Load");
        });
        QTest::mouseClick(controlOf(window, QStringLiteral("btn_Load")), Qt::LeftButton);
    }
    // Retried, because the change of active window may arrive only after the other one has closed.
    VORBEL_QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void TestFrmVorbel::everyWayOutEndsTheProgram_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("editorHidden"); // else another window is shown
    // The numbers are matched by the switch in the test below, where 3 falls to the default
    // branch. Two rows share it, since closing by the title bar is tried with another window open
    // and with a hidden editor.
    QTest::newRow("Quit button") << 0 << false;
    QTest::newRow("Alt+Q") << 1 << false;
    QTest::newRow("menu Quit") << 2 << false;
    QTest::newRow("title bar close, other window open") << 3 << false;
    QTest::newRow("title bar close, attribute editor hidden") << 3 << true;
}

void TestFrmVorbel::everyWayOutEndsTheProgram() {
    QFETCH(int, way);
    QFETCH(bool, editorHidden);
    const TempSave save(attributesSave());
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    // By default Qt quits only when the last visible window has closed. With this one open, the
    // main window's closing has to end the program by itself.
    QWidget otherWindow;
    window.show();
    if (editorHidden) {
        // "Modify Attributes" opens the editor, its Cancel hides it.
        window.Load_File_For_Edit(save.path());
        QTest::mouseClick(controlOf(window, QStringLiteral("Command9")), Qt::LeftButton);
        auto* editor = shownAttributeEditor();
        QVERIFY(editor);
        auto* cancel = editor->findChild<QPushButton*>(QStringLiteral("Command9"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        // Cancel hides the editor but does not destroy it, and a window left over like this must
        // not keep the program running.
        QCOMPARE(attributeEditors(), 1);
    } else {
        otherWindow.show();
    }
    // The other window or the editor may have been the active one, and Alt+Q reaches only an
    // active window.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Opening the editor may already have shown boxes, so the test counts from here: leaving must
    // add none.
    const auto boxesBefore = dialogs.boxes().size();
    // Runs from a timer once the event loop has started, since a quit requested before exec()
    // would have no loop to end.
    const auto leave = [&] {
        switch (way) {
        case 0:
            QTest::mouseClick(controlOf(window, QStringLiteral("btn_Quit")), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier);
            break;
        case 2:
            window.menuBar()->findChild<QAction*>(QStringLiteral("Fquit"))->trigger();
            break;
        default:
            window.close();
        }
    };
    // The application's own event loop, as the program runs it; the program never ends it
    // with 1, so a way out that does not work shows as that code.
    QTimer::singleShot(0, &window, leave);
    // Tied to the window, so this timer goes with it and cannot end the loop of a later row.
    QTimer::singleShot(10'000, &window, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(dialogs.boxes().size(), boxesBefore);
}

// One QApplication serves all the slots, so what a test changes for the whole process, such as the
// palette, HOME or the working directory, would carry over to the next unless it is put back.
QTEST_MAIN(TestFrmVorbel)
#include "test_frm_vorbel.moc"
