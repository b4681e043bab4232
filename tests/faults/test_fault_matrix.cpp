// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the main window and the attribute editor against every fault a save file can
// meet after it was loaded: removed, locked, replaced, cut short, on a full disk, on storage that
// fails to flush, swapped for another save or a device by another program at the worst moment,
// changed by another program while a command is under way. Whatever the pair, the program goes
// on, no file appears, no handle stays open, and no byte changes unless a success message was
// shown; another program's bytes are never undone. Where the fault makes the command's write
// impossible or wrong, no success is shown and the message names the failure and the path.
#include "ui/main_window/frm_vorbel.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/faults/file_faults.h"
#include "support/faults/system_faults.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/platform.h"
#include "support/runs/qt_test_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::ScriptedDialogs;

using testing::everyRecordSave;

const QByteArray OtherSave = everyRecordSave({}, 20).data();

constexpr std::int64_t HugeSize = std::int64_t{3} << 30;
constexpr std::int64_t FarKnife = (std::int64_t{5} << 29) + 1000;

// The size and the first bytes of a file's contents, as a snapshot shows them.
QByteArray snapshotOf(const QByteArray& contents) {
    return QByteArray::number(contents.size()) + ':' + contents.left(64 * 1024);
}

// The first bytes, the size, and the bytes around the far record of the huge file.
QByteArray snapshot(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray("<no file>");
    QByteArray shot = snapshotOf(file.read(std::min<qint64>(file.size(), 64 * 1024)));
    shot.replace(0, shot.indexOf(':'), QByteArray::number(file.size()));
    if (file.size() > FarKnife && file.seek(FarKnife - 200))
        shot += file.read(400);
    return shot;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

void renameOver(const QString& from, const QString& to) {
    QVERIFY(testing::renameOver(from, to));
}

// Where the save lies, what the fault keeps alive, and what the path must hold afterwards when
// the command reports no success: as before it ran, unless the fault put another file there or
// another program changed it.
struct Scene {
    QString path;
    // What the save held when it was laid down.
    QByteArray contents;
    std::unique_ptr<QTemporaryDir> dir;
    // Beside the save's folder, for the files a fault puts in its place.
    std::unique_ptr<QTemporaryDir> elsewhere;
    std::unique_ptr<testing::TinyDisk> disk;
    std::shared_ptr<void> fault;
    std::optional<QByteArray> expectedUnlessSuccess;

    [[nodiscard]] QString folder() const { return QFileInfo(path).absolutePath(); }

    // A path beside the save's folder for something to take the save's place.
    [[nodiscard]] QString besides(const QString& name) {
        if (!elsewhere)
            elsewhere = std::make_unique<QTemporaryDir>();
        return elsewhere->filePath(name);
    }
    // Another save, ready to take the save's place; once it has, the path must hold it.
    [[nodiscard]] QString replacement() {
        const auto other = besides(QStringLiteral("other.dat"));
        writeFile(other, OtherSave);
        return other;
    }
    void replacedBy(const QString& other) { expectedUnlessSuccess = snapshot(other); }
    // Another program renames `other` over the save. Windows refuses while the save is open, as
    // Qt opens files without FILE_SHARE_DELETE: then nothing changes, and the scene says so.
    void renamedOverBy(const QString& other) {
        const auto theirs = snapshot(other);
        if (!testing::renameOver(other, path)) {
            refusedWhileOpen = true;
            return;
        }
        expectedUnlessSuccess = theirs;
    }
    // The system kept another program from replacing the save while the command held it open.
    bool refusedWhileOpen = false;
    // Another program changes the save in place, as `change` does to what it held; the path
    // must hold what that program made of it. Windows refuses while the command holds the save
    // open, as it keeps other writers out.
    void changedInPlace(const std::function<QByteArray(QByteArray)>& change) {
        const auto changed = change(contents);
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) {
            refusedWhileOpen = true;
            return;
        }
        QVERIFY(file.resize(changed.size()));
        QCOMPARE(file.write(changed), changed.size());
        expectedUnlessSuccess = snapshotOf(changed);
    }
};

using Step = std::function<bool(Scene&, ScriptedDialogs&, QString& why)>;

bool nothing(Scene&, ScriptedDialogs&, QString&) {
    return true;
}

struct Fault {
    const char* name;
    // Lays the save down before the load; may refuse, with the reason, where it cannot be made.
    std::function<bool(Scene&, QString& why)> prepare;
    // Breaks it after the load, before the command.
    Step strike;
    // The commands that must report this failure instead of a success: how its message begins.
    std::function<bool(std::string_view command)> mustFail = [](std::string_view) {
        return false;
    };
    const char* failure = "";
    // Readies what breaks the save while the command runs, once its state before is known.
    Step arm = nothing;
    // Windows cannot have it, or it needs a small disk of the test's own, which only Linux mounts.
    bool linuxOnly = false;
};

Fault linuxOnly(Fault fault) {
    fault.linuxOnly = true;
    return fault;
}

void saveInFreshFolder(Scene& scene, const QByteArray& contents) {
    scene.dir = std::make_unique<QTemporaryDir>();
    scene.path = scene.dir->filePath(QStringLiteral("save.dat"));
    scene.contents = contents;
    writeFile(scene.path, contents);
}

bool plainSave(Scene& scene, QString&) {
    saveInFreshFolder(scene, everyRecordSave());
    return true;
}

bool needsSystemFaults(QString& why) {
    if (testing::systemFaultsAvailable())
        return true;
    why = QStringLiteral("the fault library is not preloaded");
    return false;
}

// Flushes fail from the strike on, until the scene ends.
bool failFlushes(Scene& scene, int count, QString& why) {
    if (!needsSystemFaults(why))
        return false;
    scene.fault = std::make_shared<testing::FailingFlushes>(count);
    return true;
}

// The first flush fails, and just before it another program makes `change` to the save.
Step changedBeforeAFailingFlush(QByteArray (*change)(QByteArray)) {
    return [change](Scene& s, ScriptedDialogs&, QString& why) {
        if (!failFlushes(s, 1, why))
            return false;
        testing::beforeNextFlush([&s, change] { s.changedInPlace(change); });
        return true;
    };
}

// At the next open of the save, something that is no save takes its place: what `make` made.
Step swappedAtTheOpen(bool (*make)(const QString& at, QString& why)) {
    return [make](Scene& s, ScriptedDialogs&, QString& why) {
        if (!needsSystemFaults(why))
            return false;
        const auto stranger = s.besides(QStringLiteral("stranger"));
        if (!make(stranger, why))
            return false;
        testing::beforeNextOpen(s.path, [&s, stranger] {
            renameOver(stranger, s.path);
            s.expectedUnlessSuccess = snapshot(s.path);
        });
        return true;
    };
}

// Right before the command's first write-side call on the save or beside it, another program
// writes another save over every byte of it, in place.
bool rewrittenRightBeforeTheWrite(Scene& s, ScriptedDialogs&, QString& why) {
    if (!needsSystemFaults(why))
        return false;
    testing::beforeNextWrite(s.path,
                             [&s] { s.changedInPlace([](QByteArray) { return OtherSave; }); });
    return true;
}

// A save that a new file in its place would not be: one with a second name, in a folder beside.
bool withASecondName(Scene& s, QString& why) {
    saveInFreshFolder(s, everyRecordSave());
    return testing::makeHardLink(s.path, s.besides(QStringLiteral("link.dat")), why);
}

// When a search has read the save to its end for the `nth` time, another save is renamed over it.
Step renamedOverAtTheEnd(int nth) {
    return [nth](Scene& s, ScriptedDialogs&, QString& why) {
        if (!needsSystemFaults(why))
            return false;
        const auto other = s.replacement();
        testing::atEndOfFile(s.path, nth, [&s, other] { s.renamedOverBy(other); });
        return true;
    };
}

// A save on a full disk whose two ammunition records begin in pages of the file that were never
// written, so that their images need room the disk no longer has; the weapons' records lie in
// the first page, which has its room.
bool ammunitionInAHoleOnAFullDisk(Scene& s, QString& why) {
    s.disk = testing::TinyDisk::mount(why);
    if (!s.disk)
        return false;
    s.path = s.disk->filePath(QStringLiteral("save.dat"));
    const auto contents = SaveBytes(16384)
                              .bytes(1, everyRecordSave({29, 31}).data())
                              .record(29, 12292)
                              .record(31, 12300)
                              .data();
    QFile file(s.path);
    return file.open(QIODevice::WriteOnly) && file.write(contents.left(8192)) == 8192 &&
           file.seek(12288) && file.write(contents.mid(12288)) == 4096;
}

const std::string_view Load = "Open File (load)";
const std::string_view ModifyAttributes = "Modify Attributes";
const std::string_view NameChange = "Name Change";
const std::string_view NameChangeCancelled = "Name Change, Cancel";
const std::string_view SaveModifications = "Save Modifications";
const std::string_view PistolToPlasmaRifle = "Pistol to Turbo Plasma Rifle";
const std::string_view DesertEagleToAlienBlaster = "Desert Eagle to Alien Blaster";

bool always(std::string_view) {
    return true;
}

// Every command that writes, the attribute editor's Save among them, and nothing else.
bool writes(std::string_view command) {
    return command != Load && command != ModifyAttributes && command != NameChangeCancelled;
}

bool searchesThenWrites(std::string_view command) {
    return writes(command) && command != NameChange && command != SaveModifications;
}

bool weapons(std::string_view command) {
    return command == PistolToPlasmaRifle || command == DesertEagleToAlienBlaster;
}

const auto CannotOpen = "Could not open the save file\r";
// Followed by "; nothing was written" where the write went to a new file, not to the save.
const auto CannotWrite = "Could not write the save file";
const auto Changed = "The save file was changed by another program; nothing was written\r";

const std::vector<Fault> Faults = testing::rowsHere<Fault>({
    {"removed", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) { return QFile::remove(s.path); }, always,
     CannotOpen},
    {"read-only", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) {
         s.fault = testing::ReadOnlyFile::make(s.path, why);
         return s.fault != nullptr;
     },
     always, CannotOpen},
    {"directory", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         testing::replaceWithDirectory(s.path);
         return true;
     },
     always, CannotOpen},
    linuxOnly({"fifo", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return testing::replaceWithFifo(s.path, why); },
     always, CannotOpen}),
    linuxOnly({"a link to /dev/null swapped in between the last look and the open", plainSave, nothing,
     always, CannotOpen, swappedAtTheOpen(testing::linkToNullDevice)}),
    linuxOnly({"a fifo swapped in between the last look and the open", plainSave, nothing, always, CannotOpen,
     swappedAtTheOpen(testing::makeFifo)}),
    {"empty", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         writeFile(s.path, {});
         return true;
     }},
    {"3 GiB sparse",
     [](Scene& s, QString&) {
         saveInFreshFolder(s, everyRecordSave({4}));
         QFile file(s.path);
         const QByteArray knife("\0\0\0\x04\xFF\xFF\xFF\xFF", 8);
         return file.open(QIODevice::ReadWrite) && file.resize(HugeSize) &&
                file.seek(FarKnife - 4) && file.write(knife) == knife.size();
     },
     nothing},
    linuxOnly({"full disk",
     [](Scene& s, QString& why) {
         s.disk = testing::TinyDisk::mount(why);
         if (!s.disk)
             return false;
         s.path = s.disk->filePath(QStringLiteral("save.dat"));
         // The first aid kit ends the file's first page, so its image needs a page the disk
         // no longer has.
         writeFile(s.path, everyRecordSave({47}).data() + SaveBytes(2296).record(47, 2292).data());
         return true;
     },
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.disk->fill();
         return true;
     },
     [](std::string_view command) { return command == "First Aid Kit to StealthBoy"; },
     CannotWrite}),
    linuxOnly({"a hole inside the file, full disk",
     [](Scene& s, QString& why) {
         s.disk = testing::TinyDisk::mount(why);
         if (!s.disk)
             return false;
         s.path = s.disk->filePath(QStringLiteral("save.dat"));
         // 16 KiB whose bytes 8193 to 12288 were never written; the StimPak's image runs from
         // its record at 8136 into them.
         auto bytes = SaveBytes(16384).bytes(1, everyRecordSave({0x28}).data());
         const auto contents = bytes.record(0x28, 8187).data();
         QFile file(s.path);
         return file.open(QIODevice::WriteOnly) && file.write(contents.left(8192)) == 8192 &&
                file.seek(12288) && file.write(contents.mid(12288)) == 4096;
     },
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.disk->fill();
         return true;
     },
     [](std::string_view command) { return command == "StimPak to RadAway"; }, CannotWrite}),
    linuxOnly({"the ammunition in a hole, full disk", ammunitionInAHoleOnAFullDisk,
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.disk->fill();
         return true;
     },
     weapons, CannotWrite}),
    {"the first flush fails", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return failFlushes(s, 1, why); }, writes,
     CannotWrite},
    {"every flush fails", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return failFlushes(s, -1, why); }, writes,
     CannotWrite},
    {"cut to 500 bytes by another program before a failing flush", plainSave, nothing, writes,
     Changed, changedBeforeAFailingFlush([](QByteArray bytes) { return bytes.left(500); })},
    {"grown by 1,000 bytes by another program before a failing flush", plainSave, nothing, writes,
     Changed,
     changedBeforeAFailingFlush([](QByteArray bytes) { return bytes + QByteArray(1000, 'G'); })},
    {"rewritten in place by another program before a failing flush", plainSave, nothing, writes,
     Changed, changedBeforeAFailingFlush([](QByteArray) { return OtherSave; })},
    {"rewritten in place by another program right before the write", plainSave, nothing, writes,
     Changed, rewrittenRightBeforeTheWrite},
    {"a second name in another folder", withASecondName, nothing},
    linuxOnly({"another owner, whom a new file cannot be given",
     [](Scene& s, QString& why) {
         saveInFreshFolder(s, everyRecordSave());
         if (testing::giveToAnotherUser(s.path))
             return true;
         why = QStringLiteral("not running as root, so there is no file of another owner to try");
         return false;
     },
     [](Scene& s, ScriptedDialogs&, QString& why) {
         s.fault = testing::WithoutChownRight::make(why);
         return s.fault != nullptr;
     }}),
    linuxOnly({"a folder that takes no new file", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) {
         s.fault = testing::ReadOnlyFile::make(s.folder(), why);
         return s.fault != nullptr;
     }}),
    {"another save renamed over it between the search and the write", plainSave, nothing,
     searchesThenWrites, Changed, renamedOverAtTheEnd(1)},
    {"another save renamed over it between the weapon's search and the ammunition's", plainSave,
     nothing, weapons, Changed, renamedOverAtTheEnd(2)},
    {"removed and written anew while a box is open", plainSave,
     [](Scene& s, ScriptedDialogs& dialogs, QString&) {
         const auto other = s.replacement();
         dialogs.onNextBox([&s, other] {
             if (!QFile::remove(s.path)) {
                 s.refusedWhileOpen = true;
                 return;
             }
             s.replacedBy(other);
             QFile::copy(other, s.path);
         });
         return true;
     },
     [](std::string_view command) { return command == NameChange; }, Changed},
    {"another save renamed over it", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         const auto other = s.replacement();
         s.replacedBy(other);
         renameOver(other, s.path);
         return true;
     },
     [](std::string_view command) { return command == SaveModifications; }, Changed},
    {"a value changed in place by another program", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.changedInPlace([](QByteArray bytes) {
             bytes[static_cast<qsizetype>(testing::EveryRecordBlock + 8 - 1)] = 8;
             return bytes;
         });
         return true;
     },
     [](std::string_view command) { return command == SaveModifications; }, Changed},
    {"cut to 10 bytes", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) { return QFile::resize(s.path, 10); },
     [](std::string_view command) { return command == SaveModifications; }, Changed},
    {"non-ASCII path with blanks",
     [](Scene& s, QString&) {
         s.dir = std::make_unique<QTemporaryDir>();
         const auto folder = s.dir->filePath(QStringLiteral(u"Spielst\u00E4nde \u00C4/slot 01"));
         QDir().mkpath(folder);
         s.path = folder + QStringLiteral("/save.dat");
         writeFile(s.path, everyRecordSave());
         return true;
     },
     nothing},
});

QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

QWidget* attributeEditor() {
    for (auto* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("StatMod") && widget->isVisible())
            return widget;
    return nullptr;
}

struct Command {
    std::string_view name;
    // Runs before the fault strikes: the attribute editor's Save needs an open editor.
    std::function<void(FrmVorbel&)> before;
    std::function<void(FrmVorbel&, ScriptedDialogs&, const QString& path)> run;
    // The user cancels it: it must change nothing and end with its input box, whatever the fault
    // lets it reach.
    bool cancelled = false;
};

std::function<void(FrmVorbel&, ScriptedDialogs&, const QString&)> click(const char* name) {
    return [name](FrmVorbel& window, ScriptedDialogs&, const QString&) {
        button(&window, name)->click();
    };
}

void noPreparation(FrmVorbel&) {}

const Command Commands[] = {
    {Load, noPreparation,
     [](FrmVorbel& w, ScriptedDialogs&, const QString& path) {
         w.Load_File_For_Edit(path);
     }},
    {"Bottle Cap Mod", noPreparation, click("Command1")},
    {"StimPak Mod", noPreparation, click("Command2")},
    {"Knife to SuperSledge", noPreparation, click("Command3")},
    {PistolToPlasmaRifle, noPreparation, click("Command4")},
    {NameChange, noPreparation,
     [](FrmVorbel& w, ScriptedDialogs& d, const QString&) {
         d.answer(Dialogs::Answer::Yes).type(QStringLiteral("Renamed"));
         button(&w, "Command5")->click();
     }},
    {NameChangeCancelled, noPreparation,
     [](FrmVorbel& w, ScriptedDialogs& d, const QString&) {
         d.answer(Dialogs::Answer::Yes).cancel();
         button(&w, "Command5")->click();
     },
     true},
    {"First Aid Kit to StealthBoy", noPreparation, click("Command6")},
    {DesertEagleToAlienBlaster, noPreparation, click("Command7")},
    {"Lockpick to Electronic Lockpick", noPreparation, click("Command8")},
    {ModifyAttributes, noPreparation, click("Command9")},
    {"StimPak to RadAway", noPreparation, click("Command10")},
    {"RadAway to Rad-X", noPreparation, click("Command11")},
    {"Rad-X to StimPak", noPreparation, click("Command12")},
    // ST and LK changed first, so that a write that keeps only some of its bytes shows.
    {SaveModifications, [](FrmVorbel& w) { button(&w, "Command9")->click(); },
     [](FrmVorbel&, ScriptedDialogs& d, const QString&) {
         auto* editor = attributeEditor();
         if (!editor)
             return;
         d.type(QStringLiteral("9")).type(QStringLiteral("1"));
         button(editor, "Command1")->click();
         button(editor, "Command7")->click();
         button(editor, "Command8")->click();
     }},
};

class FaultMatrix : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAgainstEveryFault_data();
    void everyCommandAgainstEveryFault();
};

void FaultMatrix::everyCommandAgainstEveryFault_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("command");
    for (int f = 0; f < static_cast<int>(std::size(Faults)); ++f) {
        for (int c = 0; c < static_cast<int>(std::size(Commands)); ++c)
            QTest::addRow("%s / %s", Faults[f].name, Commands[c].name.data()) << f << c;
    }
}

void FaultMatrix::everyCommandAgainstEveryFault() {
    QFETCH(int, fault);
    QFETCH(int, command);
    const auto& f = Faults[fault];
    const auto& c = Commands[command];

    Scene scene;
    QString why;
    if (!f.prepare(scene, why))
        VORBEL_QSKIP(qPrintable(why));
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    window.Load_File_For_Edit(scene.path);
    QCOMPARE(window.save().FileLoaded, 1);
    c.before(window);
    if (!f.strike(scene, dialogs, why))
        VORBEL_QSKIP(qPrintable(why));

    // FIFOs, devices and links to them included.
    const auto everyName = [&scene] {
        return QDir(scene.folder())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const auto names = everyName();
    const auto before = snapshot(scene.path);
    const auto descriptors = testing::openDescriptorCount();
    const auto boxesBefore = dialogs.boxes().size();
    if (!f.arm(scene, dialogs, why))
        VORBEL_QSKIP(qPrintable(why));

    c.run(window, dialogs, scene.path);
    testing::forgetPendingFaults();

    const std::vector<testing::Box> boxes(dialogs.boxes().begin() + static_cast<long>(boxesBefore),
                                          dialogs.boxes().end());
    // Only a load that succeeds says nothing: the window shows the file instead.
    const bool isLoad = c.name == Load;
    QVERIFY2(!boxes.empty() || isLoad, "the command said nothing");
    const auto last = boxes.empty() ? QStringLiteral("(loaded)") : boxes.back().text;
    qInfo("result: %s | %s | %s", f.name, c.name.data(),
          qPrintable(QString(last).replace(QLatin1Char('\r'), QLatin1Char(' '))));

    QVERIFY(window.isVisible());
    QCOMPARE(testing::descriptorsOpenOn(scene.path), std::optional(0));
    QVERIFY(testing::openDescriptorCount() <= descriptors);
    QCOMPARE(everyName(), names);
    // Where the system kept the other program from replacing the save, the command goes on with
    // the save it has and says nothing of another program.
    const bool struck = !scene.refusedWhileOpen;
    if (!struck)
        QVERIFY2(!last.startsWith(QString::fromLatin1(Changed)), qPrintable(last));
    const bool success = std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
        return box.text.contains(QStringLiteral("successfully changed"));
    });
    if (!success)
        QCOMPARE(snapshot(scene.path), scene.expectedUnlessSuccess.value_or(before));
    if (struck && f.mustFail(c.name)) {
        QVERIFY2(!success, "a success message for a write that could not be made");
        const auto failure =
            isLoad ? QStringLiteral("Error Loading File ") : QString::fromLatin1(f.failure);
        QVERIFY2(last.startsWith(failure) && last.contains(scene.path), qPrintable(last));
        // Nothing was written: the message says that, and nothing more.
        if (!isLoad && std::string_view(f.failure) == Changed)
            QCOMPARE(last, failure + scene.path);
    } else if (c.cancelled) {
        QVERIFY2(!success, "a success message for a cancelled command");
        QCOMPARE(boxes.back().kind, testing::Box::Kind::Input);
    }
}

} // namespace
} // namespace vorbel

VORBEL_QTEST_MAIN(vorbel::FaultMatrix)
#include "test_fault_matrix.moc"
