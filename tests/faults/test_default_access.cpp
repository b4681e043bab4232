// SPDX-License-Identifier: GPL-3.0-or-later
// A folder whose default access list lets another user, Xavier, read and write everything made in
// it: a save of mode 0640 with no list of its own keeps none and keeps its mode after each writing
// command, a save with a list of its own keeps exactly that list, and Xavier, watching the folder
// for every new name and opening each as fast as he can, never opens a file a command made.
#include "support/faults/access_lists.h"
#include "support/faults/other_users.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include "command_results.h"
#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

namespace vorbel {
namespace {

using testing::AccessEntry;
using testing::TempSave;

const QByteArray Old = testing::everyRecordSave().data();

// The saves a command finds in such a folder: of mode 0640 and no list, or with a list that lets
// a user other than Xavier read it.
struct SaveKind {
    const char* what;
    QByteArray list;
};

const SaveKind SaveKinds[] = {
    {"NoListOfItsOwn", {}},
    {"AListOfItsOwn", testing::accessList({{AccessEntry::Owner, 6},
                                           {AccessEntry::User, 4, 4242},
                                           {AccessEntry::OwningGroup, 4},
                                           {AccessEntry::Mask, 4},
                                           {AccessEntry::Others, 0}})},
};

void PrintTo(const SaveKind& kind, std::ostream* out) {
    *out << kind.what;
}

mode_t modeOf(const QString& path) {
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw std::runtime_error("no file at " + path.toStdString());
    return status.st_mode & 07777;
}

// A save of `kind` in a folder that everyone may search and whose default list lets Xavier do
// anything with what is made in it.
class SaveInSharedFolder {
public:
    explicit SaveInSharedFolder(const SaveKind& kind)
        : m_save(Old) {
        const auto save = QFile::encodeName(path());
        if (::chmod(QFile::encodeName(m_save.dir()).constData(), 0755) != 0 ||
            ::chmod(save.constData(), 0640) != 0 ||
            (!kind.list.isEmpty() && !testing::setAccessList(path(), kind.list)))
            throw std::runtime_error("cannot set the save up");
        m_listed =
            testing::setAccessList(m_save.dir(), testing::readableAndWritableBy(testing::Xavier),
                                   testing::DefaultAccessList);
    }

    [[nodiscard]] bool listed() const { return m_listed; }
    [[nodiscard]] const QString& path() const { return m_save.path(); }
    [[nodiscard]] QString dir() const { return m_save.dir(); }
    void rewrite() const { m_save.write(Old); }

private:
    TempSave m_save;
    bool m_listed = false;
};

// Whether Xavier can open the file at `path` to read it.
bool xavierCanRead(const QString& path) {
    const auto encoded = QFile::encodeName(path);
    return testing::runAs(testing::Xavier, [&] {
               const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK);
               return fd >= 0 ? 0 : 1;
           }) == 0;
}

class EveryCommand : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryCommand, KeepsTheSavesOwnListAndMode) {
    const auto& command = testing::writingCommands()[GetParam()];
    for (const auto& kind : SaveKinds) {
        SCOPED_TRACE(kind.what);
        const SaveInSharedFolder save(kind);
        if (!save.listed())
            GTEST_SKIP() << "the file system here keeps no default access lists";
        const auto mode = modeOf(save.path());
        const auto box = command.run(save.path());
        EXPECT_TRUE(testing::toldSuccess(box)) << box.toStdString();
        EXPECT_NE(TempSave::read(save.path()), Old);
        EXPECT_EQ(testing::accessListAt(save.path()).toHex().toStdString(),
                  kind.list.toHex().toStdString());
        EXPECT_EQ(modeOf(save.path()), mode);
        if (testing::canBeOtherUsers()) {
            EXPECT_FALSE(xavierCanRead(save.path()));
        }
    }
    if (!testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so whether another user can read the save was not "
                        "tried";
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         ::testing::Range(std::size_t{0}, testing::writingCommands().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(testing::writingCommands()[row.param].what);
                         });

// Xavier's watch: every name made or moved into the folder opened to read at once, the file
// counted as it comes, again where the open worked and again where a byte came.
void openEveryNewName(const QByteArray& folder, const testing::SharedCount& names,
                      const testing::SharedCount& opened, const testing::SharedCount& read,
                      const std::function<void()>& ready) {
    const int notices = inotify_init1(IN_CLOEXEC);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (notices < 0 || dir < 0 ||
        inotify_add_watch(notices, folder.constData(), IN_CREATE | IN_MOVED_TO) < 0)
        _exit(3);
    ready();
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(notices, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* const notice = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            if (notice->len == 0)
                continue;
            names.add();
            const int fd = openat(dir, notice->name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
            if (fd < 0)
                continue;
            opened.add();
            char byte = 0;
            if (::read(fd, &byte, 1) == 1)
                read.add();
            ::close(fd);
        }
}

class WatchedFolder : public ::testing::TestWithParam<SaveKind> {};

TEST_P(WatchedFolder, AnotherUserNeverOpensANewFile) {
    if (!testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so there is no other user to watch";
    const SaveInSharedFolder save(GetParam());
    if (!save.listed())
        GTEST_SKIP() << "the file system here keeps no default access lists";
    const testing::SharedCount names;
    const testing::SharedCount opened;
    const testing::SharedCount read;
    const auto folder = QFile::encodeName(save.dir());
    const testing::OtherUserProcess xavier(testing::Xavier,
                                           [&](const std::function<void()>& ready) {
                                               openEveryNewName(folder, names, opened, read, ready);
                                           });

    const auto commands = testing::writingCommands();
    constexpr int Runs = 1000;
    int failed = 0;
    for (int run = 0; run < Runs; ++run) {
        save.rewrite();
        failed += !testing::toldSuccess(
            commands[static_cast<std::size_t>(run) % commands.size()].run(save.path()));
    }
    xavier.pause();
    std::printf("%d commands, %d failed; %d new names, Xavier opened %d of them and read from %d\n",
                Runs, failed, names.value(), opened.value(), read.value());
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(opened.value(), 0);
    if (names.value() == 0)
        GTEST_SKIP() << "no new name came to the folder for Xavier to open";
}

INSTANTIATE_TEST_SUITE_P(Saves, WatchedFolder, ::testing::ValuesIn(SaveKinds),
                         testing::caseNameOf<SaveKind>);

} // namespace
} // namespace vorbel
