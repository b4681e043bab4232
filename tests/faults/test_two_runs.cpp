// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs of the program on one save at once, as two windows on it: 1,000 pairs of processes,
// the second begun 0 to 8 ms after the first, the one raising the bottle caps, the other the
// StimPaks. The runs take turns: every pair keeps both changes, and neither run is refused. The
// saves lie in memory where the system has a file system there, so that the pairs do not wait for
// a disk.
#include "support/faults/other_users.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"

#include "command_results.h"
#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace vorbel {
namespace {

using testing::TempSave;

const QByteArray Old = testing::everyRecordSave().data();

// How many pairs; the test command sets fewer for the slower sanitizer build.
int pairs() {
    const char* value = std::getenv("VORBEL_RUN_PAIRS");
    return value ? std::atoi(value) : 1000;
}

QString memoryFolder() {
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/vorbel-")
               : QDir::tempPath() + QStringLiteral("/vorbel-");
}

// A run of `command` on the save at `path` in a process of its own, as another window's; it ends
// with 0 where it told of success. This process itself runs no command: a run forked from it
// would share its channel of the system's notices with every other.
int toldSuccessInChild(const testing::WritingCommand& command, const QString& path) {
    return testing::toldSuccess(command.run(path)) ? 0 : 1;
}

TEST(TwoRuns, TakeTurnsAndKeepBothChanges) {
    const auto& caps = testing::writingCommands()[0];
    const auto& stimPaks = testing::writingCommands()[1];
    const QTemporaryDir alone(memoryFolder());
    const auto path = alone.filePath(QStringLiteral("save.dat"));
    TempSave::write(path, Old);
    ASSERT_EQ(testing::runInChild([&] { return toldSuccessInChild(caps, path); }), 0);
    ASSERT_EQ(testing::runInChild([&] { return toldSuccessInChild(stimPaks, path); }), 0);
    const auto both = TempSave::read(path);
    ASSERT_NE(both, Old);

    std::mt19937 random(30);
    std::uniform_int_distribution<int> delay(0, 8000);
    const int runs = pairs();
    int bothKept = 0;
    int oneRefused = 0;
    int bothRefused = 0;
    int lost = 0;
    int overlapping = 0;
    for (int run = 0; run < runs; ++run) {
        const QTemporaryDir folder(memoryFolder());
        const auto save = folder.filePath(QStringLiteral("save.dat"));
        TempSave::write(save, Old);
        testing::ChildRun first([&] { return toldSuccessInChild(caps, save); });
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        overlapping += first.running();
        testing::ChildRun second([&] { return toldSuccessInChild(stimPaks, save); });
        const int refused = int{first.wait() != 0} + int{second.wait() != 0};
        const bool kept = TempSave::read(save) == both;
        bothKept += kept;
        oneRefused += refused == 1;
        bothRefused += refused == 2;
        lost += refused == 0 && !kept;
        EXPECT_EQ(testing::namesBeside(save), QStringList()) << "pair " << run;
    }
    std::printf("%d pairs, %d begun while the other ran: %d kept both changes, %d had one run "
                "refused, %d both, %d told two successes and lost one\n",
                runs, overlapping, bothKept, oneRefused, bothRefused, lost);
    EXPECT_EQ(bothKept, runs);
    EXPECT_EQ(oneRefused + bothRefused, 0);
    if (overlapping == 0)
        GTEST_SKIP() << "no second run began before the first had ended";
}

} // namespace
} // namespace vorbel
