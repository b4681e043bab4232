// SPDX-License-Identifier: GPL-3.0-or-later
// A sparse save is scanned without reading its holes: the system hands a hole back as zero pages
// that it keeps in its cache, so a scan that read one would leave its pages cached. Linux's calls
// tell what of a file is cached (mincore) and drop it (posix_fadvise).
#include "attributes/attribute_scan.h"
#include "core/record_search.h"
#include "core/save_file.h"

#include "support/fixtures/saved_search.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vorbel {
namespace {

constexpr std::int64_t MiB = std::int64_t{1} << 20;
constexpr std::int64_t Size = 256 * MiB;
constexpr std::int64_t DataSize = 64 * 1024;
// Data at the start, and the save's last 64 KiB with a record and the attribute block.
constexpr std::int64_t TailAt = Size - DataSize;
constexpr std::int64_t KeyOffset = TailAt + 100;
constexpr std::int64_t MarkerOffset = TailAt + 1000;
constexpr std::int64_t BlockOffset = TailAt + 2003;

// How many bytes of the file lie in the system's cache, or -1.
std::int64_t cachedBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    void* const mapped = ::mmap(nullptr, Size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return -1;
    const auto page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> pages(static_cast<std::size_t>((Size + page - 1) / page));
    const bool told = ::mincore(mapped, Size, pages.data()) == 0;
    ::munmap(mapped, Size);
    if (!told)
        return -1;
    return std::ranges::count_if(pages, [](unsigned char state) { return (state & 1) != 0; }) *
           page;
}

bool dropFromCache(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool dropped =
        fd >= 0 && ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

QByteArray tail() {
    QByteArray bytes(DataSize, '\x30');
    const auto put = [&bytes](std::int64_t offset, QByteArrayView run) {
        bytes.replace(static_cast<qsizetype>(offset - TailAt), run.size(), run.toByteArray());
    };
    put(KeyOffset - 3, QByteArrayView("\0\0\0\x29\xFF\xFF\xFF\xFF", 8));
    put(MarkerOffset, "FP");
    for (int k = 0; k < 7; ++k)
        put(BlockOffset - 3 + 4 * k, QByteArrayView("\0\0\0\x05", 4));
    return bytes;
}

TEST(SparseSave, IsScannedWithoutReadingItsHoles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct statfs system = {};
    ASSERT_EQ(::statfs(QFile::encodeName(dir.path()).constData(), &system), 0);
    if (system.f_type == TMPFS_MAGIC)
        GTEST_SKIP() << "a hole read on tmpfs leaves nothing in the cache to tell it by";
    const auto path = dir.filePath(QStringLiteral("save.dat"));
    {
        QFile save(path);
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        ASSERT_EQ(save.write(QByteArray(DataSize, '\x07')), DataSize);
        ASSERT_TRUE(save.resize(Size));
        ASSERT_TRUE(save.seek(TailAt));
        ASSERT_EQ(save.write(tail()), DataSize);
    }
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    if (status.st_blocks * 512 > 4 * DataSize)
        GTEST_SKIP() << "the file system here does not keep files sparse";
    // A little more than the data: the system may read ahead a page or two past a stretch.
    const auto mostCached = 2 * DataSize + 2 * MiB;

    ASSERT_TRUE(dropFromCache(path));
    std::int64_t start = 1;
    const auto record = testing::searchSaved(path, QByteArrayView("\x29", 1), start);
    ASSERT_TRUE(record.ok()) << record.error().message().toStdString();
    EXPECT_EQ(record.value(), KeyOffset + 1);
    EXPECT_LE(cachedBytes(path), mostCached) << "the search read holes";

    ASSERT_TRUE(dropFromCache(path));
    const auto file = SaveFile::open(path);
    ASSERT_TRUE(file.ok());
    const auto block = findAttributeBlock(file.value());
    ASSERT_TRUE(block.ok()) << block.error().message().toStdString();
    ASSERT_TRUE(block.value());
    EXPECT_EQ(block.value()->position, FilePosition::fromOffset(BlockOffset));
    EXPECT_LE(cachedBytes(path), mostCached) << "the attribute scan read holes";
}

} // namespace
} // namespace vorbel
