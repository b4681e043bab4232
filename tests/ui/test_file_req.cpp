/*
 * Works the file requester much as a user would, with clicks and keys on its controls, and checks
 * what it shows and which path it hands over. A test builds a Requester, which shows the window
 * without blocking and gathers the paths of the fileChosen signal in `chosen`, while the scripted
 * dialogs record message boxes. Saves and directories are real ones in temporary places; they are
 * made before the requester opens their directory, and openDirectory walks the tree down to them.
 * The free functions read the lists back as plain names for comparison.
 */
#include "support/save_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/file_list.h"
#include "ui/file_req.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using vorbel::Dialogs;
using vorbel::FileReq;
using vorbel::testing::Box;
using vorbel::testing::okBox;
using vorbel::testing::SaveBytes;
using vorbel::testing::ScriptedDialogs;
using vorbel::testing::TempSave;

namespace {

// Shared by all the saves made here. The tests look at names and paths and never read these bytes
// back.
const QByteArray SaveContents = SaveBytes(64).name("Ada");

// The requester over a window of its own, shown without blocking the test; it records every path
// handed over to be loaded.
struct Requester {
    ScriptedDialogs dialogs;
    QWidget owner;
    // Declared after the dialogs and the owner because it takes both. Destruction runs in reverse,
    // so the window leaves its parent before the parent is destroyed; in the other order the owner
    // would try to delete a member.
    FileReq window{&owner, dialogs};
    QStringList chosen;

    Requester() {
        // Connected before anything is shown, so no path can be missed. The lambda holds `this`,
        // which is sound as long as the requester stays where it was built; its QObject members
        // keep it from being copied.
        QObject::connect(&window, &FileReq::fileChosen,
                         [this](const QString& path) { chosen << path; });
        owner.show();
        window.show();
    }

    template <typename Control> Control* get(const char* name) const {
        auto* control = window.findChild<Control*>(QString::fromLatin1(name));
        // Ends the run with the name that was not found, so callers can use the pointer without a
        // check of their own. A control of that name but of another type counts as not found.
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QLineEdit* fileName() const { return get<QLineEdit>("Text_FileName"); }
    QLineEdit* directory() const { return get<QLineEdit>("Text_Directory"); }
    QListWidget* files() const { return get<QListWidget>("FileList_Load_File"); }
    QTreeWidget* directories() const { return get<QTreeWidget>("DirList_Load_Directory"); }
    QComboBox* drives() const { return get<QComboBox>("DriveList_File_Load"); }

    // Opens `path` from the root, one directory at a time, as a user would from the keyboard.
    void openDirectory(const QString& path) const {
        // "/tmp/x" becomes the steps "tmp" and "x"; the empty part before the first slash is
        // dropped, since the root is there from the start. A bare name such as "slot02" is a
        // single step below the directory now open.
        for (const auto& step : QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts)) {
            const auto found =
                directories()->findItems(step, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                qFatal("no directory %s in the list", qPrintable(step));
            // The search covers the whole tree, so a directory higher up can have the same name,
            // as in "/a/a". Matches come in tree order, and the last one is the lowest.
            directories()->setCurrentItem(found.last());
            // Each directory must be opened before the next step, which looks for its name among
            // the entries this adds.
            QTest::keyClick(directories(), Qt::Key_Return);
        }
    }

    void clickFile(const QString& name) const {
        const auto found = files()->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("no file %s in the list", qPrintable(name));
        // The click goes to the viewport because that is what receives the mouse in an item view,
        // and because item rectangles are given in its coordinates.
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {},
                          files()->visualItemRect(found.first()).center());
    }

    // Picks the drive with the root `root` from the open list, as a user would, the drive
    // already shown included.
    void pickDrive(const QString& root) const {
        auto* list = drives();
        // Looks at the data stored with each entry and not at its text; the result is -1 when no
        // entry matches.
        const auto index = list->findData(root);
        if (index < 0)
            qFatal("no drive %s in the list", qPrintable(root));
        // Setting the box's own index would signal nothing for the drive already shown. Return in
        // the open list activates the entry either way, which is what lets the test pick the same
        // drive again.
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
    }

    void load() const { QTest::mouseClick(get<QPushButton>("Btn_Load"), Qt::LeftButton); }

    // Gives the latest path, or a null string when nothing has been handed over. Tests that care
    // about the number of loads compare `chosen` itself.
    QString loadedPath() const { return chosen.isEmpty() ? QString() : chosen.last(); }
};

QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Reads only the direct children of the current item, which is the open directory; its own name
// and those above it are left out. The tree must have a current item.
QStringList openedDirectoryEntries(const QTreeWidget* tree) {
    QStringList names;
    const auto* current = tree->currentItem();
    for (int child = 0; child < current->childCount(); ++child)
        names << current->child(child)->text(0);
    return names;
}

// In native separators, since the controls show their paths that way.
QString root() {
    return QDir::toNativeSeparators(QDir::rootPath());
}

} // namespace

class TestFileReq : public QObject {
    Q_OBJECT

private slots:
    void windowAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void startsAtTheRoot();
    void listsSaveDatInAnyCaseAndHiddenDirectories();
    void loadComposesThePath();
    void fileNameFollowsEveryClickAndKey();
    void selectionLostByChangingDirectoryHandsOverTheBareName();
    void typedPathIsHandedOverUnchanged();
    void emptyFileNameKeepsTheRequesterOpen();
    void requesterClosesOnlyAfterTheLoad();
    void unreadableDriveSaysDriveError();
    void onlyAnotherDriveChangesTheDirectory_data();
    void onlyAnotherDriveChangesTheDirectory();
    void directoryTreeDrawsNoFoldingArrows();
    void cancelHandsNothingOver();
};

void TestFileReq::windowAsDesigned() {
    Requester requester;
    auto& window = requester.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Open File"));
    QVERIFY(window.isModal());
    QCOMPARE(window.parentWidget(), &requester.owner);
    QCOMPARE(window.geometry(), QRect(233, 110, 362, 310));
    // Equal bounds leave the user no way to resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* label = requester.get<QLabel>("Form_Lable");
    QCOMPARE(label->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Both buttons lie above the label they overlap.
    const auto stack = window.children();
    // Among siblings a later child is painted above an earlier one, so the label has to come first
    // in the list for the buttons to stay visible and clickable.
    QVERIFY(stack.indexOf(label) < stack.indexOf(requester.get<QPushButton>("Btn_Cancel")));
    QVERIFY(stack.indexOf(label) < stack.indexOf(requester.get<QPushButton>("Btn_Load")));
    // Measured in points, because on a screen of scale 2 the same picture would have 1008 by 720
    // pixels.
    QCOMPARE(requester.get<QLabel>("Image1")->pixmap().deviceIndependentSize().toSize(),
             QSize(504, 360));
}

void TestFileReq::controlsAsDesigned_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QRect>("geometry");
    const struct {
        const char* name;
        const char* caption;
        const char* accessibleName;
        QRect geometry;
    } rows[] = {
        {"Label1", "File Name:", "File Name:", {8, 0, 177, 17}},
        {"Text_FileName", "", "File Name", {8, 16, 177, 19}},
        {"FileList_Load_File", "", "Files", {8, 56, 177, 188}},
        {"Label2", "Directories", "Directories", {192, 0, 161, 17}},
        {"Text_Directory", "", "Directory", {192, 16, 161, 19}},
        {"DirList_Load_Directory", "", "Directories", {192, 56, 161, 186}},
        {"DriveList_File_Load", "", "Drives", {192, 264, 161, 21}},
        {"Form_Lable", "Ashvane v0.01", "Ashvane v0.01", {8, 256, 201, 25}},
        {"Btn_Cancel", "&Cancel", "Cancel", {8, 264, 65, 25}},
        {"Btn_Load", "&Load", "Load", {120, 264, 65, 25}},
        {"Image1", "", "A survey map on a green screen", {0, 16, 504, 360}},
    };
    // The row's name is also the object name of the control, by which the test finds it.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.caption)
                                << QString::fromLatin1(row.accessibleName) << row.geometry;
}

void TestFileReq::controlsAsDesigned() {
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QRect, geometry);
    Requester requester;
    // Looked up as a plain widget, since the rows name controls of several types. The casts
    // further down pick the checks that apply to each.
    auto* control = requester.get<QWidget>(QTest::currentDataTag());
    QCOMPARE(control->geometry(), geometry);
    // On Unix a combo box gives what it shows as its accessible name, and keeps its own apart.
    const auto name = qobject_cast<QComboBox*>(control)
                          ? control->accessibleName()
                          : QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    QCOMPARE(name, accessibleName);
    // A button's text keeps the mark of its mnemonic, so "&Cancel" is expected here while its
    // accessible name is "Cancel". Labels with an empty caption in the table, such as the picture,
    // are not checked for text.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(control); label && !caption.isEmpty())
        QCOMPARE(label->text(), caption);
}

void TestFileReq::startsAtTheRoot() {
    Requester requester;
    QCOMPARE(requester.directory()->text(), root());
    QCOMPARE(requester.directories()->currentItem()->text(0), root());
    QCOMPARE(requester.drives()->currentText(), root());
    QVERIFY(requester.fileName()->text().isEmpty());
    // The root's entries must be listed straight away, before the user has opened anything.
    QVERIFY(openedDirectoryEntries(requester.directories()).size() > 0);
}

void TestFileReq::listsSaveDatInAnyCaseAndHiddenDirectories() {
    const TempSave save(SaveContents, QStringLiteral("SAVE.DAT"));
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral(".hidden")));
    // A near miss: its name begins like a save's but goes on, so the list must leave it out.
    QFile other(save.dir() + QStringLiteral("/save.dat.bak"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    Requester requester;
    requester.openDirectory(save.dir());
    QCOMPARE(requester.directory()->text(), QDir::toNativeSeparators(save.dir()));
    // Shown in the case the file has on disk, not in a normal form.
    QCOMPARE(listed(requester.files()), QStringList{QStringLiteral("SAVE.DAT")});
    QCOMPARE(openedDirectoryEntries(requester.directories()),
             QStringList{QStringLiteral(".hidden")});
}

void TestFileReq::loadComposesThePath() {
    const TempSave save(SaveContents, QStringLiteral("Save.Dat"));
    Requester requester;
    // Set up before the click, since a spy records only the signals sent after it was made.
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("Save.Dat"));
    QCOMPARE(requester.fileName()->text(), QStringLiteral("Save.Dat"));
    requester.load();
    // The list holds only the bare name, so the directory must have been put before it. Comparing
    // the whole list also proves that the path was sent once.
    QCOMPARE(requester.chosen, QStringList{save.path()});
    QCOMPARE(closed.size(), 1);
    QVERIFY(requester.dialogs.boxes().empty());
}

void TestFileReq::fileNameFollowsEveryClickAndKey() {
    const TempSave save(SaveContents);
    // On a file system that tells cases apart this is a second file beside "save.dat". Where case
    // is ignored, both names would mean one file and the count below would fail.
    QFile capitals(save.dir() + QStringLiteral("/SAVE.DAT"));
    QVERIFY(capitals.open(QIODevice::WriteOnly));
    capitals.close();
    Requester requester;
    requester.openDirectory(save.dir());
    const auto names = listed(requester.files());
    QCOMPARE(names.size(), 2);
    // Made after the directory is open, so the count starts at zero and matches the step number.
    QSignalSpy announced(requester.get<vorbel::FileList>("FileList_Load_File"),
                         &vorbel::FileList::fileClicked);

    // Each step starts with a name typed over whatever the box holds.
    const struct {
        const char* step;
        int row;
        bool byKey;
    } steps[] = {
        {"click the first file", 0, false},       {"click the selected file again", 0, false},
        {"down to the second file", 1, true},     {"click the second file, selected", 1, false},
        {"click the first file again", 0, false},
    };
    int step = 0;
    for (const auto& [what, row, byKey] : steps) {
        // The typed text replaces the last name, so the comparison below can succeed only if this
        // very step wrote the name again.
        requester.fileName()->selectAll();
        QTest::keyClicks(requester.fileName(), QStringLiteral("typed"));
        if (byKey) {
            // Typing left the focus in the name box. From row 0, where the step before ended, Down
            // goes to row 1.
            requester.files()->setFocus();
            QTest::keyClick(requester.files(), Qt::Key_Down);
        } else {
            requester.clickFile(names[row]);
        }
        ++step;
        const auto label = QString::fromLatin1(what) + QStringLiteral(": ");
        // The step's description stands on both sides, so it cannot affect the result but does
        // appear in the message when the values differ.
        QCOMPARE(label + requester.fileName()->text(), label + names[row]);
        // Once for each click or key, not once for the press and again for the release.
        QCOMPARE(label + QString::number(announced.size()), label + QString::number(step));
    }
}

void TestFileReq::selectionLostByChangingDirectoryHandsOverTheBareName() {
    const TempSave save(SaveContents);
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral("slot02")));
    Requester requester;
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("save.dat"));
    // Relative to the save's directory, which is still open, so this goes one level further down.
    requester.openDirectory(QStringLiteral("slot02"));
    QCOMPARE(requester.fileName()->text(), QStringLiteral("save.dat"));
    requester.load();
    // The name stayed in the box but no listed file is selected any more, so neither the old
    // directory nor "slot02" is put before it.
    QCOMPARE(requester.loadedPath(), QStringLiteral("save.dat"));
}

void TestFileReq::typedPathIsHandedOverUnchanged() {
    const TempSave save(SaveContents);
    Requester requester;
    // The tree is still at the root and no file is selected, so what arrives can only come from
    // the typed text.
    QTest::keyClicks(requester.fileName(), save.path());
    requester.load();
    QCOMPARE(requester.chosen, QStringList{save.path()});
}

void TestFileReq::emptyFileNameKeepsTheRequesterOpen() {
    Requester requester;
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.load();
    // The whole list is compared, so exactly one message may appear, and with these words.
    QCOMPARE(requester.dialogs.boxes(),
             std::vector<Box>{okBox(QStringLiteral("You must select a file!"))});
    QCOMPARE(closed.size(), 0);
    QVERIFY(requester.window.isVisible());
}

// The load, with any message of its own, is over before the requester closes, whether it
// succeeded or not.
void TestFileReq::requesterClosesOnlyAfterTheLoad() {
    QTemporaryDir dir;
    const auto missing = dir.filePath(QStringLiteral("save.dat"));
    Requester requester;
    QStringList order;
    // The handler runs while the signal is being sent, so the visibility it notes is that of the
    // moment of handover, not of some later one.
    QObject::connect(&requester.window, &FileReq::fileChosen, [&](const QString& path) {
        order << QStringLiteral("load ") + path
              << (requester.window.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    });
    QObject::connect(&requester.window, &QDialog::finished,
                     [&] { order << QStringLiteral("finished"); });
    QTest::keyClicks(requester.fileName(), missing);
    requester.load();
    // One list for both signals is what makes their order visible; two separate spies would show
    // only that each was sent.
    QCOMPARE(order, (QStringList{QStringLiteral("load ") + missing, QStringLiteral("open"),
                                 QStringLiteral("finished")}));
    QVERIFY(!requester.window.isVisible());
}

void TestFileReq::unreadableDriveSaysDriveError() {
    // Making a directory and removing it again gives a path that was valid and surely no longer
    // exists.
    auto gone = std::make_unique<QTemporaryDir>();
    const auto vanished = gone->path();
    gone.reset();
    Requester requester;
    // Kept for the end of the test, where a failed change of drive must have left both lists as
    // they were.
    const auto filesBefore = listed(requester.files());
    const auto directoriesBefore = openedDirectoryEntries(requester.directories());
    // A drive that went away after the list was made.
    requester.drives()->addItem(vanished, vanished);
    requester.drives()->setFocus();
    // End goes to the last entry, which is the one just added. The list is closed, so the key
    // changes the drive directly.
    QTest::keyClick(requester.drives(), Qt::Key_End);

    const Box driveError{Box::Kind::Message,      QStringLiteral("Drive Error!"),
                         Dialogs::Buttons::Ok,    Dialogs::Icon::Warning,
                         QStringLiteral("Error"), {}};
    QCOMPARE(requester.dialogs.boxes(), std::vector<Box>{driveError});
    // The box must go back to the drive whose directory is still shown, not stay on the one that
    // failed.
    QCOMPARE(requester.drives()->currentText(), root());
    QCOMPARE(requester.directory()->text(), root());
    QCOMPARE(listed(requester.files()), filesBefore);
    QCOMPARE(openedDirectoryEntries(requester.directories()), directoriesBefore);
}

void TestFileReq::onlyAnotherDriveChangesTheDirectory_data() {
    QTest::addColumn<bool>("ownDrive");
    QTest::newRow("the drive of the directory, picked again") << true;
    QTest::newRow("another drive") << false;
}

void TestFileReq::onlyAnotherDriveChangesTheDirectory() {
    QFETCH(bool, ownDrive);
    const TempSave save(SaveContents);
    const QTemporaryDir otherDrive;
    const auto otherRoot = QDir::toNativeSeparators(otherDrive.path());
    Requester requester;
    // Opened before the drive is picked, so that picking its own drive again has a deeper
    // directory to lose: a jump to the drive's root would show.
    requester.openDirectory(save.dir());
    // A drive whose root is an empty directory of its own.
    requester.drives()->addItem(otherRoot, otherRoot);
    // The drive of a directory is the root of the file system that holds it, which depends on the
    // machine: it may be "/" or a separate mount for temporary files.
    const auto ownRoot =
        QDir::toNativeSeparators(QDir::cleanPath(QStorageInfo(save.dir()).rootPath()));
    // Opening the directory must already have brought the box to its drive; otherwise the first
    // case would not be picking the same drive again.
    QCOMPARE(requester.drives()->currentText(), ownRoot);

    requester.pickDrive(ownDrive ? ownRoot : otherRoot);

    QVERIFY(requester.dialogs.boxes().empty());
    // With its own drive the save's directory stays open; with the other one that drive's root is
    // opened.
    const auto expected = ownDrive ? QDir::toNativeSeparators(save.dir()) : otherRoot;
    QCOMPARE(requester.directory()->text(), expected);
    // The item's data holds the full path, whereas its text is only a name and could not tell two
    // directories apart.
    QCOMPARE(requester.directories()->currentItem()->data(0, Qt::UserRole).toString(),
             QDir(expected).absolutePath());
    QCOMPARE(listed(requester.files()),
             ownDrive ? QStringList{QStringLiteral("save.dat")} : QStringList{});
    QCOMPARE(requester.drives()->currentText(), ownDrive ? ownRoot : otherRoot);
}

void TestFileReq::directoryTreeDrawsNoFoldingArrows() {
    const TempSave save(SaveContents);
    // With "inner" the open directory has an entry too, and "DATA" and "SLOT01" give the tree
    // several levels of indentation.
    QVERIFY(QDir(save.dir()).mkpath(QStringLiteral("DATA/SLOT01/inner")));
    Requester requester;
    requester.openDirectory(save.dir() + QStringLiteral("/DATA/SLOT01"));
    QVERIFY(QTest::qWaitForWindowExposed(&requester.window));
    auto* tree = requester.directories();
    // Taken from the viewport, whose coordinates are also those of the item rectangles, so at a
    // screen scale of 1 they index the image directly.
    const auto picture = tree->viewport()->grab().toImage();
    const auto background = tree->viewport()->palette().color(QPalette::Base).rgb();

    // The indentation before every entry but the open one, whose row is highlighted, is empty:
    // the directories above the open one hold entries, so a tree would draw arrows there.
    int checked = 0;
    for (auto* item = tree->currentItem()->parent(); item; item = item->parent()) {
        const auto entry = tree->visualItemRect(item);
        for (int y = entry.top(); y <= entry.bottom(); ++y)
            for (int x = 0; x < entry.left(); ++x, ++checked)
                QVERIFY2(
                    picture.pixel(x, y) == background,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(item->text(0)).arg(x).arg(y)));
    }
    // Without this the test would pass with no pixel looked at, for instance if no entry above
    // were indented.
    QVERIFY(checked > 0);
}

void TestFileReq::cancelHandsNothingOver() {
    const TempSave save(SaveContents);
    Requester requester;
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("save.dat"));
    // A shortcut reaches only the active window, so the key must wait until this one is.
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    // Alt+C is the mnemonic that the caption "&Cancel" gives the button.
    QTest::keyClick(&requester.window, Qt::Key_C, Qt::AltModifier);
    // A mnemonic presses the button and releases it a moment later, so the window may still be
    // open when the key call returns.
    QTRY_COMPARE(closed.size(), 1);
    // A file had been clicked and its name was ready to load, so this shows that cancelling drops
    // it.
    QVERIFY(requester.chosen.isEmpty());
    QVERIFY(requester.dialogs.boxes().empty());
}

QTEST_MAIN(TestFileReq)
#include "test_file_req.moc"
