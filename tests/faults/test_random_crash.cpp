// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that writes the save, in a process of its own, killed with SIGKILL at a random
// moment of its run, inside a system call or between two, as a crash or a power cut stops a
// program; and, apart from that, run while another program writes another save over it in place
// or renames another save over it at a random moment. After each run the save is byte for byte
// one whole file: the old one, the new one, or the other program's (as it is, or as the command
// made it), never a mix; a killed run leaves at most one file beside it. A save with a second
// name, which the command writes in place, with the records of each weapon and its ammunition too
// far apart for one write, is killed at random moments too: once it is loaded again, it is the
// old file where the kill left the journal, and the old or the new one where it left none. The
// saves lie in memory
// where the system has a file system there, so that the many runs do not wait for a disk; the
// kills land in the same system calls as on a disk.
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/skipped_cases.h"

#include "core/rollback_journal.h"
#include "core/save_file.h"

#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorbel {
namespace {

using Clock = std::chrono::steady_clock;
using testing::TempSave;

// How many runs of each command; the test command sets fewer for the slower sanitizer build.
int runsFrom(const char* variable, int fallback) {
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : fallback;
}

// A save in a folder of its own, in memory where the system has a file system there.
class SaveInMemory {
public:
    explicit SaveInMemory(const QByteArray& contents)
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists()
                    ? QStringLiteral("/dev/shm/vorbel-")
                    : QDir::tempPath() + QStringLiteral("/vorbel-")) {
        TempSave::write(path(), contents);
    }

    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("save.dat")); }
    [[nodiscard]] QString beside() const {
        return m_dir.filePath(QStringLiteral("../")) + QFileInfo(m_dir.path()).fileName() +
               QStringLiteral(".other");
    }
    [[nodiscard]] QByteArray contents() const { return TempSave::read(path()); }

private:
    QTemporaryDir m_dir;
};

// The save in memory with a second name beside its folder, so that a command writes it in place.
class SaveWithASecondName {
public:
    explicit SaveWithASecondName(const QByteArray& contents)
        : m_save(contents) {
        if (::link(QFile::encodeName(path()).constData(),
                   QFile::encodeName(m_save.beside()).constData()) != 0)
            throw std::runtime_error("no second name");
    }
    ~SaveWithASecondName() { QFile::remove(m_save.beside()); }

    SaveWithASecondName(const SaveWithASecondName&) = delete;
    SaveWithASecondName& operator=(const SaveWithASecondName&) = delete;

    [[nodiscard]] QString path() const { return m_save.path(); }
    [[nodiscard]] QByteArray contents() const { return m_save.contents(); }
    [[nodiscard]] bool journalLeft() const {
        return testing::namesBeside(path()) == QStringList{journalNameFor("save.dat")};
    }

private:
    SaveInMemory m_save;
};

const QByteArray Old = testing::everyRecordSave().data();
const QByteArray Other = testing::everyRecordSave({}, 20).data();

// A child process that runs the command on the save, started with fork so that it begins at
// once; it tells the parent through a pipe the moment it begins.
class Child {
public:
    Child(const testing::WritingCommand& command, const QString& path) {
        int ends[2];
        if (pipe(ends) != 0)
            throw std::runtime_error("no pipe");
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            const char begins = 'b';
            if (::write(ends[1], &begins, 1) != 1)
                _exit(2);
            command.run(path);
            _exit(0);
        }
        ::close(ends[1]);
        char begun = 0;
        const bool began = ::read(ends[0], &begun, 1) == 1;
        ::close(ends[0]);
        if (!began)
            throw std::runtime_error("the child did not begin");
        m_begun = Clock::now();
    }

    [[nodiscard]] Clock::time_point begun() const { return m_begun; }
    void kill() const { ::kill(m_pid, SIGKILL); }
    // Whether it ran to its end.
    bool wait() const {
        int status = 0;
        waitpid(m_pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    Clock::time_point m_begun;
};

// Where `file` differs from each of `wholes`: a few positions of each, 1-based.
std::string describeDifferences(const QByteArray& file, std::initializer_list<QByteArray> wholes) {
    std::ostringstream text;
    for (const auto& whole : wholes) {
        const auto positions = testing::changedPositions(whole, file);
        text << "[";
        for (qsizetype i = 0; i < std::min<qsizetype>(positions.size(), 6); ++i)
            text << positions[i] << ' ';
        text << '(' << positions.size() << ")] ";
    }
    return text.str();
}

void waitUntil(Clock::time_point moment) {
    while (Clock::now() < moment)
        std::this_thread::yield();
}

// What the command makes of `contents`, and how long it takes.
struct Whole {
    QByteArray after;
    Clock::duration took;
};

Whole runWhole(const testing::WritingCommand& command, const QByteArray& contents) {
    const SaveInMemory save(contents);
    const Child child(command, save.path());
    if (!child.wait())
        throw std::runtime_error("the command did not complete");
    return {save.contents(), Clock::now() - child.begun()};
}

class RandomMoments : public ::testing::TestWithParam<std::size_t> {
protected:
    const testing::WritingCommand& command() const {
        return testing::writingCommands()[GetParam()];
    }
};

TEST_P(RandomMoments, AKillLeavesTheOldFileOrTheNew) {
    const auto whole = runWhole(command(), Old);
    ASSERT_NE(whole.after, Old);
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    // Somewhat beyond the run's length, so that some kills come after its end.
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole.took * 5 / 4).count());
    const int runs = runsFrom("VORBEL_RANDOM_KILLS", 1000);
    int mixes = 0;
    int killed = 0;
    for (int run = 0; run < runs; ++run) {
        const TempSave save(Old);
        const Child child(command(), save.path());
        waitUntil(child.begun() + std::chrono::microseconds(delay(random)));
        child.kill();
        killed += !child.wait();
        const auto after = save.contents();
        mixes += after != Old && after != whole.after;
        const auto names = testing::namesBeside(save.path());
        EXPECT_LE(names.size(), 1) << names.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(mixes, 0) << "of " << runs << " runs";
    std::printf("%s: %d of %d runs killed before their end, %d left a mix\n", command().what,
                killed, runs, mixes);
}

TEST_P(RandomMoments, AKillInPlaceLeavesTheOldFileOrTheNewOnceLoaded) {
    const auto before = testing::recordsFarApartSave();
    Whole whole;
    {
        const SaveWithASecondName save(before);
        const Child child(command(), save.path());
        ASSERT_TRUE(child.wait());
        whole = {save.contents(), Clock::now() - child.begun()};
    }
    ASSERT_NE(whole.after, before);
    std::mt19937 random(static_cast<unsigned>(GetParam()) + 200);
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole.took * 5 / 4).count());
    const int runs = runsFrom("VORBEL_RANDOM_IN_PLACE_KILLS", 1500);
    int mixes = 0;
    int killed = 0;
    int journals = 0;
    for (int run = 0; run < runs; ++run) {
        const SaveWithASecondName save(before);
        const Child child(command(), save.path());
        waitUntil(child.begun() + std::chrono::microseconds(delay(random)));
        child.kill();
        killed += !child.wait();
        const bool journalLeft = save.journalLeft();
        journals += journalLeft;
        ASSERT_TRUE(SaveFile::open(save.path()).ok());
        const auto after = save.contents();
        mixes += journalLeft ? after != before : after != before && after != whole.after;
        EXPECT_EQ(testing::namesBeside(save.path()), QStringList());
    }
    EXPECT_EQ(mixes, 0) << "of " << runs << " runs";
    std::printf("%s: %d of %d runs in place killed before their end, %d left the journal, %d a "
                "mix once loaded\n",
                command().what, killed, runs, journals, mixes);
}

TEST_P(RandomMoments, AnotherProgramsSaveIsNeverMixedWithTheCommands) {
    const auto whole = runWhole(command(), Old);
    const auto wholeOther = runWhole(command(), Other);
    const std::set<QByteArray> wholeFiles{Old, whole.after, Other, wholeOther.after};
    std::mt19937 random(static_cast<unsigned>(GetParam()) + 100);
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole.took).count());
    const int runs = runsFrom("VORBEL_RANDOM_WRITERS", 500);
    int mixes = 0;
    for (int run = 0; run < runs; ++run) {
        const SaveInMemory save(Old);
        const auto theirs = save.beside();
        TempSave::write(theirs, Other);
        const Child child(command(), save.path());
        waitUntil(child.begun() + std::chrono::microseconds(delay(random)));
        // In place, with one write of the whole file, or by a rename over it, in turn.
        if (run % 2 == 0) {
            QFile file(save.path());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write(Other), Other.size());
        } else {
            ASSERT_EQ(std::rename(QFile::encodeName(theirs).constData(),
                                  QFile::encodeName(save.path()).constData()),
                      0);
        }
        ASSERT_TRUE(child.wait());
        QFile::remove(theirs);
        const auto after = save.contents();
        if (wholeFiles.count(after) != 0)
            continue;
        ++mixes;
        ADD_FAILURE() << (run % 2 == 0 ? "written over in place" : "renamed over")
                      << "; the positions that differ from the old file, the new one, the other "
                         "program's and the command's of that: "
                      << describeDifferences(after, {Old, whole.after, Other, wholeOther.after});
    }
    EXPECT_EQ(mixes, 0) << "of " << runs << " runs";
    std::printf("%s: %d runs beside another program, %d left a mix\n", command().what, runs, mixes);
}

INSTANTIATE_TEST_SUITE_P(Commands, RandomMoments,
                         ::testing::Range(std::size_t{0}, testing::writingCommands().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(testing::writingCommands()[row.param].what);
                         });

} // namespace
} // namespace vorbel
