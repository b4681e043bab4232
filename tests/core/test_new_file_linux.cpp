// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux the new file that takes the save's place is the save in all but its bytes: its owner
// and group, its mode, its extended attributes and the access control list among them. Where a
// rename would change what the file is, or the folder takes no new file, the save is written in
// place instead: the same file, its other names and its link kept.
#include "core/read_bytes.h"
#include "core/save_file.h"

#include "support/faults/file_faults.h"
#include "support/faults/system_faults.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

const QByteArray Old = SaveBytes(4000, '\x11');
const QByteArray Marker("\xDE\xAD\xBE\xEF", 4);
const QByteArray New = SaveBytes(4000, '\x11').bytes(2000, Marker);

Status writeMarker(const QString& path) {
    auto file = SaveFile::open(path, SaveFile::Intent::Change);
    if (!file)
        return file.error();
    const PlacedRun run{FilePosition(2000), byteRunOf(Marker)};
    return file.value().write({&run, 1});
}

struct stat statusOf(const QString& path) {
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        throw std::runtime_error("no file at " + path.toStdString());
    return status;
}

// What the folder holds that no listing shows: a new file left behind.
QStringList hiddenIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::System |
                                                              QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray attribute(const QString& path, const char* name) {
    QByteArray value(256, '\0');
    const auto length =
        getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return length < 0 ? QByteArray() : value.left(length);
}

// An access control list that also lets the user 4242 read the file, in the form Linux keeps it
// in: a version, then one entry for each tag, in the order of the tags.
QByteArray readableByAnotherUser() {
    QByteArray list;
    const auto add = [&list](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list.append(static_cast<char>(value >> (8 * i)));
    };
    add(2, 4);
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF},
                   {0x02, 4, 4242},
                   {0x04, 4, 0xFFFFFFFF},
                   {0x10, 4, 0xFFFFFFFF},
                   {0x20, 0, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        add(entry.tag, 2);
        add(entry.permissions, 2);
        add(entry.id, 4);
    }
    return list;
}

TEST(NewFileOnLinux, HasTheSavesOwnerModeAndAttributes) {
    const TempSave save(Old);
    const auto encoded = QFile::encodeName(save.path());
    ASSERT_EQ(chmod(encoded.constData(), 0640), 0);
    const QByteArray note("kept");
    if (setxattr(encoded.constData(), "user.vorbel", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "the file system here keeps no extended attributes";
    const auto list = readableByAnotherUser();
    const bool listed =
        setxattr(encoded.constData(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
    const bool given = testing::giveToAnotherUser(save.path());
    const auto before = statusOf(save.path());

    ASSERT_TRUE(writeMarker(save.path()).ok());
    const auto after = statusOf(save.path());
    EXPECT_NE(after.st_ino, before.st_ino) << "the save was written in place";
    EXPECT_EQ(save.contents(), New);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(attribute(save.path(), "user.vorbel"), note);
    if (listed) {
        EXPECT_EQ(attribute(save.path(), "system.posix_acl_access"), list);
    }
    if (!given || !listed)
        GTEST_SKIP() << "the owner and the access list were not tried: "
                     << (given ? "the file system keeps no access lists" : "not running as root");
}

// The file flags of the file at `path` (those chattr sets), or nothing where they cannot be read.
std::optional<unsigned long> flagsOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool read = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? std::optional(static_cast<unsigned long>(flags)) : std::nullopt;
}

bool setFlags(const QString& path, unsigned long flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int value = static_cast<int>(flags);
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &value) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
}

struct KeptFlag {
    const char* what;
    unsigned long flag;
};

class NewFileFlags : public ::testing::TestWithParam<KeptFlag> {};

// A flag the file system keeps for the save (chattr +A, +d, +S, +u) is the new save's too.
TEST_P(NewFileFlags, AreTheSaves) {
    const TempSave save(Old);
    const auto before = flagsOf(save.path());
    if (!before || !setFlags(save.path(), *before | GetParam().flag))
        GTEST_SKIP() << "the file system here keeps no such flag";
    const auto status = statusOf(save.path());
    ASSERT_TRUE(writeMarker(save.path()).ok());
    EXPECT_NE(statusOf(save.path()).st_ino, status.st_ino) << "the save was written in place";
    EXPECT_EQ(save.contents(), New);
    const auto after = flagsOf(save.path());
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after & GetParam().flag, GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Chattr, NewFileFlags,
                         ::testing::Values(KeptFlag{"NoAccessTimes", FS_NOATIME_FL},
                                           KeptFlag{"NoDump", FS_NODUMP_FL},
                                           KeptFlag{"SynchronousWrites", FS_SYNC_FL},
                                           KeptFlag{"Undeletable", FS_UNRM_FL}),
                         testing::caseNameOf<KeptFlag>);

// A folder's default access list grants nothing to the new save of a save that has no list of its
// own: the list the new file inherits is taken away.
TEST(NewFileOnLinux, TakesNoAccessListFromItsFolder) {
    const TempSave save(Old);
    const auto encoded = QFile::encodeName(save.path());
    const auto folder = QFile::encodeName(QFileInfo(save.path()).path());
    ASSERT_EQ(chmod(encoded.constData(), 0640), 0);
    const auto list = readableByAnotherUser();
    if (setxattr(folder.constData(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the file system here keeps no access lists";
    ASSERT_TRUE(writeMarker(save.path()).ok());
    EXPECT_EQ(attribute(save.path(), "system.posix_acl_access"), QByteArray());
    EXPECT_EQ(statusOf(save.path()).st_mode & 07777, 0640u);
    EXPECT_EQ(save.contents(), New);
}

// Where the save lies, such that a rename would change what it is or no new file can be made.
struct InPlaceReason {
    const char* what;
    // Sets the scene up around the save at `path`, which it may lay down elsewhere; what it holds
    // must live to the end, and the file the path leads to is at `target`. Nothing, with the
    // reason, where it cannot be made here.
    std::shared_ptr<void> (*arrange)(QString& path, QString& target, QString& why);
};

struct Folder {
    QTemporaryDir dir;
};

const InPlaceReason InPlaceReasons[] = {
    {"ASecondName",
     [](QString& path, QString& target, QString& why) -> std::shared_ptr<void> {
         auto beside = std::make_shared<Folder>();
         target = beside->dir.filePath(QStringLiteral("link.dat"));
         return testing::makeHardLink(path, target, why) ? beside : nullptr;
     }},
    {"ASymbolicLink",
     [](QString& path, QString& target, QString&) -> std::shared_ptr<void> {
         auto beside = std::make_shared<Folder>();
         target = beside->dir.filePath(QStringLiteral("real.dat"));
         if (!QFile::rename(path, target) || !QFile::link(target, path))
             throw std::runtime_error("cannot make the link");
         return beside;
     }},
    {"AnOwnerTheNewFileCannotBeGiven",
     [](QString& path, QString& target, QString& why) -> std::shared_ptr<void> {
         target = path;
         if (!testing::giveToAnotherUser(path)) {
             why = QStringLiteral("not running as root, so there is no file of another owner");
             return nullptr;
         }
         return testing::WithoutChownRight::make(why);
     }},
    {"AFolderThatTakesNoNewFile",
     [](QString& path, QString& target, QString& why) -> std::shared_ptr<void> {
         target = path;
         return testing::ReadOnlyFile::make(QFileInfo(path).path(), why);
     }},
    {"ADiskWithNoRoomForIt",
     [](QString& path, QString& target, QString& why) -> std::shared_ptr<void> {
         std::shared_ptr<testing::TinyDisk> disk = testing::TinyDisk::mount(why);
         if (!disk)
             return nullptr;
         path = target = disk->filePath(QStringLiteral("save.dat"));
         TempSave::write(target, Old);
         disk->fill();
         return disk;
     }},
};

class WriteInPlace : public ::testing::TestWithParam<InPlaceReason> {};

TEST_P(WriteInPlace, KeepsTheSameFile) {
    const TempSave save(Old);
    QString path = save.path();
    QString target;
    QString why;
    const auto scene = GetParam().arrange(path, target, why);
    if (!scene)
        GTEST_SKIP() << why.toStdString();
    const auto before = statusOf(path);
    const auto targetBefore = statusOf(target);

    const auto written = writeMarker(path);
    ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
    EXPECT_EQ(statusOf(path).st_ino, before.st_ino);
    EXPECT_EQ(statusOf(path).st_mode, before.st_mode) << "a link is no longer a link";
    EXPECT_EQ(statusOf(target).st_ino, targetBefore.st_ino);
    EXPECT_EQ(TempSave::read(target), New);
    EXPECT_EQ(hiddenIn(QFileInfo(path).path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Reasons, WriteInPlace, ::testing::ValuesIn(InPlaceReasons),
                         testing::caseNameOf<InPlaceReason>);

TEST(NewFileOnLinux, IsCopiedThroughABufferWhereTheKernelCannotCopy) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const TempSave save(SaveBytes(600'000, '\x33'));
    const auto before = statusOf(save.path());
    {
        const testing::NoKernelCopy noCopy(save.path());
        ASSERT_TRUE(writeMarker(save.path()).ok());
    }
    EXPECT_NE(statusOf(save.path()).st_ino, before.st_ino);
    EXPECT_EQ(save.contents(), SaveBytes(600'000, '\x33').bytes(2000, Marker).data());
}

// The rename is made, but its flush fails: the save is the new file, and the command says that
// it could not make sure this outlasts a power cut, rather than that it succeeded.
TEST(NewFileOnLinux, AFolderFlushThatFailsIsNoSuccess) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const TempSave save(Old);
    std::optional<testing::FailingFlushes> second;
    testing::beforeNextFlush([&] { testing::beforeNextFlush([&] { second.emplace(1); }); });
    const auto written = writeMarker(save.path());
    testing::forgetPendingFaults();
    second.reset();

    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().operation, FileError::Operation::Confirm);
    EXPECT_EQ(written.error().message(),
              QStringLiteral("The save file was changed, but the system could not make sure that "
                             "the change is on the storage device\r") +
                  save.path() + QLatin1Char('\r') + testing::ioErrorReason());
    EXPECT_EQ(save.contents(), New);
}

} // namespace
} // namespace vorbel
