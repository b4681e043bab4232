// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that writes the save, killed right after each of its write-side system calls on
// the save in turn (a write, a flush, a change of length), for every such call until the command
// completes: after each kill the save is byte for byte the old file or the new one, never a mix.
// Each run is a child process, this same program started again for one command and one kill.
#include "attributes/attribute_sheet.h"
#include "core/patch_command.h"
#include "patches/count_patches.h"
#include "patches/item_swaps.h"
#include "patches/name_change.h"
#include "patches/stack_exchanges.h"
#include "patches/weapon_patches.h"

#include "support/every_record_save.h"
#include "support/loaded_fixture.h"
#include "support/save_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/skipped_cases.h"
#include "support/system_faults.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#endif

namespace vorbel {
namespace {

using testing::ScriptedDialogs;

void patch(const PatchCommand& command, const QString& path) {
    ScriptedDialogs dialogs;
    runPatchCommand(command, testing::loadedAt(path), dialogs);
}

struct WritingCommand {
    const char* what;
    void (*run)(const QString& path);
};

// Each writes something into the save that every record of the fixture holds.
const WritingCommand Commands[] = {
    {"BottleCapMod",
     [](const QString& p) {
         patch(patches::bottleCapMod(), p);
     }},
    {"StimPakMod",
     [](const QString& p) {
         patch(patches::stimPakMod(), p);
     }},
    {"KnifeToSuperSledge",
     [](const QString& p) {
         patch(patches::knifeToSuperSledge(), p);
     }},
    {"FirstAidKitToStealthBoy",
     [](const QString& p) {
         patch(patches::firstAidKitToStealthBoy(), p);
     }},
    {"LockpickToElectronicLockpick",
     [](const QString& p) {
         patch(patches::lockpickToElectronicLockpick(), p);
     }},
    {"PistolToTurboPlasmaRifle",
     [](const QString& p) {
         patch(patches::pistolToTurboPlasmaRifle(), p);
     }},
    {"DesertEagleToAlienBlaster",
     [](const QString& p) {
         patch(patches::desertEagleToAlienBlaster(), p);
     }},
    {"StimPakToRadAway",
     [](const QString& p) {
         patch(patches::stimPakToRadAway(), p);
     }},
    {"RadAwayToRadX",
     [](const QString& p) {
         patch(patches::radAwayToRadX(), p);
     }},
    {"RadXToStimPak",
     [](const QString& p) {
         patch(patches::radXToStimPak(), p);
     }},
    {"NameChange",
     [](const QString& p) {
         testing::RecordingView view;
         ScriptedDialogs dialogs;
         dialogs.answer(Dialogs::Answer::Yes).type(QStringLiteral("Renamed"));
         changeName(testing::loadedAt(p), view, dialogs);
     }},
    // The first and the last value changed, so that a write of some of them only shows.
    {"SaveModifications",
     [](const QString& p) {
         ScriptedDialogs dialogs;
         auto sheet = readAttributeSheet(p, dialogs);
         if (!sheet)
             std::exit(3);
         sheet->AttributeValues.front() = 9;
         sheet->AttributeValues.back() = 1;
         static_cast<void>(writeAttributeSheet(*sheet, dialogs));
     }},
};

const char* self = nullptr;

// How a child run ended: killed by the fault library, or its exit status.
struct Outcome {
    bool killed = false;
    int status = -1;
};

// Runs the command on the save at `path`, killed after `kills` write-side calls (0: never).
Outcome runInChild(std::size_t command, const QString& path, long kills) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        QString::fromLocal8Bit(self),
        {QStringLiteral("--crash-child"), QString::number(command), path, QString::number(kills)});
    if (!child.waitForFinished(-1))
        return {};
        // The fault library kills with SIGKILL, or on Windows ends the process with this status.
#ifdef Q_OS_WIN
    if (child.exitCode() == ERROR_PROCESS_ABORTED)
        return {true, child.exitCode()};
#else
    if (child.exitStatus() == QProcess::CrashExit)
        return {child.exitCode() == SIGKILL, -child.exitCode()};
#endif
    return {false, child.exitCode()};
}

class CrashAtEveryWrite : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CrashAtEveryWrite, LeavesTheOldFileOrTheNew) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const auto command = GetParam();
    const QByteArray old = testing::everyRecordSave();

    const testing::TempSave whole(old);
    ASSERT_EQ(runInChild(command, whole.path(), 0).status, 0);
    const auto changed = whole.contents();
    ASSERT_NE(changed, old) << "the command changed nothing";

    long kills = 1;
    for (;; ++kills) {
        ASSERT_LT(kills, 100) << "the command never completed";
        const testing::TempSave save(old);
        const auto outcome = runInChild(command, save.path(), kills);
        const auto after = save.contents();
        if (!outcome.killed) {
            ASSERT_EQ(outcome.status, 0);
            EXPECT_EQ(after, changed);
            break;
        }
        EXPECT_TRUE(after == old || after == changed)
            << "killed after write-side call " << kills << ": neither the old file nor the new";
    }
    std::printf("%s: %ld kill points\n", Commands[command].what, kills - 1);
    RecordProperty("kill_points", static_cast<int>(kills - 1));
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashAtEveryWrite,
                         ::testing::Range(std::size_t{0}, std::size(Commands)),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(Commands[row.param].what);
                         });

// The child's part: arm the kill, run the command, and end as a completed command does.
int runChild(char* argv[]) {
    const auto command = std::strtoul(argv[2], nullptr, 10);
    const auto path = QString::fromLocal8Bit(argv[3]);
    const auto kills = std::strtol(argv[4], nullptr, 10);
    if (command >= std::size(Commands))
        return 2;
    if (kills > 0)
        testing::killAfterWrites(path, kills);
    Commands[command].run(path);
    return 0;
}

} // namespace
} // namespace vorbel

int main(int argc, char* argv[]) {
    vorbel::self = argv[0];
    if (argc == 5 && std::strcmp(argv[1], "--crash-child") == 0)
        return vorbel::runChild(argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return vorbel::testing::exitCode(failed,
                                     ::testing::UnitTest::GetInstance()->skipped_test_count());
}
