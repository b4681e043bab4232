// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that tells what it receives: a FUSE file system of one file, /disk, whose bytes are those
// of a disk image, and which appends every write it receives (offset and bytes) and every flush
// to a log before it passes them on, in the order they came. A loop device on /disk carries the
// file system under test; the loop driver turns each flush and forced-unit-access write of that
// file system into an fsync of /disk. The file is opened for direct I/O, so that no page cache
// gathers, reorders or holds back writes between the loop device and this log, and one thread
// serves the requests, so that the log holds them in one order. A close of the file is no flush of
// the disk and is not logged. A write into /mark sets a mark in
// the log: the test sets one when the command under test has ended.
// Usage: block_recorder IMAGE LOG MOUNTPOINT
#define FUSE_USE_VERSION 35

#include "block_log.h"

#include <fuse.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

using vorbel::testing::BlockEvent;
using vorbel::testing::BlockLogHead;

constexpr std::string_view DiskPath = "/disk";
constexpr std::string_view MarkPath = "/mark";

int imageFd = -1;
int logFd = -1;

// Appends one entry; false where the log could not take all of it.
bool logEntry(BlockEvent event, off_t offset, const char* bytes, size_t length) {
    BlockLogHead head{event, {}, static_cast<std::uint64_t>(offset), length};
    iovec parts[] = {{&head, sizeof head}, {const_cast<char*>(bytes), length}};
    const auto whole = static_cast<ssize_t>(sizeof head + length);
    return ::writev(logFd, parts, bytes ? 2 : 1) == (bytes ? whole : ssize_t{sizeof head});
}

int getAttributes(const char* path, struct stat* attributes, fuse_file_info*) {
    std::memset(attributes, 0, sizeof *attributes);
    if (path == std::string_view("/")) {
        attributes->st_mode = S_IFDIR | 0700;
        attributes->st_nlink = 2;
        return 0;
    }
    if (path == DiskPath) {
        struct stat image = {};
        if (::fstat(imageFd, &image) != 0)
            return -errno;
        attributes->st_mode = S_IFREG | 0600;
        attributes->st_nlink = 1;
        attributes->st_size = image.st_size;
        return 0;
    }
    if (path == MarkPath) {
        attributes->st_mode = S_IFREG | 0200;
        attributes->st_nlink = 1;
        return 0;
    }
    return -ENOENT;
}

int openFile(const char* path, fuse_file_info* file) {
    if (path != DiskPath && path != MarkPath)
        return -ENOENT;
    file->direct_io = 1;
    file->keep_cache = 0;
    return 0;
}

int readFile(const char* path, char* bytes, size_t length, off_t offset, fuse_file_info*) {
    if (path != DiskPath)
        return -EACCES;
    const auto got = ::pread(imageFd, bytes, length, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int writeFile(const char* path, const char* bytes, size_t length, off_t offset, fuse_file_info*) {
    if (path == MarkPath)
        return logEntry(BlockEvent::Mark, 0, nullptr, 0) ? static_cast<int>(length) : -EIO;
    if (!logEntry(BlockEvent::Write, offset, bytes, length))
        return -EIO;
    const auto put = ::pwrite(imageFd, bytes, length, offset);
    return put < 0 ? -errno : static_cast<int>(put);
}

// The loop device's flush. The image itself need not reach a medium: the log is what counts.
int syncFile(const char* path, int, fuse_file_info*) {
    if (path != DiskPath)
        return 0;
    return logEntry(BlockEvent::Flush, 0, nullptr, 0) ? 0 : -EIO;
}

void* start(fuse_conn_info* connection, fuse_config* config) {
    connection->want &= ~static_cast<unsigned>(FUSE_CAP_WRITEBACK_CACHE);
    config->direct_io = 1;
    config->kernel_cache = 0;
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IMAGE LOG MOUNTPOINT\n", argv[0]);
        return 2;
    }
    imageFd = ::open(argv[1], O_RDWR | O_CLOEXEC);
    logFd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (imageFd < 0 || logFd < 0) {
        std::perror("block_recorder");
        return 1;
    }
    fuse_operations operations{};
    operations.getattr = getAttributes;
    operations.open = openFile;
    operations.read = readFile;
    operations.write = writeFile;
    operations.fsync = syncFile;
    operations.init = start;
    char foreground[] = "-f";
    char oneThread[] = "-s";
    char* arguments[] = {argv[0], foreground, oneThread, argv[3], nullptr};
    return fuse_main(4, arguments, &operations, nullptr);
}
