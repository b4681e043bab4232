// SPDX-License-Identifier: GPL-3.0-or-later
// What the watch on a save's changes assumes of Linux, each held to it: the notices of several
// watches come on one channel, and a look for the file's data waits for a write under way.
#include "core/save_file.h"

#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

const QByteArray Old = SaveBytes(4000, '\x11');

void writeInPlace(const QString& path, const QByteArray& bytes, off_t offset) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), offset),
              bytes.size());
    ::close(fd);
}

// Two saves open to be changed at once: a look at either reads the notices of both off the one
// channel, and neither takes the other's for its own, nor loses its own.
TEST(ChangeWatch, TellsTwoWatchesOnOneChannelApart) {
    const TempSave first(Old);
    const TempSave second(Old);
    for (const bool firstLooksFirst : {true, false}) {
        auto a = SaveFile::open(first.path(), SaveFile::Intent::Change);
        auto b = SaveFile::open(second.path(), SaveFile::Intent::Change);
        ASSERT_TRUE(a.ok() && b.ok());
        writeInPlace(second.path(), QByteArray("\x22"), 10);
        if (firstLooksFirst) {
            EXPECT_TRUE(a.value().unchanged());
            EXPECT_FALSE(b.value().unchanged());
        } else {
            EXPECT_FALSE(b.value().unchanged());
            EXPECT_TRUE(a.value().unchanged());
        }
    }
}

// A write under way marks the file's times first and puts its bytes in after; a look that comes
// in between waits for its last byte, so that it never takes a file half written for one version.
TEST(ChangeWatch, WaitsForAWriteUnderWay) {
    const TempSave save(Old);
    auto file = SaveFile::open(save.path(), SaveFile::Intent::Change);
    ASSERT_TRUE(file.ok());
    struct stat before = {};
    ASSERT_EQ(stat(QFile::encodeName(save.path()).constData(), &before), 0);

    // Large enough that the write takes a while, past the end of the save so that its last byte
    // tells whether it is in.
    constexpr std::size_t Size = std::size_t{256} << 20;
    const std::vector<char> theirs(Size, '\x33');
    std::atomic<bool> done{false};
    ssize_t written = -1;
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(save.path()).constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            written = ::pwrite(fd, theirs.data(), theirs.size(), 0);
            ::close(fd);
        }
        done = true;
    });
    // The moment the write has marked the times, the look.
    struct stat now = {};
    do
        stat(QFile::encodeName(save.path()).constData(), &now);
    while (!done && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec);
    const bool wasUnderWay = !done;
    const bool unchanged = file.value().unchanged();
    // Its last byte, or none where the file is not yet that long.
    char last = 0;
    const int fd = ::open(QFile::encodeName(save.path()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::pread(fd, &last, 1, static_cast<off_t>(Size - 1)) != 1)
            last = 0;
        ::close(fd);
    }
    writer.join();
    ASSERT_EQ(written, static_cast<ssize_t>(Size));
    if (!wasUnderWay)
        GTEST_SKIP() << "the write was done before the look could come in between";
    EXPECT_FALSE(unchanged);
    EXPECT_EQ(last, '\x33') << "the look came back before the write under way had its bytes in";
}

} // namespace
} // namespace vorbel
