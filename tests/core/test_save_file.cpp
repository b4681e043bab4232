#include "core/save_file.h"

#include "support/file_faults.h"
#include "support/save_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>

namespace vorbel {
namespace {

using testing::changedPositions;
using testing::SaveBytes;
using testing::TempSave;

const std::array<Byte, 4> Marker{0xDE, 0xAD, 0xBE, 0xEF};

struct WriteCase {
    const char* what;
    std::int64_t fileSize;
    std::int64_t position;
    QList<std::int64_t> changed;
    std::int64_t sizeAfter;
};

class SaveFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SaveFileWrite, ChangesExactlyTheRunsBytes) {
    const auto& c = GetParam();
    const TempSave save(SaveBytes(c.fileSize));
    const auto before = save.contents();
    {
        auto file = SaveFile::open(save.path());
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file.value().write(FilePosition(c.position), Marker).ok());
    }
    const auto after = save.contents();
    EXPECT_EQ(changedPositions(before, after), c.changed);
    EXPECT_EQ(after.size(), c.sizeAfter);
    EXPECT_EQ(after.mid(c.position - 1, 4), QByteArray("\xDE\xAD\xBE\xEF"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SaveFileWrite,
    ::testing::Values(WriteCase{"inside", 100, 10, {10, 11, 12, 13}, 100},
                      WriteCase{"at the start", 100, 1, {1, 2, 3, 4}, 100},
                      WriteCase{"ending on the last byte", 100, 97, {97, 98, 99, 100}, 100},
                      WriteCase{"reaching past the end", 100, 99, {99, 100, 101, 102}, 102},
                      WriteCase{"right behind the end", 100, 101, {101, 102, 103, 104}, 104}));

TEST(SaveFile, ReadsStopAtTheEnd) {
    const TempSave save(SaveBytes(10).bytes(8, {7, 8, 9}));
    const auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().length().value(), 10);
    EXPECT_EQ(file.value().read(FilePosition(8), 23).value(), QByteArray("\x07\x08\x09"));
    EXPECT_EQ(file.value().read(FilePosition(11), 5).value(), QByteArray());
}

TEST(SaveFile, OpenRefusesWhatIsNoRegularFileAndCreatesNothing) {
    const TempSave missing;
    const TempSave directory;
    const TempSave fifo;
    QFile::remove(missing.path());
    testing::replaceWithDirectory(directory.path());
    testing::replaceWithFifo(fifo.path());
    const struct {
        const TempSave& save;
        QString reason;
    } cases[] = {
        {missing, QString()},
        {directory, QStringLiteral("It is a directory, not a file.")},
        {fifo, QStringLiteral("It is not a regular file.")},
    };
    for (const auto& c : cases) {
        const auto file = SaveFile::open(c.save.path());
        ASSERT_FALSE(file.ok()) << c.save.path().toStdString();
        EXPECT_EQ(file.error().operation, FileError::Operation::Open);
        EXPECT_EQ(file.error().path, c.save.path());
        if (c.reason.isEmpty())
            EXPECT_FALSE(file.error().reason.isEmpty());
        else
            EXPECT_EQ(file.error().reason, c.reason);
    }
    EXPECT_FALSE(QFileInfo::exists(missing.path()));
}

TEST(SaveFile, AReadOnlyFileCannotBeOpenedAndStaysAsItWas) {
    const TempSave save(SaveBytes(100));
    QString why;
    const auto readOnly = testing::ReadOnlyFile::make(save.path(), why);
    if (!readOnly)
        GTEST_SKIP() << why.toStdString();
    const auto file = SaveFile::open(save.path());
    ASSERT_FALSE(file.ok());
    EXPECT_FALSE(file.error().reason.isEmpty());
    EXPECT_EQ(save.contents(), SaveBytes(100).data());
}

TEST(SaveFile, AWriteThatFindsTheDiskFullFailsAndLeavesTheFileAsItWas) {
    QString why;
    const auto disk = testing::TinyDisk::mount(why);
    if (!disk)
        GTEST_SKIP() << why.toStdString();
    const auto path = disk->filePath(QStringLiteral("save.dat"));
    const QByteArray original(4096, '\x11');
    {
        QFile seed(path);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        ASSERT_EQ(seed.write(original), original.size());
    }
    disk->fill();
    {
        auto file = SaveFile::open(path);
        ASSERT_TRUE(file.ok());
        std::array<Byte, 100> image{};
        image.fill(0xAB);
        const auto written = file.value().write(FilePosition(4050), image);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().operation, FileError::Operation::Write);
        EXPECT_FALSE(written.error().reason.isEmpty());
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), original);
}

// Positions past 2 GiB are reached without overflow, in a sparse file that takes no room.
TEST(SaveFile, HandlesFilesLargerThanTwoGibibytes) {
    const TempSave save;
    constexpr std::int64_t Size = std::int64_t{3} << 30;
    {
        QFile sparse(save.path());
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sparse.resize(Size));
    }
    auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().length().value(), Size);
    const FilePosition nearEnd(Size - 1);
    ASSERT_TRUE(file.value().write(nearEnd, Marker).ok());
    EXPECT_EQ(file.value().length().value(), Size + 2);
    EXPECT_EQ(file.value().read(nearEnd, 8).value(), QByteArray("\xDE\xAD\xBE\xEF"));
}

} // namespace
} // namespace vorbel
