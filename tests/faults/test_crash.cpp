// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that writes the save, killed right after each of its write-side system calls on
// the save or beside it in turn (a new file or a journal made, bytes written or copied into it,
// its owner, mode or length set, a flush, a rename, a name removed), for every such call until the
// command completes; and killed in the middle of each such call that carries bytes, once half of
// them are out. After each kill the save, as the next open of it leaves it, is byte for byte the
// old file or the new one, never a mix, and its folder holds at most one file more, which the next
// command on the save removes. Where a rename would change what the file is, the command writes
// in place, its old bytes kept in a journal beside the save first: a kill that leaves the journal
// leaves the old save once it is loaded. Where the folder takes no journal either, only the kills
// after a call are tried, as a write in place is whole there only as far as one call is. Each run
// is a child process, this same program started again for one command and one kill.
#include "support/faults/child_ending.h"
#include "support/faults/file_faults.h"
#include "support/faults/system_faults.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/platform.h"
#include "support/runs/skipped_cases.h"

#include "core/rollback_journal.h"
#include "core/save_file.h"

#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vorbel {
namespace {

// Where the save lies, laid down afresh for every run.
struct SceneFiles {
    QTemporaryDir folder;
    // For the save's second name, where it has one.
    QTemporaryDir beside;
    QString path = folder.filePath(QStringLiteral("save.dat"));
    QString secondName;
    std::unique_ptr<testing::ReadOnlyFile> lockedFolder;

    [[nodiscard]] QByteArray contents() const { return testing::TempSave::read(path); }
    [[nodiscard]] QString journal() const {
        return journalNameFor(QFile::encodeName(QFileInfo(path).fileName()));
    }
};

// How the command writes the save: by a new file in its place, in place with a journal, or in
// place without one, where the folder takes no file.
enum class Way { NewFile, Journal, InPlace };

// How the save lies, and so which way a command writes it.
struct Scene {
    const char* what;
    QByteArray (*contents)();
    // Sets the scene up around the save just written; false, with the reason, where it cannot be
    // made here.
    bool (*arrange)(SceneFiles&, QString& why);
    Way way = Way::NewFile;
    // Its child may not give a file to another owner.
    bool withoutChownRight = false;
    // Windows gives no file to another owner, and creates files in a folder it calls read-only.
    bool linuxOnly = false;
};

QByteArray standardSave() {
    return testing::everyRecordSave().data();
}

bool asItIs(SceneFiles&, QString&) {
    return true;
}

bool withASecondName(SceneFiles& s, QString& why) {
    s.secondName = s.beside.filePath(QStringLiteral("link.dat"));
    return testing::makeHardLink(s.path, s.secondName, why);
}

const Scene Scenes[] = {
    {"Alone", standardSave, asItIs},
    {"RecordsFarApart", testing::recordsFarApartSave, asItIs},
    {"SecondHardLink", standardSave, withASecondName, Way::Journal},
    // The weapons' two runs go into the save as two writes.
    {"SecondHardLinkRecordsFarApart", testing::recordsFarApartSave, withASecondName, Way::Journal},
    {"OwnerNotToBeGiven", standardSave,
     [](SceneFiles& s, QString& why) {
         if (testing::giveToAnotherUser(s.path))
             return true;
         why = QStringLiteral("not running as root, so there is no file of another owner to try");
         return false;
     },
     Way::Journal, true, true},
    {"FolderTakesNoNewFile", standardSave,
     [](SceneFiles& s, QString& why) {
         s.lockedFolder = testing::ReadOnlyFile::make(s.folder.path(), why);
         return s.lockedFolder != nullptr;
     },
     Way::InPlace, false, true},
};

enum class Kill { Never, AfterCall, InsideCall };

const char* self = nullptr;

// How a child run ended: killed by the fault library, inside a call or after one, or its exit
// status; and what went wrong with it where it could not be run or waited for.
struct Outcome {
    bool killed = false;
    int status = -1;
    QString trouble = {};
    bool insideACall = false;
};

// Runs the command on the save at `path`, killed after or inside its `kills`-th write-side call.
// A start that the system refused, as Wine now and then does on a busy machine, is tried once
// more: the child has run nothing then.
Outcome runInChild(std::size_t command, const Scene& scene, const QString& path, Kill kill,
                   long kills) {
    Outcome outcome;
    const QTemporaryDir marks;
    const auto mark = marks.filePath(QStringLiteral("killed inside a call"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--crash-child"), QString::number(command), path,
                     QString::number(static_cast<int>(kill)), QString::number(kills),
                     QString::number(scene.withoutChownRight), mark});
        if (!child.waitForStarted(-1)) {
            outcome.trouble = child.errorString();
            continue;
        }
        if (!child.waitForFinished(-1))
            return {false, -1, child.errorString()};
        const auto ending = testing::endingOf(child);
        return {ending.killed, ending.status,
                child.error() == QProcess::UnknownError ? QString() : child.errorString(),
                QFileInfo::exists(mark)};
    }
    return outcome;
}

struct CrashCase {
    std::size_t scene;
    std::size_t command;
    Kill kill;
};

class CrashAtEveryWrite : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashAtEveryWrite, LeavesTheOldFileOrTheNew) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const auto& c = GetParam();
    const auto& scene = Scenes[c.scene];
    const QByteArray old = scene.contents();
    QString why;
    // A fresh scene for each run, the save as it was.
    const auto lay = [&](SceneFiles& files) {
        testing::TempSave::write(files.path, old);
        return scene.arrange(files, why);
    };

    QByteArray changed;
    {
        SceneFiles whole;
        if (!lay(whole))
            GTEST_SKIP() << why.toStdString();
        const auto outcome = runInChild(c.command, scene, whole.path, Kill::Never, 0);
        ASSERT_EQ(outcome.status, 0) << outcome.trouble.toStdString();
        changed = whole.contents();
        ASSERT_NE(changed, old) << "the command changed nothing";
        EXPECT_EQ(testing::namesBeside(whole.path), QStringList());
    }

    long kills = 1;
    long insideACall = 0;
    long journalsLeft = 0;
    for (;; ++kills) {
        ASSERT_LT(kills, 100) << "the command never completed";
        SceneFiles files;
        ASSERT_TRUE(lay(files)) << why.toStdString();
        const auto outcome = runInChild(c.command, scene, files.path, c.kill, kills);
        if (!outcome.killed) {
            ASSERT_EQ(outcome.status, 0) << outcome.trouble.toStdString();
            EXPECT_EQ(files.contents(), changed);
            break;
        }
        insideACall += outcome.insideACall;
        auto left = testing::namesBeside(files.path);
        ASSERT_LE(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        // A journal left is that of a write that never finished: the load puts the old save back.
        const bool journalLeft = left == QStringList{files.journal()};
        if (journalLeft) {
            ++journalsLeft;
            ASSERT_TRUE(SaveFile::open(files.path).ok());
            left = testing::namesBeside(files.path);
            EXPECT_EQ(left, QStringList()) << "the load left the journal";
        }
        const auto after = files.contents();
        if (journalLeft) {
            EXPECT_EQ(after, old) << "killed at write-side call " << kills
                                  << " and loaded: not the old file";
        } else {
            EXPECT_TRUE(after == old || after == changed)
                << "killed at write-side call " << kills << ": neither the old file nor the new";
        }
        if (!files.secondName.isEmpty()) {
            EXPECT_EQ(testing::TempSave::read(files.secondName), after)
                << "the save's two names no longer lead to one file";
        }
        if (left.isEmpty())
            continue;
        // Only a new file of the program's own pattern, between its link and its rename.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.vorbel-[0-9a-f]{16}\\.new$"))
                        .match(left.front())
                        .hasMatch())
            << left.front().toStdString();
        // The next command on the save takes away what the killed one left.
        const auto rerun = runInChild(c.command, scene, files.path, Kill::Never, 0);
        ASSERT_EQ(rerun.status, 0) << rerun.trouble.toStdString();
        EXPECT_EQ(testing::namesBeside(files.path), QStringList());
        EXPECT_EQ(files.contents(), changed);
    }
    if (scene.way == Way::Journal) {
        EXPECT_GT(journalsLeft, 0) << "no kill came between the journal and its removal";
    }
    // A call that carries no bytes is killed after it returns; some of every command's carry bytes.
    if (c.kill == Kill::InsideCall) {
        EXPECT_GT(insideACall, 0) << "no kill came inside a call";
    }
    std::printf("%s: %ld kill points\n", testing::writingCommands()[c.command].what, kills - 1);
    RecordProperty("kill_points", static_cast<int>(kills - 1));
}

std::vector<CrashCase> everyCase() {
    std::vector<CrashCase> cases;
    for (std::size_t scene = 0; scene < std::size(Scenes); ++scene) {
        if (testing::OnWindows && Scenes[scene].linuxOnly)
            continue;
        for (std::size_t command = 0; command < testing::writingCommands().size(); ++command) {
            cases.push_back({scene, command, Kill::AfterCall});
            if (Scenes[scene].way != Way::InPlace)
                cases.push_back({scene, command, Kill::InsideCall});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashAtEveryWrite, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<CrashCase>& row) {
                             return std::string(Scenes[row.param.scene].what) + "_" +
                                    testing::writingCommands()[row.param.command].what +
                                    (row.param.kill == Kill::InsideCall ? "_InsideACall"
                                                                        : "_AfterACall");
                         });

// The child's part: arm the kill, run the command, and end as a completed command does.
int runChild(char* argv[]) {
    const auto command = std::strtoul(argv[2], nullptr, 10);
    const auto path = QString::fromLocal8Bit(argv[3]);
    const auto kill = static_cast<Kill>(std::strtol(argv[4], nullptr, 10));
    const auto kills = std::strtol(argv[5], nullptr, 10);
    if (command >= testing::writingCommands().size())
        return 2;
    std::unique_ptr<testing::WithoutChownRight> withoutChown;
    if (std::strcmp(argv[6], "1") == 0) {
        QString why;
        withoutChown = testing::WithoutChownRight::make(why);
        if (!withoutChown)
            return 4;
    }
    if (kill == Kill::AfterCall)
        testing::killAfterWrites(path, kills);
    else if (kill == Kill::InsideCall)
        testing::killInsideWrite(path, kills, QString::fromLocal8Bit(argv[7]));
    testing::writingCommands()[command].run(path);
    return 0;
}

} // namespace
} // namespace vorbel

int main(int argc, char* argv[]) {
    vorbel::self = argv[0];
    if (argc == 8 && std::strcmp(argv[1], "--crash-child") == 0)
        return vorbel::runChild(argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return vorbel::testing::exitCode(failed,
                                     ::testing::UnitTest::GetInstance()->skipped_test_count());
}
