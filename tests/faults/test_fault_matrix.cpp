// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the main window and the attribute editor against every fault a save file can
// meet after it was loaded: removed, locked, replaced, cut short, on a full disk, on storage that
// fails to flush, swapped for another save by another program at the worst moment. Whatever the
// pair, the program goes on, no file appears, no handle stays open, and no byte changes unless a
// success message was shown. Where the fault makes the command's write impossible or wrong, no
// success is shown and the message names the failure and the path.
#include "ui/frm_vorbel.h"

#include "support/file_faults.h"
#include "support/save_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/system_faults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::ScriptedDialogs;

// A save with a name, an attribute block and a record for every patch but the one whose key is
// `farKey`: the case places that one itself. `shift` moves every record and the block, for a
// second save of the same game that holds them elsewhere.
SaveBytes fixtureSave(std::uint8_t farKey = 0, std::int64_t shift = 0) {
    SaveBytes save(1800);
    save.name(shift == 0 ? "Tester" : "Other");
    std::int64_t at = 200 + shift;
    for (const std::uint8_t key :
         std::initializer_list<std::uint8_t>{0x29, 0x28, 4, 47, 84, 8, 29, 18, 31, 48, 109})
        if (key != farKey)
            save.record(key, at += 100);
    save.bytes(1450 + shift, {70, 80});
    for (std::uint32_t i = 0; i < 7; ++i)
        save.number(1501 + shift + 4 * i, 5 + i % 3);
    return save;
}

const QByteArray OtherSave = fixtureSave(0, 20).data();

constexpr std::int64_t HugeSize = std::int64_t{3} << 30;
constexpr std::int64_t FarKnife = (std::int64_t{5} << 29) + 1000;

// The first bytes, the size, and the bytes around the far record of the huge file.
QByteArray snapshot(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray("<no file>");
    QByteArray shot = QByteArray::number(file.size()) + ':' + file.read(64 * 1024);
    if (file.size() > FarKnife && file.seek(FarKnife - 200))
        shot += file.read(400);
    return shot;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// Where the save lies, what the fault keeps alive, and what the path must hold afterwards when
// the command reports no success: as before it ran, unless the fault put another file there.
struct Scene {
    QString path;
    std::unique_ptr<QTemporaryDir> dir;
    // Beside the save's folder, for the files a fault puts in its place.
    std::unique_ptr<QTemporaryDir> elsewhere;
    std::unique_ptr<testing::TinyDisk> disk;
    std::shared_ptr<void> fault;
    std::optional<QByteArray> expectedUnlessSuccess;

    [[nodiscard]] QString folder() const { return QFileInfo(path).absolutePath(); }

    // Another save, ready to take the save's place; once it has, the path must hold it.
    [[nodiscard]] QString replacement() {
        elsewhere = std::make_unique<QTemporaryDir>();
        const auto other = elsewhere->filePath(QStringLiteral("other.dat"));
        writeFile(other, OtherSave);
        return other;
    }
    void replacedBy(const QString& other) { expectedUnlessSuccess = snapshot(other); }
};

struct Fault {
    const char* name;
    // Lays the save down before the load; may refuse, with the reason, where it cannot be made.
    std::function<bool(Scene&, QString& why)> prepare;
    // Breaks it after the load, or readies what breaks it while the command runs.
    std::function<bool(Scene&, ScriptedDialogs&, QString& why)> strike;
    // The commands that must report this failure instead of a success: how its message begins.
    std::function<bool(std::string_view command)> mustFail = [](std::string_view) {
        return false;
    };
    const char* failure = "";
};

void saveInFreshFolder(Scene& scene, const QByteArray& contents) {
    scene.dir = std::make_unique<QTemporaryDir>();
    scene.path = scene.dir->filePath(QStringLiteral("save.dat"));
    writeFile(scene.path, contents);
}

bool plainSave(Scene& scene, QString&) {
    saveInFreshFolder(scene, fixtureSave());
    return true;
}

bool nothing(Scene&, ScriptedDialogs&, QString&) {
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

bool always(std::string_view) {
    return true;
}

// Every command that writes, the attribute editor's Save among them, and nothing else.
bool writes(std::string_view command) {
    return command != "Open File (load)" && command != "Modify Attributes";
}

bool searchesThenWrites(std::string_view command) {
    return writes(command) && command != "Name Change" && command != "Save Modifications";
}

const auto CannotOpen = "Could not open the save file\r";
const auto CannotWrite = "Could not write the save file\r";
const auto Changed = "The save file was changed by another program; nothing was written\r";

const Fault Faults[] = {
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
    {"fifo", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return testing::replaceWithFifo(s.path, why); },
     always, CannotOpen},
    {"empty", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         writeFile(s.path, {});
         return true;
     }},
    {"3 GiB sparse",
     [](Scene& s, QString&) {
         saveInFreshFolder(s, fixtureSave(4));
         QFile file(s.path);
         const QByteArray knife("\0\0\0\x04\xFF\xFF\xFF\xFF", 8);
         return file.open(QIODevice::ReadWrite) && file.resize(HugeSize) &&
                file.seek(FarKnife - 4) && file.write(knife) == knife.size();
     },
     nothing},
    {"full disk",
     [](Scene& s, QString& why) {
         s.disk = testing::TinyDisk::mount(why);
         if (!s.disk)
             return false;
         s.path = s.disk->filePath(QStringLiteral("save.dat"));
         // The first aid kit ends the file's first page, so its image needs a page the disk
         // no longer has.
         writeFile(s.path, fixtureSave(47).data() + SaveBytes(2296).record(47, 2292).data());
         return true;
     },
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.disk->fill();
         return true;
     },
     [](std::string_view command) { return command == "First Aid Kit to StealthBoy"; },
     CannotWrite},
    {"a hole inside the file, full disk",
     [](Scene& s, QString& why) {
         s.disk = testing::TinyDisk::mount(why);
         if (!s.disk)
             return false;
         s.path = s.disk->filePath(QStringLiteral("save.dat"));
         // 16 KiB whose bytes 8193 to 12288 were never written; the StimPak's image runs from
         // its record at 8136 into them.
         auto bytes = SaveBytes(16384).bytes(1, fixtureSave(0x28).data().left(1800));
         const auto contents = bytes.record(0x28, 8187).data();
         QFile file(s.path);
         return file.open(QIODevice::WriteOnly) && file.write(contents.left(8192)) == 8192 &&
                file.seek(12288) && file.write(contents.mid(12288)) == 4096;
     },
     [](Scene& s, ScriptedDialogs&, QString&) {
         s.disk->fill();
         return true;
     },
     [](std::string_view command) { return command == "StimPak to RadAway"; }, CannotWrite},
    {"the first flush fails", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return failFlushes(s, 1, why); }, writes,
     CannotWrite},
    {"every flush fails", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) { return failFlushes(s, -1, why); }, writes,
     CannotWrite},
    {"another save renamed over it between the search and the write", plainSave,
     [](Scene& s, ScriptedDialogs&, QString& why) {
         if (!needsSystemFaults(why))
             return false;
         const auto other = s.replacement();
         s.replacedBy(other);
         testing::swapOnClose(s.path, other);
         return true;
     },
     searchesThenWrites, Changed},
    {"removed and written anew while a box is open", plainSave,
     [](Scene& s, ScriptedDialogs& dialogs, QString&) {
         const auto other = s.replacement();
         dialogs.onNextBox([&s, other] {
             s.replacedBy(other);
             QFile::remove(s.path);
             QFile::copy(other, s.path);
         });
         return true;
     },
     [](std::string_view command) { return command == "Name Change"; }, Changed},
    {"another save renamed over it", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) {
         const auto other = s.replacement();
         s.replacedBy(other);
         return std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(s.path).constData()) == 0;
     },
     [](std::string_view command) { return command == "Save Modifications"; }, Changed},
    {"cut to 10 bytes", plainSave,
     [](Scene& s, ScriptedDialogs&, QString&) { return QFile::resize(s.path, 10); },
     [](std::string_view command) { return command == "Save Modifications"; }, Changed},
    {"non-ASCII path with blanks",
     [](Scene& s, QString&) {
         s.dir = std::make_unique<QTemporaryDir>();
         const auto folder = s.dir->filePath(QStringLiteral(u"Spielst\u00E4nde \u00C4/slot 01"));
         QDir().mkpath(folder);
         s.path = folder + QStringLiteral("/save.dat");
         writeFile(s.path, fixtureSave());
         return true;
     },
     nothing},
};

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
    const char* name;
    // Runs before the fault strikes: the attribute editor's Save needs an open editor.
    std::function<void(FrmVorbel&)> before;
    std::function<void(FrmVorbel&, ScriptedDialogs&, const QString& path)> run;
};

std::function<void(FrmVorbel&, ScriptedDialogs&, const QString&)> click(const char* name) {
    return [name](FrmVorbel& window, ScriptedDialogs&, const QString&) {
        button(&window, name)->click();
    };
}

void noPreparation(FrmVorbel&) {}

const Command Commands[] = {
    {"Open File (load)", noPreparation,
     [](FrmVorbel& w, ScriptedDialogs&, const QString& path) {
         w.Load_File_For_Edit(path);
     }},
    {"Bottle Cap Mod", noPreparation, click("Command1")},
    {"StimPak Mod", noPreparation, click("Command2")},
    {"Knife to SuperSledge", noPreparation, click("Command3")},
    {"Pistol to Turbo Plasma Rifle", noPreparation, click("Command4")},
    {"Name Change", noPreparation,
     [](FrmVorbel& w, ScriptedDialogs& d, const QString&) {
         d.answer(Dialogs::Answer::Yes).type(QStringLiteral("Renamed"));
         button(&w, "Command5")->click();
     }},
    {"First Aid Kit to StealthBoy", noPreparation, click("Command6")},
    {"Desert Eagle to Alien Blaster", noPreparation, click("Command7")},
    {"Lockpick to Electronic Lockpick", noPreparation, click("Command8")},
    {"Modify Attributes", noPreparation, click("Command9")},
    {"StimPak to RadAway", noPreparation, click("Command10")},
    {"RadAway to Rad-X", noPreparation, click("Command11")},
    {"Rad-X to StimPak", noPreparation, click("Command12")},
    // ST and LK changed first, so that a write that keeps only some of its bytes shows.
    {"Save Modifications", [](FrmVorbel& w) { button(&w, "Command9")->click(); },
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
    for (int f = 0; f < static_cast<int>(std::size(Faults)); ++f)
        for (int c = 0; c < static_cast<int>(std::size(Commands)); ++c)
            QTest::addRow("%s / %s", Faults[f].name, Commands[c].name) << f << c;
}

void FaultMatrix::everyCommandAgainstEveryFault() {
    QFETCH(int, fault);
    QFETCH(int, command);
    const auto& f = Faults[fault];
    const auto& c = Commands[command];

    Scene scene;
    QString why;
    if (!f.prepare(scene, why))
        QSKIP(qPrintable(why));
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    window.Load_File_For_Edit(scene.path);
    QCOMPARE(window.save().FileLoaded, 1);
    c.before(window);
    if (!f.strike(scene, dialogs, why))
        QSKIP(qPrintable(why));

    const auto names = QDir(scene.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Not read where another file is to take the save's place: a read could set it off.
    const auto before = scene.expectedUnlessSuccess ? QByteArray() : snapshot(scene.path);
    const auto descriptors = testing::openDescriptorCount();
    const auto boxesBefore = dialogs.boxes().size();

    c.run(window, dialogs, scene.path);

    const std::vector<testing::Box> boxes(dialogs.boxes().begin() + static_cast<long>(boxesBefore),
                                          dialogs.boxes().end());
    // Only a load that succeeds says nothing: the window shows the file instead.
    const bool isLoad = command == 0;
    QVERIFY2(!boxes.empty() || isLoad, "the command said nothing");
    const auto last = boxes.empty() ? QStringLiteral("(loaded)") : boxes.back().text;
    qInfo("result: %s | %s | %s", f.name, c.name,
          qPrintable(QString(last).replace(QLatin1Char('\r'), QLatin1Char(' '))));

    QVERIFY(window.isVisible());
    QCOMPARE(testing::descriptorsOpenOn(scene.path), std::optional(0));
    QVERIFY(testing::openDescriptorCount() <= descriptors);
    QCOMPARE(QDir(scene.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), names);
    const bool success = std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
        return box.text.contains(QStringLiteral("successfully changed"));
    });
    if (!success)
        QCOMPARE(snapshot(scene.path), scene.expectedUnlessSuccess.value_or(before));
    if (f.mustFail(c.name)) {
        QVERIFY2(!success, "a success message for a write that could not be made");
        const auto failure =
            isLoad ? QStringLiteral("Error Loading File ") : QString::fromLatin1(f.failure);
        QVERIFY2(last.startsWith(failure) && last.contains(scene.path), qPrintable(last));
    }
}

} // namespace
} // namespace vorbel

QTEST_MAIN(vorbel::FaultMatrix)
#include "test_fault_matrix.moc"
