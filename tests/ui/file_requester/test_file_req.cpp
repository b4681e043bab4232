// SPDX-License-Identifier: GPL-3.0-or-later
#include "requester_window.h"
#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/qt_test_main.h"
#include "support/runs/qt_waits.h"
#include "ui/file_lists/file_list.h"
#include "ui/file_lists/file_system_roots.h"
#include "ui/file_requester/file_req.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <optional>

using vorbel::Dialogs;
using vorbel::FileReq;
using vorbel::testing::Box;
using vorbel::testing::okBox;
using vorbel::testing::SaveBytes;
using vorbel::testing::ScriptedDialogs;
using vorbel::testing::TempSave;
namespace file_system = vorbel::file_system;

namespace {

// The requester tests look at names and paths, not at what a save holds; this only has to be
// something that can be written.
const QByteArray SaveContents = SaveBytes(64).name("Ada");

// The text boxes and the drive list show paths with the system's separators, while
// `QFileSystemModel` gives them with forward slashes. Expected values for the former go through
// here; those compared with `pathOf` do not.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString root() {
    return native(QDir::rootPath());
}

// Works on indexes of the directory tree, which answer the file system model's path role. An
// invalid index gives an empty string.
QString pathOf(const QModelIndex& index) {
    return index.data(QFileSystemModel::FilePathRole).toString();
}

// The names of the entries inside `parent`, in the order shown.
QStringList namesIn(const QAbstractItemModel* model, const QModelIndex& parent) {
    // Counts only the rows the model holds at this moment. `QFileSystemModel` reads directories in
    // the background, so a list just opened can still be empty; callers wait with `QTRY_COMPARE`
    // where that matters.
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    return names;
}

QStringList listed(const QListView* list) {
    // The root index of the list is the directory whose files it shows.
    return namesIn(list->model(), list->rootIndex());
}

QStringList openedDirectoryEntries(const QTreeView* tree) {
    // The tree's current entry is the open directory, so its children are the directories inside
    // it.
    return namesIn(tree->model(), tree->currentIndex());
}

// The entry named `name` inside `parent`, once the list shows it.
QModelIndex entryIn(const QAbstractItemModel* model, const QPersistentModelIndex& parent,
                    const QString& name) {
    // The row is looked up afresh at each call, because entries that arrive while waiting can move
    // the others. For the same reason `parent` is a persistent index, which the model keeps up to
    // date.
    const auto row = [&] {
        return static_cast<int>(namesIn(model, parent).indexOf(name));
    };
    // Waiting runs the event loop, which lets the background reading deliver its entries. An entry
    // that never comes stops the whole program, since no caller could go on without a valid index.
    if (!QTest::qWaitFor([&] { return row() >= 0; }))
        qFatal("no entry %s in the list", qPrintable(name));
    return model->index(row(), 0, parent);
}

// Qt's combo boxes are named after the item they show on Unix.
QString driveListName(const QComboBox* list) {
    return list->currentText();
}

// What a screen reader hears as the names of the children of `node`.
QStringList childNames(QAccessibleInterface* node) {
    QStringList names;
    for (int child = 0; child < node->childCount(); ++child)
        names << node->child(child)->text(QAccessible::Name);
    return names;
}

void writeSave(const QString& path) {
    // Creates the missing directories above the file, so tests can pass a path such as
    // Games/slot01/save.dat in an empty home. Qt's check macros return from the function they
    // stand in: a failure here marks the test as failed but returns only to the caller.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(SaveContents), SaveContents.size());
}

// The requester with what the tests here do with it as a user would.
struct Requester : vorbel::testing::RequesterWindow {
    // The same widget that `files()` finds, under its own type, for tests that need its
    // `directory()` or its `fileClicked` signal.
    vorbel::FileList* fileList() const { return get<vorbel::FileList>("FileList_Load_File"); }
    QTreeView* directories() const { return get<QTreeView>("DirList_Load_Directory"); }
    QComboBox* drives() const { return get<QComboBox>("DriveList_File_Load"); }

    // Opens `path` one directory at a time, as a user would from the keyboard: an absolute path
    // from the root, any other from the open directory.
    void openDirectory(const QString& path) const {
        auto* tree = directories();
        // An absolute path starts at the model's first top entry, the root. Opening it makes it
        // the current entry, from which the loop goes on.
        if (QDir::isAbsolutePath(path))
            openEntry(tree->model()->index(0, 0));
        // Each entry opened becomes the current one, so the next name is looked for inside it:
        // "Games/slot01" opens Games, then slot01. Skipping empty parts drops the one before the
        // leading slash of an absolute path.
        for (const auto& step : QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts))
            openEntry(entryIn(tree->model(), tree->currentIndex(), step));
    }

    // Making an entry current only highlights it; Return is what opens it.
    void openEntry(const QModelIndex& entry) const {
        directories()->setCurrentIndex(entry);
        QTest::keyClick(directories(), Qt::Key_Return);
    }

    void clickFile(const QString& name) const {
        // Waits until the file is listed, so a test can click right after opening a directory. The
        // click goes to the viewport because the rectangle of an entry is given in the viewport's
        // coordinates.
        const auto file = entryIn(files()->model(), files()->rootIndex(), name);
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {},
                          files()->visualRect(file).center());
    }

    // Picks the drive with the top directory `top` from the open list, as a user would, the
    // drive already shown included.
    void pickDrive(const QString& top) const {
        // Drives are looked up by their item data, which holds the top directory with native
        // separators, so `top` has to be given in that form.
        auto* list = drives();
        const auto index = list->findData(top);
        if (index < 0)
            qFatal("no drive %s in the list", qPrintable(top));
        // Goes through the open list because setting the combo box's index to the one it already
        // has would do nothing, while a user can pick the same drive again.
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
    }

    void load() const { QTest::mouseClick(get<QPushButton>("Btn_Load"), Qt::LeftButton); }

    // The last path handed over, or an empty string when there was none. Tests that care about the
    // number of loads compare `chosen` itself.
    QString loadedPath() const { return chosen.isEmpty() ? QString() : chosen.last(); }
};

} // namespace

class TestFileReq : public QObject {
    Q_OBJECT

private slots:
    // Each test has a home directory of its own, empty at the start.
    void init();
    void cleanup();

    void windowAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void listsAsAScreenReaderHearsThem();
    void formLableShowsItsTextAboveTheButtons();
    void startsAtHome();
    void startsAtTheRootWithoutAHome();
    void editableVolumes_data();
    void editableVolumes();
    void driveListOrder();
    void driveOfIsTheClosestEntry_data();
    void driveOfIsTheClosestEntry();
    void listsSaveDatInAnyCaseAndHiddenDirectories();
    void doubleClickOpensAnEntry();
    void listsFollowTheDisk();
    void fileListShowsNoDirectoryPassedThrough();
    void removedDirectoryGivesWayToTheOneAbove();
    void loadComposesThePath();
    void fileNameFollowsEveryClickAndKey();
    void keysPickTheFileOfAListOfOne_data();
    void keysPickTheFileOfAListOfOne();
    void selectionLostByChangingDirectoryHandsOverTheBareName();
    void typedPathIsHandedOverUnchanged();
    void fileNameCompletesTypedPaths();
    void returnLoadsATypedPathWhileItsOffersAreOpen_data();
    void returnLoadsATypedPathWhileItsOffersAreOpen();
    void returnPressesTheFocusedButtonOrLoad_data();
    void returnPressesTheFocusedButtonOrLoad();
    void emptyFileNameKeepsTheRequesterOpen();
    void requesterClosesOnlyAfterTheLoad();
    void unreadableDriveSaysDriveError();
    void onlyAnotherDriveChangesTheDirectory_data();
    void onlyAnotherDriveChangesTheDirectory();
    void directoryTreeDrawsNoFoldingArrows();
    void textBoxesShowWholeLettersInEveryStyle_data();
    void textBoxesShowWholeLettersInEveryStyle();
    void cancelHandsNothingOver();

private:
    QString home() const { return m_home->path(); }

    // Read when the test object is made, before the first `init` changes the variable, so
    // `cleanup` can put the original value back.
    QByteArray m_ownHome = qgetenv("HOME");
    // Optional so that each test can get a new directory, and so that a test can delete it early.
    // `home()` may be called only while it holds one.
    std::optional<QTemporaryDir> m_home;
};

void TestFileReq::init() {
    // Making the new directory before any `Requester` exists matters, as the requester takes its
    // starting directory when it is built.
    m_home.emplace();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

// Runs after a failed test too. Resetting an optional that a test has already emptied does
// nothing.
void TestFileReq::cleanup() {
    qputenv("HOME", m_ownHome);
    m_home.reset();
}

void TestFileReq::windowAsDesigned() {
    Requester requester;
    auto& window = requester.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Open File"));
    QVERIFY(window.isModal());
    QCOMPARE(window.parentWidget(), &requester.owner);
    QCOMPARE(window.geometry(), QRect(233, 110, 362, 310));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* label = requester.get<QLabel>("Form_Lable");
    QCOMPARE(label->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Both buttons lie above the label they overlap.
    const auto stack = window.children();
    // Qt paints sibling widgets in the order of their parent's list of children, so one that comes
    // later in the list lies on top.
    QVERIFY(stack.indexOf(label) < stack.indexOf(requester.get<QPushButton>("Btn_Cancel")));
    QVERIFY(stack.indexOf(label) < stack.indexOf(requester.get<QPushButton>("Btn_Load")));
    // The size is taken without the pixel ratio, so a picture made for a dense screen counts with
    // the size it has in the window.
    QCOMPARE(requester.get<QLabel>("Image1")->pixmap().deviceIndependentSize().toSize(),
             QSize(504, 360));
}

// The name of each row is the object name of the control, which the test reads back from the row's
// tag. An empty caption means none is checked. The null accessible name of the drive list stays
// null as a `QString`, unlike an empty one, and stands for the name that depends on the platform.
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
        {"DriveList_File_Load", "", nullptr, {192, 264, 161, 21}},
        {"Form_Lable", "Ashvane v0.01", "Ashvane v0.01", {8, 256, 201, 25}},
        {"Btn_Cancel", "&Cancel", "Cancel", {8, 264, 65, 25}},
        {"Btn_Load", "&Load", "Load", {120, 264, 65, 25}},
        {"Image1", "", "A survey map on a green screen", {0, 16, 504, 360}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.caption)
                                << QString::fromLatin1(row.accessibleName) << row.geometry;
}

void TestFileReq::controlsAsDesigned() {
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QRect, geometry);
    Requester requester;
    auto* control = requester.get<QWidget>(QTest::currentDataTag());
    QCOMPARE(control->geometry(), geometry);
    // Null only in the row of the drive list, so the cast finds a combo box here.
    if (accessibleName.isNull())
        accessibleName = driveListName(qobject_cast<QComboBox*>(control));
    // The ampersand of a button's caption is not part of what is read out: "&Cancel" is heard as
    // "Cancel".
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
             accessibleName);
    // Only buttons and labels have a caption to compare. `Image1` is a label as well, but shows a
    // picture, and its empty caption leaves it out.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(control); label && !caption.isEmpty())
        QCOMPARE(label->text(), caption);
}

// The drive list says what it is for and which drive is chosen, and offers the drives and Qt's
// actions of a combo box; the file list is one column of names, in a directory without a save
// too, and Qt finds nothing amiss in either.
void TestFileReq::listsAsAScreenReaderHearsThem() {
    writeSave(home() + QStringLiteral("/save.dat"));
    QVERIFY(QDir(home()).mkdir(QStringLiteral("empty")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Requester requester;

    auto* list = requester.drives();
    auto* drives = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(drives->text(QAccessible::Name), driveListName(list));
    QCOMPARE(drives->text(QAccessible::Description), QStringLiteral("Drives"));
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->itemText(row);
    QCOMPARE(drives->childCount(), 1);
    QCOMPARE(childNames(drives->child(0)), shown);
    const auto actions = drives->actionInterface()->actionNames();
    QVERIFY2(actions.contains(QAccessibleActionInterface::showMenuAction()) &&
                 actions.contains(QAccessibleActionInterface::pressAction()),
             qPrintable(actions.join(u',')));

    auto* files = QAccessible::queryAccessibleInterface(requester.files());
    VORBEL_QTRY_COMPARE(childNames(files), QStringList{QStringLiteral("save.dat")});
    QCOMPARE(files->tableInterface()->columnCount(), 1);
    QCOMPARE(files->tableInterface()->rowCount(), 1);
    requester.openDirectory(QStringLiteral("empty"));
    QCOMPARE(childNames(files), QStringList{});
    QCOMPARE(files->tableInterface()->rowCount(), 0);
}

// The buttons cover the label but for a strip along its top; its text is painted there, across
// the middle.
void TestFileReq::formLableShowsItsTextAboveTheButtons() {
    Requester requester;
    auto* label = requester.get<QLabel>("Form_Lable");
    // The height of the strip left free above the buttons: the button starts at 264 and the label
    // at 256, which leaves 8 pixels.
    const auto uncovered = requester.get<QPushButton>("Btn_Load")->y() - label->y();
    // Grabs the label by itself, without the buttons that overlap it, so the picture also holds
    // text that they would cover on the screen.
    const auto picture = label->grab().toImage();
    QRect text;
    int inStrip = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // On the grey ground green and red are equal, and in the pure text colour they differ
            // by 255. A limit of 64 also counts the smoothed edges of letters, from about a
            // quarter of the text colour upwards.
            if (pixel.green() - pixel.red() < 64)
                continue;
            // Grows to the smallest rectangle around all the text pixels; the first one replaces
            // the empty rectangle.
            text |= QRect(x, y, 1, 1);
            inStrip += y < uncovered ? 1 : 0;
        }
    QVERIFY(!text.isEmpty());
    QVERIFY2(inStrip > 20, qPrintable(QString::number(inStrip)));
    // The label is 201 wide, so half its width is 100 and the centre of the text must lie between
    // 98 and 102.
    QVERIFY2(qAbs(text.center().x() - picture.width() / 2) <= 2,
             qPrintable(QStringLiteral("text from %1 to %2").arg(text.left()).arg(text.right())));
}

void TestFileReq::startsAtHome() {
    QVERIFY(QDir(home()).mkpath(QStringLiteral(".wine/drive_c")));
    QVERIFY(QDir(home()).mkdir(QStringLiteral("Games")));
    Requester requester;
    QCOMPARE(requester.directory()->text(), native(home()));
    QCOMPARE(pathOf(requester.directories()->currentIndex()), home());
    QCOMPARE(requester.drives()->currentText(), native(home()));
    QVERIFY(requester.fileName()->text().isEmpty());
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()).size(), 2);
    auto entries = openedDirectoryEntries(requester.directories());
    entries.sort();
    QCOMPARE(entries, (QStringList{QStringLiteral(".wine"), QStringLiteral("Games")}));
}

void TestFileReq::startsAtTheRootWithoutAHome() {
    // Kept before the reset, after which `home()` has no directory to ask. HOME still names the
    // deleted one, so the requester has to notice that it is gone, start at the root and leave it
    // out of the drives.
    const auto gone = home();
    m_home.reset();
    Requester requester;
    QCOMPARE(requester.directory()->text(), root());
    QCOMPARE(requester.drives()->currentText(), root());
    QVERIFY(requester.drives()->findData(native(gone)) < 0);
}

// A volume counts as editable only if it is writable and ready, its type is not one of the
// system's own, and it does not lie in a system directory. Most refused rows fail for one of these
// reasons alone: cgroup at /cgroup for its type, ext4 at /dev/disk for its place.
void TestFileReq::editableVolumes_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("editable");
    const struct {
        const char* what;
        // Places are compared by whole directory names: /devices is accepted although it begins
        // like /dev. /run/media is accepted within /run, which is otherwise refused.
        const char* top;
        const char* type;
        bool writable, ready, editable;
    } rows[] = {
        {"a disk", "/mnt/games", "ext4", true, true, true},
        {"a stick under /run/media", "/run/media/ada/STICK", "vfat", true, true, true},
        {"a stick on macOS", "/Volumes/STICK", "msdos", true, true, true},
        {"a network share", "/srv/share", "nfs4", true, true, true},
        {"a folder over ssh", "/home/ada/remote", "fuse.sshfs", true, true, true},
        {"a disk whose name begins like /dev", "/devices", "ext4", true, true, true},
        {"a disk read only", "/media/cdrom", "iso9660", false, true, false},
        {"a disk not ready", "/mnt/card", "exfat", true, false, false},
        {"proc", "/proc", "proc", true, true, false},
        {"sysfs", "/sys", "sysfs", true, true, false},
        {"devtmpfs", "/dev", "devtmpfs", true, true, false},
        {"devpts", "/dev/pts", "devpts", true, true, false},
        {"cgroup2", "/sys/fs/cgroup", "cgroup2", true, true, false},
        {"cgroup elsewhere", "/cgroup", "cgroup", true, true, false},
        {"squashfs elsewhere", "/opt/image", "squashfs", true, true, false},
        {"autofs", "/net", "autofs", true, true, false},
        {"tmpfs", "/tmp", "tmpfs", true, true, false},
        {"a disk under /dev", "/dev/disk", "ext4", true, true, false},
        {"a disk under /run", "/run/user/1000/doc", "fuse.portal", true, true, false},
        {"a disk under /proc", "/proc/fs/nfsd", "nfsd", true, true, false},
        {"a disk under /sys", "/sys/kernel/debug", "ext4", true, true, false},
        {"the boot partition", "/boot/efi", "vfat", true, true, false},
        {"a snap", "/snap/core22/1380", "ext4", true, true, false},
        {"a part of macOS's system volume", "/System/Volumes/Data", "apfs", true, true, false},
    };
    for (const auto& row : rows)
        QTest::newRow(row.what) << QString::fromLatin1(row.top) << QByteArray(row.type)
                                << row.writable << row.ready << row.editable;
}

void TestFileReq::editableVolumes() {
    QFETCH(QString, top);
    QFETCH(QByteArray, type);
    QFETCH(bool, writable);
    QFETCH(bool, ready);
    QFETCH(bool, editable);
    // The braces fill the fields of a `Volume` in the order top directory, type, writable, ready.
    QCOMPARE(file_system::isEditableVolume({top, type, writable, ready}), editable);
}

void TestFileReq::driveListOrder() {
    const QList<file_system::Volume> volumes{
        {QStringLiteral("/mnt/b"), "ext4", true, true},
        {QStringLiteral("/"), "ext4", true, true},
        {QStringLiteral("/proc"), "proc", true, true},
        {QStringLiteral("/mnt/A"), "vfat", true, true},
        {QStringLiteral("/home/ada"), "btrfs", true, true},
        {QStringLiteral("/mnt/b"), "ext4", true, true},
    };
    const auto ada = QStringLiteral("/home/ada");
    const auto top = QStringLiteral("/");
    // The directories given first keep their order and lead the list; the volumes follow sorted.
    // Of the six here, / and /home/ada are listed already, /proc is refused and the second /mnt/b
    // is a repeat, which leaves /mnt/A and /mnt/b.
    QCOMPARE(file_system::drivesFrom({ada, top}, volumes),
             (QStringList{ada, top, QStringLiteral("/mnt/A"), QStringLiteral("/mnt/b")}));
    // A directory given twice is listed once, as when the home directory is the root itself.
    QCOMPARE(file_system::drivesFrom({top, top}, {}), QStringList{top});

    Requester requester;
    auto* list = requester.drives();
    // What follows the first two entries depends on the volumes of the machine that runs the test,
    // so only those two are checked.
    QVERIFY(list->count() >= 2);
    QCOMPARE(list->itemData(0).toString(), native(home()));
    QCOMPARE(list->itemData(1).toString(), root());
}

// The drive of a path is the longest entry that is the path itself or a directory above it. Whole
// names are compared: /home/adam is not inside /home/ada and so belongs to the root.
void TestFileReq::driveOfIsTheClosestEntry_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    const struct {
        const char* what;
        const char* path;
        const char* drive;
    } rows[] = {
        {"inside the home directory", "/home/ada/Games/slot01", "/home/ada"},
        {"the home directory", "/home/ada", "/home/ada"},
        {"beside the home directory, its name longer", "/home/adam", "/"},
        {"on a volume", "/mnt/stick/saves", "/mnt/stick"},
        {"the root", "/", "/"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.what) << QString::fromLatin1(row.path) << QString::fromLatin1(row.drive);
}

void TestFileReq::driveOfIsTheClosestEntry() {
    QFETCH(QString, path);
    QFETCH(QString, drive);
    // The root stands before /mnt/stick on purpose: taking the first entry that matches would give
    // / for /mnt/stick/saves.
    const QStringList drives{QStringLiteral("/home/ada"), QStringLiteral("/"),
                             QStringLiteral("/mnt/stick")};
    QCOMPARE(file_system::driveOf(path, drives), drive);
}

void TestFileReq::listsSaveDatInAnyCaseAndHiddenDirectories() {
    const TempSave save(SaveContents, QStringLiteral("SAVE.DAT"));
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral(".hidden")));
    QFile other(save.dir() + QStringLiteral("/save.dat.bak"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    Requester requester;
    requester.openDirectory(save.dir());
    QCOMPARE(requester.directory()->text(), native(save.dir()));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("SAVE.DAT")});
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()),
                        QStringList{QStringLiteral(".hidden")});
}

void TestFileReq::doubleClickOpensAnEntry() {
    writeSave(home() + QStringLiteral("/Games/save.dat"));
    Requester requester;
    auto* tree = requester.directories();
    const auto games = entryIn(tree->model(), tree->currentIndex(), QStringLiteral("Games"));
    // As the system reports a double click: a click, then the second press as the double click.
    const auto where = tree->visualRect(games).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(requester.directory()->text(), native(home() + QStringLiteral("/Games")));
    QCOMPARE(pathOf(tree->currentIndex()), home() + QStringLiteral("/Games"));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
}

// What is made or removed on disk while the requester is open shows in its lists.
void TestFileReq::listsFollowTheDisk() {
    const auto slot = home() + QStringLiteral("/slot01");
    writeSave(slot + QStringLiteral("/SAVE.DAT"));
    QVERIFY(QDir(slot).mkdir(QStringLiteral("old")));
    Requester requester;
    requester.openDirectory(QStringLiteral("slot01"));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("SAVE.DAT")});
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()),
                        QStringList{QStringLiteral("old")});

    writeSave(slot + QStringLiteral("/save.dat"));
    QVERIFY(QFile::remove(slot + QStringLiteral("/SAVE.DAT")));
    QVERIFY(QDir(slot).mkdir(QStringLiteral("backup")));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()),
                        (QStringList{QStringLiteral("backup"), QStringLiteral("old")}));
}

// The directories on the way to one opened before are not files of the one above.
void TestFileReq::fileListShowsNoDirectoryPassedThrough() {
    writeSave(home() + QStringLiteral("/Games/save.dat"));
    writeSave(home() + QStringLiteral("/Games/slot01/save.dat"));
    Requester requester;
    requester.openDirectory(QStringLiteral("Games/slot01"));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
    requester.openEntry(requester.directories()->currentIndex().parent());
    QCOMPARE(requester.directory()->text(), native(home() + QStringLiteral("/Games")));
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
}

void TestFileReq::removedDirectoryGivesWayToTheOneAbove() {
    writeSave(home() + QStringLiteral("/save.dat"));
    writeSave(home() + QStringLiteral("/Games/slot01/save.dat"));
    Requester requester;
    requester.openDirectory(QStringLiteral("Games/slot01"));
    requester.clickFile(QStringLiteral("save.dat"));

    QVERIFY(QDir(home() + QStringLiteral("/Games")).removeRecursively());
    VORBEL_QTRY_COMPARE(requester.directory()->text(), native(home()));
    QCOMPARE(pathOf(requester.directories()->currentIndex()), home());
    QCOMPARE(requester.fileList()->directory(), native(home()));
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()), QStringList{});
    // The file picked in the directory that went is no longer selected.
    requester.load();
    QCOMPARE(requester.loadedPath(), QStringLiteral("save.dat"));
}

void TestFileReq::loadComposesThePath() {
    const TempSave save(SaveContents, QStringLiteral("Save.Dat"));
    Requester requester;
    // Has to be connected before the load, since it records only what is emitted from then on.
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("Save.Dat"));
    QCOMPARE(requester.fileName()->text(), QStringLiteral("Save.Dat"));
    requester.load();
    // The open directory and the selected name are joined into one path, the name in the case it
    // has on disk.
    QCOMPARE(requester.chosen, QStringList{save.path()});
    QCOMPARE(closed.size(), 1);
    QVERIFY(requester.dialogs.boxes().empty());
}

void TestFileReq::fileNameFollowsEveryClickAndKey() {
    const TempSave save(SaveContents);
    QFile capitals(save.dir() + QStringLiteral("/SAVE.DAT"));
    QVERIFY(capitals.open(QIODevice::WriteOnly));
    capitals.close();
    Requester requester;
    requester.openDirectory(save.dir());
    VORBEL_QTRY_COMPARE(listed(requester.files()).size(), 2);
    const auto names = listed(requester.files());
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
        requester.fileName()->selectAll();
        QTest::keyClicks(requester.fileName(), QStringLiteral("typed"));
        if (byKey) {
            requester.files()->setFocus();
            QTest::keyClick(requester.files(), Qt::Key_Down);
        } else {
            requester.clickFile(names[row]);
        }
        ++step;
        const auto label = QString::fromLatin1(what) + QStringLiteral(": ");
        QCOMPARE(label + requester.fileName()->text(), label + names[row]);
        // Once for each click or key, not once for the press and again for the release.
        QCOMPARE(label + QString::number(announced.size()), label + QString::number(step));
    }
}

void TestFileReq::keysPickTheFileOfAListOfOne_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("End") << int(Qt::Key_End);
}

// Taking the focus, the list makes its save the current file without picking it; a key that moves
// through a list picks it, though there is nowhere to move to.
void TestFileReq::keysPickTheFileOfAListOfOne() {
    QFETCH(int, key);
    const TempSave save(SaveContents);
    Requester requester;
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    requester.openDirectory(save.dir());
    VORBEL_QTRY_COMPARE(listed(requester.files()).size(), 1);
    auto* list = requester.files();
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("save.dat"));
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(requester.fileName()->text(), QString());
    QTest::keyClick(list, Qt::Key(key));
    QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
    QCOMPARE(requester.fileName()->text(), QStringLiteral("save.dat"));
}

void TestFileReq::selectionLostByChangingDirectoryHandsOverTheBareName() {
    const TempSave save(SaveContents);
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral("slot02")));
    Requester requester;
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("save.dat"));
    requester.openDirectory(QStringLiteral("slot02"));
    // The name stays in the box after the directory has changed, but its file is no longer
    // selected. So "save.dat" is handed over without either directory in front.
    QCOMPARE(requester.fileName()->text(), QStringLiteral("save.dat"));
    requester.load();
    QCOMPARE(requester.loadedPath(), QStringLiteral("save.dat"));
}

void TestFileReq::typedPathIsHandedOverUnchanged() {
    const TempSave save(SaveContents);
    Requester requester;
    // The requester is still at the home directory, which must not be put in front of an absolute
    // path typed by hand.
    QTest::keyClicks(requester.fileName(), save.path());
    requester.load();
    QCOMPARE(requester.chosen, QStringList{save.path()});
}

// The box offers what completes the path typed so far, and takes an offer only when the user
// picks it; Return then picks the offer, and does not load.
void TestFileReq::fileNameCompletesTypedPaths() {
    const TempSave save(SaveContents);
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral("slot02")));
    Requester requester;
    auto* box = requester.fileName();
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    box->setFocus();
    const auto typed = native(save.dir() + QStringLiteral("/sl"));
    QTest::keyClicks(box, typed);
    auto* offers = box->completer()->popup();
    VORBEL_QTRY_VERIFY(offers->isVisible());
    QCOMPARE(namesIn(offers->model(), {}), QStringList{QStringLiteral("slot02")});
    QCOMPARE(box->text(), typed);

    QTest::keyClick(offers, Qt::Key_Down);
    QTest::keyClick(offers, Qt::Key_Return);
    QCOMPARE(box->text(), native(save.dir() + QStringLiteral("/slot02")));
    QVERIFY(!offers->isVisible());
    // Return took the offer, and did not load as well.
    QVERIFY(requester.chosen.isEmpty());
    QVERIFY(requester.dialogs.boxes().empty());
    QVERIFY(requester.window.isVisible());
}

void TestFileReq::returnLoadsATypedPathWhileItsOffersAreOpen_data() {
    // Return and the Enter key of the number pad have different key codes, so each has a row.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The list of offers takes the keys while it is open; with no offer picked there, Return still
// loads the path typed.
void TestFileReq::returnLoadsATypedPathWhileItsOffersAreOpen() {
    QFETCH(int, key);
    const TempSave save(SaveContents);
    Requester requester;
    auto* box = requester.fileName();
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    box->setFocus();
    QTest::keyClicks(box, native(save.path()));
    auto* offers = box->completer()->popup();
    VORBEL_QTRY_VERIFY(offers->isVisible());
    QTest::keyClick(offers, Qt::Key(key));
    QVERIFY(!offers->isVisible());
    QCOMPARE(requester.chosen, QStringList{save.path()});
    QVERIFY(!requester.window.isVisible());
}

// Rows that load without a typed path rely on the file list: it holds one file, which the test
// never clicks, so the focus and the key must be enough to load it. The row for Return on Cancel
// types a path to show that even then nothing is loaded.
void TestFileReq::returnPressesTheFocusedButtonOrLoad_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("typePath");
    QTest::addColumn<bool>("loads"); // the typed path, or the file of the list
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saysSelectAFile");
    const struct {
        const char* what;
        const char* focus;
        Qt::Key key;
        bool typePath, loads, closes, saysSelectAFile;
    } rows[] = {
        {"Return on Cancel", "Btn_Cancel", Qt::Key_Return, true, false, true, false},
        {"Enter on Cancel", "Btn_Cancel", Qt::Key_Enter, false, false, true, false},
        {"Return on Load", "Btn_Load", Qt::Key_Return, true, true, true, false},
        {"Enter on Load, no name", "Btn_Load", Qt::Key_Enter, false, false, false, true},
        {"Return in the name box", "Text_FileName", Qt::Key_Return, true, true, true, false},
        {"Enter in the name box", "Text_FileName", Qt::Key_Enter, true, true, true, false},
        {"Return in the empty name box", "Text_FileName", Qt::Key_Return, false, false, false,
         true},
        {"Return in the directory box", "Text_Directory", Qt::Key_Return, true, true, true, false},
        {"Return on a file of the list", "FileList_Load_File", Qt::Key_Return, false, true, true,
         false},
        {"Return on the drive list", "DriveList_File_Load", Qt::Key_Return, true, true, true,
         false},
        // Return there opens the directory chosen, and loads nothing.
        {"Return in the directory list", "DirList_Load_Directory", Qt::Key_Return, true, false,
         false, false},
        {"Enter in the directory list", "DirList_Load_Directory", Qt::Key_Enter, true, false, false,
         false},
    };
    for (const auto& row : rows)
        QTest::newRow(row.what) << QString::fromLatin1(row.focus) << int(row.key) << row.typePath
                                << row.loads << row.closes << row.saysSelectAFile;
}

// Return and Enter press the button that has the focus and, anywhere else but in the directory
// list, "Load", the requester's default button.
void TestFileReq::returnPressesTheFocusedButtonOrLoad() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, typePath);
    QFETCH(bool, loads);
    QFETCH(bool, closes);
    QFETCH(bool, saysSelectAFile);
    const TempSave save(SaveContents);
    QVERIFY(QDir(save.dir()).mkdir(QStringLiteral("slot02")));
    Requester requester;
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.openDirectory(save.dir());
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
    if (typePath)
        QTest::keyClicks(requester.fileName(), save.path());
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    auto* control = requester.get<QWidget>(qPrintable(focus));
    control->setFocus(Qt::TabFocusReason);
    auto* tree = requester.directories();
    if (control == tree)
        tree->setCurrentIndex(
            entryIn(tree->model(), tree->currentIndex(), QStringLiteral("slot02")));

    QTest::keyClick(control, Qt::Key(key));

    QCOMPARE(requester.chosen, loads ? QStringList{save.path()} : QStringList{});
    QCOMPARE(closed.size(), closes ? 1 : 0);
    QCOMPARE(requester.dialogs.boxes(),
             saysSelectAFile ? std::vector<Box>{okBox(QStringLiteral("You must select a file!"))}
                             : std::vector<Box>{});
    if (control == tree)
        QCOMPARE(requester.directory()->text(), native(save.dir() + QStringLiteral("/slot02")));
}

void TestFileReq::emptyFileNameKeepsTheRequesterOpen() {
    Requester requester;
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.load();
    // An empty name is answered with a message, and the requester neither hands over a path nor
    // closes, so that the user can choose again.
    QCOMPARE(requester.dialogs.boxes(),
             std::vector<Box>{okBox(QStringLiteral("You must select a file!"))});
    QCOMPARE(closed.size(), 0);
    QVERIFY(requester.window.isVisible());
}

// The load, with any message of its own, is over before the requester closes, whether it
// succeeded or not.
void TestFileReq::requesterClosesOnlyAfterTheLoad() {
    QTemporaryDir dir;
    // This file is never created: the requester hands the path over without asking whether it
    // exists, and closes afterwards all the same.
    const auto missing = dir.filePath(QStringLiteral("save.dat"));
    Requester requester;
    QStringList order;
    // The slot runs while the signal is being emitted, so the visibility it reads is that of the
    // window during the load, not after it.
    QObject::connect(&requester.window, &FileReq::fileChosen, [&](const QString& path) {
        order << QStringLiteral("load ") + path
              << (requester.window.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    });
    QObject::connect(&requester.window, &QDialog::finished,
                     [&] { order << QStringLiteral("finished"); });
    QTest::keyClicks(requester.fileName(), missing);
    requester.load();
    QCOMPARE(order, (QStringList{QStringLiteral("load ") + missing, QStringLiteral("open"),
                                 QStringLiteral("finished")}));
    QVERIFY(!requester.window.isVisible());
}

void TestFileReq::unreadableDriveSaysDriveError() {
    writeSave(home() + QStringLiteral("/save.dat"));
    QVERIFY(QDir(home()).mkdir(QStringLiteral("Games")));
    auto gone = std::make_unique<QTemporaryDir>();
    const auto vanished = native(gone->path());
    gone.reset();
    Requester requester;
    VORBEL_QTRY_COMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(requester.directories()),
                        QStringList{QStringLiteral("Games")});
    // A volume that went away after the list was made.
    requester.drives()->addItem(vanished, vanished);
    requester.drives()->setFocus();
    QTest::keyClick(requester.drives(), Qt::Key_End);

    const Box driveError{Box::Kind::Message,      QStringLiteral("Drive Error!"),
                         Dialogs::Buttons::Ok,    Dialogs::Icon::Warning,
                         QStringLiteral("Error"), {}};
    QCOMPARE(requester.dialogs.boxes(), std::vector<Box>{driveError});
    QCOMPARE(requester.drives()->currentText(), native(home()));
    QCOMPARE(requester.directory()->text(), native(home()));
    QCOMPARE(pathOf(requester.directories()->currentIndex()), home());
    QCOMPARE(listed(requester.files()), QStringList{QStringLiteral("save.dat")});
    QCOMPARE(openedDirectoryEntries(requester.directories()), QStringList{QStringLiteral("Games")});
}

void TestFileReq::onlyAnotherDriveChangesTheDirectory_data() {
    QTest::addColumn<bool>("ownDrive");
    QTest::newRow("the drive of the directory, picked again") << true;
    QTest::newRow("another drive") << false;
}

void TestFileReq::onlyAnotherDriveChangesTheDirectory() {
    QFETCH(bool, ownDrive);
    const auto slot = home() + QStringLiteral("/Games/slot01");
    writeSave(slot + QStringLiteral("/save.dat"));
    const QTemporaryDir otherDrive;
    const auto otherTop = native(otherDrive.path());
    Requester requester;
    requester.openDirectory(QStringLiteral("Games/slot01"));
    // A drive whose top directory is an empty directory of its own.
    requester.drives()->addItem(otherTop, otherTop);
    const auto ownTop = native(home());
    QCOMPARE(requester.drives()->currentText(), ownTop);

    requester.pickDrive(ownDrive ? ownTop : otherTop);

    QVERIFY(requester.dialogs.boxes().empty());
    const auto expected = ownDrive ? native(slot) : otherTop;
    QCOMPARE(requester.directory()->text(), expected);
    QCOMPARE(pathOf(requester.directories()->currentIndex()), QDir::fromNativeSeparators(expected));
    QCOMPARE(requester.fileList()->directory(), expected);
    VORBEL_QTRY_COMPARE(listed(requester.files()),
                        ownDrive ? QStringList{QStringLiteral("save.dat")} : QStringList{});
    QCOMPARE(requester.drives()->currentText(), ownDrive ? ownTop : otherTop);
}

void TestFileReq::directoryTreeDrawsNoFoldingArrows() {
    const TempSave save(SaveContents);
    QVERIFY(QDir(save.dir()).mkpath(QStringLiteral("DATA/SLOT01/inner")));
    Requester requester;
    requester.openDirectory(save.dir() + QStringLiteral("/DATA/SLOT01"));
    QVERIFY(QTest::qWaitForWindowExposed(&requester.window));
    auto* tree = requester.directories();
    VORBEL_QTRY_COMPARE(openedDirectoryEntries(tree), QStringList{QStringLiteral("inner")});
    const auto picture = tree->viewport()->grab().toImage();
    const auto background = tree->viewport()->palette().color(QPalette::Base).rgb();

    // The indentation before every entry but the open one, whose row is highlighted, is empty:
    // the directories above the open one hold entries, so a tree would draw arrows there.
    int checked = 0;
    for (auto entry = tree->currentIndex().parent(); entry.isValid(); entry = entry.parent()) {
        const auto rect = tree->visualRect(entry);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < rect.left(); ++x, ++checked)
                QVERIFY2(
                    picture.pixel(x, y) == background,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(pathOf(entry)).arg(x).arg(y)));
    }
    QVERIFY(checked > 0);
}

void TestFileReq::textBoxesShowWholeLettersInEveryStyle_data() {
    QTest::addColumn<QString>("style");
    for (const auto* style : {"Fusion", "Windows", "Adwaita-Dark"})
        QTest::newRow(style) << QString::fromLatin1(style);
}

// At their designed height of 19 pixels, the boxes' frame and text margins leave a line of the
// design font its whole height, descenders included, however thin the style draws them.
void TestFileReq::textBoxesShowWholeLettersInEveryStyle() {
    QFETCH(QString, style);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        VORBEL_QSKIP("The style is not installed here.");
    const auto previous = QApplication::style()->name();
    QApplication::setStyle(style);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(previous); });
    Requester requester;
    for (const auto* name : {"Text_FileName", "Text_Directory"}) {
        const auto* box = requester.get<QLineEdit>(name);
        QCOMPARE(box->height(), 19);
        // Where QLineEdit clips the line it paints.
        QStyleOptionFrame frame;
        frame.initFrom(box);
        frame.rect = box->rect();
        frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
        frame.state |= QStyle::State_Sunken;
        const auto clip = box->style()
                              ->subElementRect(QStyle::SE_LineEditContents, &frame, box)
                              .marginsRemoved(box->textMargins());
        const auto line = box->fontMetrics().height();
        QVERIFY2(clip.height() >= line && box->rect().contains(clip),
                 qPrintable(QStringLiteral("%1: %2 pixels for a line of %3 in a box of %4")
                                .arg(QString::fromLatin1(name))
                                .arg(clip.height())
                                .arg(line)
                                .arg(box->height())));
    }
}

void TestFileReq::cancelHandsNothingOver() {
    const TempSave save(SaveContents);
    Requester requester;
    QSignalSpy closed(&requester.window, &QDialog::finished);
    requester.openDirectory(save.dir());
    requester.clickFile(QStringLiteral("save.dat"));
    QVERIFY(QTest::qWaitForWindowActive(&requester.window));
    QTest::keyClick(&requester.window, Qt::Key_C, Qt::AltModifier);
    VORBEL_QTRY_COMPARE(closed.size(), 1);
    QVERIFY(requester.chosen.isEmpty());
    QVERIFY(requester.dialogs.boxes().empty());
}

VORBEL_QTEST_MAIN(TestFileReq)
#include "test_file_req.moc"
