// SPDX-License-Identifier: GPL-3.0-or-later
// Root runs every writing command in turn, 300 times, on <base>/alice/game/save.dat, while Alice,
// who owns <base>/alice, swaps the folder `game` with a symbolic link to Bob's folder in a loop,
// each swap one atomic exchange of the two names. Whichever folder the path led to when the
// command opened the save, every step after the open goes to that one: after each run Alice's save
// and Bob's each hold their own old bytes or their own bytes with the change, never the other's; a
// success was told only where exactly one of them took the change, and neither folder holds
// anything but its save.
#include "support/faults/other_users.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"

#include "command_results.h"
#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vorbel {
namespace {

using testing::TempSave;

const QByteArray AlicesOld = testing::everyRecordSave().data();
const QByteArray BobsOld = testing::everyRecordSave({}, 20).data();

void must(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A folder or a file of `owner`, readable by everyone.
void makeFolder(const QString& path, uid_t owner) {
    must(QDir().mkdir(path), "cannot make a folder");
    must(::chown(encoded(path).constData(), owner, owner) == 0, "cannot give a folder away");
    must(::chmod(encoded(path).constData(), 0755) == 0, "cannot open a folder to all");
}

void writeSave(const QString& path, const QByteArray& contents, uid_t owner) {
    TempSave::write(path, contents);
    must(::chown(encoded(path).constData(), owner, owner) == 0, "cannot give a save away");
    must(::chmod(encoded(path).constData(), 0644) == 0, "cannot set a save's mode");
}

// <base>/alice/game with Alice's save, <base>/bob/game with Bob's, and the link
// <base>/alice/decoy to Bob's folder, all of their owners.
class TwoUsersFolders {
public:
    TwoUsersFolders() {
        must(m_base.isValid() && ::chmod(encoded(m_base.path()).constData(), 0755) == 0,
             "no base folder");
        makeFolder(m_base.filePath(QStringLiteral("alice")), testing::Alice);
        makeFolder(aliceFolder(), testing::Alice);
        makeFolder(m_base.filePath(QStringLiteral("bob")), testing::Bob);
        makeFolder(bobFolder(), testing::Bob);
        const auto decoy = encoded(m_base.filePath(QStringLiteral("alice/decoy")));
        must(::symlink(encoded(bobFolder()).constData(), decoy.constData()) == 0 &&
                 ::lchown(decoy.constData(), testing::Alice, testing::Alice) == 0,
             "cannot make the link");
        m_parent = ::open(encoded(m_base.filePath(QStringLiteral("alice"))).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        must(m_parent >= 0, "cannot open Alice's folder");
    }
    ~TwoUsersFolders() { ::close(m_parent); }

    TwoUsersFolders(const TwoUsersFolders&) = delete;
    TwoUsersFolders& operator=(const TwoUsersFolders&) = delete;

    [[nodiscard]] QString aliceFolder() const {
        return m_base.filePath(QStringLiteral("alice/game"));
    }
    [[nodiscard]] QString bobFolder() const { return m_base.filePath(QStringLiteral("bob/game")); }
    [[nodiscard]] QString aliceSave() const { return aliceFolder() + QStringLiteral("/save.dat"); }
    [[nodiscard]] QString bobSave() const { return bobFolder() + QStringLiteral("/save.dat"); }
    [[nodiscard]] int aliceParent() const { return m_parent; }

    // Alice's folder back at its name, where the last swap left the link there.
    void putBack() const {
        struct stat status = {};
        must(fstatat(m_parent, "game", &status, AT_SYMLINK_NOFOLLOW) == 0, "no game folder");
        if (S_ISLNK(status.st_mode))
            must(swapNames(m_parent) == 0, "cannot swap the folder back");
    }

    static int swapNames(int parent) {
        return renameat2(parent, "game", parent, "decoy", RENAME_EXCHANGE);
    }

private:
    QTemporaryDir m_base;
    int m_parent = -1;
};

TEST(FolderSwap, NoStepOfACommandGoesToAnotherUsersFolder) {
    if (!testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so there are no other users to be";
    const auto commands = testing::writingCommands();
    std::vector<QByteArray> alicesNew;
    std::vector<QByteArray> bobsNew;
    for (const auto& command : commands) {
        alicesNew.push_back(testing::madeOf(command, AlicesOld));
        bobsNew.push_back(testing::madeOf(command, BobsOld));
    }
    const TwoUsersFolders folders;
    writeSave(folders.aliceSave(), AlicesOld, testing::Alice);
    writeSave(folders.bobSave(), BobsOld, testing::Bob);
    const testing::SharedCount swaps;
    const testing::OtherUserProcess alice(testing::Alice, [&](const std::function<void()>& ready) {
        ready();
        for (;;)
            if (TwoUsersFolders::swapNames(folders.aliceParent()) == 0)
                swaps.add();
    });
    alice.pause();

    constexpr int Runs = 300;
    int foreignBytes = 0;
    int falseSuccesses = 0;
    int bothChanged = 0;
    int leftBehind = 0;
    int swapsDuringCommands = 0;
    int reported = 0;
    for (int run = 0; run < Runs; ++run) {
        const auto index = static_cast<std::size_t>(run) % commands.size();
        const auto& command = commands[index];
        folders.putBack();
        writeSave(folders.aliceSave(), AlicesOld, testing::Alice);
        writeSave(folders.bobSave(), BobsOld, testing::Bob);
        const int swapsBefore = swaps.value();
        alice.resume();
        const auto box = command.run(folders.aliceSave());
        alice.pause();
        swapsDuringCommands += swaps.value() > swapsBefore;
        folders.putBack();

        const auto alices = TempSave::read(folders.aliceSave());
        const auto bobs = TempSave::read(folders.bobSave());
        const bool aliceChanged = alices == alicesNew[index];
        const bool bobChanged = bobs == bobsNew[index];
        const bool foreign =
            (!aliceChanged && alices != AlicesOld) || (!bobChanged && bobs != BobsOld);
        const int changed = int{aliceChanged} + int{bobChanged};
        const auto left =
            testing::namesBeside(folders.aliceSave()) + testing::namesBeside(folders.bobSave());
        foreignBytes += foreign;
        bothChanged += changed == 2;
        falseSuccesses += testing::toldSuccess(box) && changed != 1;
        leftBehind += !left.isEmpty();
        const bool wrong = foreign || changed == 2 || (testing::toldSuccess(box) && changed != 1) ||
                           !left.isEmpty();
        if (wrong && ++reported <= 10)
            ADD_FAILURE() << "run " << run << ", " << command.what << ": told \""
                          << box.toStdString() << "\"; Alice's save "
                          << (aliceChanged          ? "changed"
                              : alices == AlicesOld ? "old"
                                                    : "foreign")
                          << ", Bob's "
                          << (bobChanged        ? "changed"
                              : bobs == BobsOld ? "old"
                                                : "foreign")
                          << "; left: " << left.join(QLatin1Char(' ')).toStdString();
    }
    std::printf("%d runs, %d with swaps during the command; %d left another folder's bytes in a "
                "save, %d changed both, %d told a success that was not one alone, %d left names "
                "behind\n",
                Runs, swapsDuringCommands, foreignBytes, bothChanged, falseSuccesses, leftBehind);
    EXPECT_EQ(foreignBytes + bothChanged + falseSuccesses + leftBehind, 0);
    if (swapsDuringCommands == 0)
        GTEST_SKIP() << "the folder was never swapped while a command ran";
}

} // namespace
} // namespace vorbel
