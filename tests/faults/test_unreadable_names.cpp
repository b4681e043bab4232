// SPDX-License-Identifier: GPL-3.0-or-later
// A save in a folder whose name is not valid UTF-8, `bad\xff`, beside a folder `bad\xef\xbf\xbd`:
// the file requester and the command line give its path as a QString that holds U+FFFD in place
// of the byte the name cannot be read as, and that QString names the other folder. Every writing
// command on it says that the name cannot be read as UTF-8, the load says that it cannot load the
// file, and none of them ever opens or changes the other folder's save, nor the first.
#include "core/messages.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/loaded_fixture.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorbel {
namespace {

const QByteArray Unreadable = testing::everyRecordSave().data();
const QByteArray Other = testing::everyRecordSave({}, 20).name("Other").data();

// Loads the save as the main window does; returns the text of the last box.
QString load(const QString& path) {
    testing::RecordingView view;
    testing::ScriptedDialogs dialogs;
    LoadedSave save;
    save.Load_File_For_Edit(path, view, dialogs);
    return dialogs.boxes().empty() ? QString() : dialogs.boxes().back().text;
}

// The load of the save, and every command that writes it.
std::vector<testing::WritingCommand> loadAndCommands() {
    std::vector<testing::WritingCommand> actions{{"Load", load}};
    for (const auto& command : testing::writingCommands())
        actions.push_back(command);
    return actions;
}

void must(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

// The whole file at the path of bytes `path`, which a QString may not name.
QByteArray readBytes(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    must(fd >= 0, "cannot read a save back");
    QByteArray contents;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        contents.append(buffer, got);
    ::close(fd);
    return contents;
}

void writeBytes(const QByteArray& path, const QByteArray& contents) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    must(fd >= 0 && ::write(fd, contents.data(), static_cast<std::size_t>(contents.size())) ==
                        contents.size(),
         "cannot write a save");
    ::close(fd);
}

ino_t inodeOf(const QByteArray& path) {
    struct stat status = {};
    must(::stat(path.constData(), &status) == 0, "no save");
    return status.st_ino;
}

// How many names the folder of bytes `folder` holds.
int entriesIn(const QByteArray& folder) {
    DIR* const dir = opendir(folder.constData());
    must(dir != nullptr, "cannot list a folder");
    int count = 0;
    while (const auto* entry = readdir(dir))
        count += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    closedir(dir);
    return count;
}

// Every notice that the system has given of the file it watches since it began.
class FileWatch {
public:
    explicit FileWatch(const QByteArray& path)
        : m_notices(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        must(m_notices >= 0 && inotify_add_watch(m_notices, path.constData(),
                                                 IN_OPEN | IN_MODIFY | IN_ATTRIB) >= 0,
             "cannot watch the other save");
    }
    ~FileWatch() { ::close(m_notices); }

    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // How many came, read off.
    int count() const {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_notices, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got; ++count)
                at +=
                    static_cast<ssize_t>(sizeof(inotify_event) +
                                         reinterpret_cast<const inotify_event*>(buffer + at)->len);
        return count;
    }

private:
    int m_notices;
};

// The folders `bad\xff` and `bad\xef\xbf\xbd` in a temporary folder, each with its save, removed
// by their bytes at the end: a QTemporaryDir could not reach the first.
class TwoFolders {
public:
    TwoFolders() {
        must(::mkdir(unreadableFolder().constData(), 0755) == 0 &&
                 ::mkdir(otherFolder().constData(), 0755) == 0,
             "cannot make the folders");
        writeBytes(unreadableSave(), Unreadable);
        writeBytes(otherSave(), Other);
    }
    ~TwoFolders() {
        nftw(
            m_root.constData(),
            [](const char* path, const struct stat*, int, FTW* at) {
                return at->level == 0 ? 0 : ::remove(path);
            },
            8, FTW_DEPTH | FTW_PHYS);
    }

    TwoFolders(const TwoFolders&) = delete;
    TwoFolders& operator=(const TwoFolders&) = delete;

    [[nodiscard]] QByteArray unreadableFolder() const { return m_root + "/bad\xff"; }
    [[nodiscard]] QByteArray otherFolder() const { return m_root + "/bad\xef\xbf\xbd"; }
    [[nodiscard]] QByteArray unreadableSave() const { return unreadableFolder() + "/save.dat"; }
    [[nodiscard]] QByteArray otherSave() const { return otherFolder() + "/save.dat"; }

private:
    QTemporaryDir m_base;
    QByteArray m_root = QFile::encodeName(m_base.path());
};

class UnreadableName : public ::testing::TestWithParam<std::size_t> {};

TEST_P(UnreadableName, IsRefusedAndNoOtherFileIsOpened) {
    const auto action = loadAndCommands()[GetParam()];
    const TwoFolders folders;
    const auto unreadableSave = folders.unreadableSave();
    const auto otherSave = folders.otherSave();
    // As the requester lists the folder and the command line reads its argument.
    const auto path = QFile::decodeName(unreadableSave);
    if (QFile::encodeName(path) != otherSave)
        GTEST_SKIP() << "the system reads file names in an encoding other than UTF-8";
    const auto otherInode = inodeOf(otherSave);
    const auto unreadableInode = inodeOf(unreadableSave);
    const FileWatch watch(otherSave);

    const auto box = action.run(path);
    EXPECT_EQ(watch.count(), 0) << "the other save was opened or changed";
    // The load says what it says of every file it cannot open; a command gives the reason.
    if (GetParam() == 0) {
        EXPECT_EQ(box, messages::ErrorLoadingFile + path);
    } else {
        EXPECT_TRUE(box.contains(QStringLiteral("UTF-8"))) << box.toStdString();
    }
    EXPECT_EQ(inodeOf(otherSave), otherInode);
    EXPECT_TRUE(readBytes(otherSave) == Other) << "the other save was changed";
    EXPECT_EQ(inodeOf(unreadableSave), unreadableInode);
    EXPECT_TRUE(readBytes(unreadableSave) == Unreadable);
    EXPECT_EQ(entriesIn(folders.otherFolder()), 1);
    EXPECT_EQ(entriesIn(folders.unreadableFolder()), 1);
}

INSTANTIATE_TEST_SUITE_P(LoadAndCommands, UnreadableName,
                         ::testing::Range(std::size_t{0}, loadAndCommands().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(loadAndCommands()[row.param].what);
                         });

} // namespace
} // namespace vorbel
