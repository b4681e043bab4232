// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on Linux.
#include "native_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vorbel::native {

namespace {

const QString Directory = QStringLiteral("It is a directory, not a file.");
const QString NotARegularFile = QStringLiteral("It is not a regular file.");

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_nlink)};
}

std::int64_t nanoseconds(const struct timespec& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

// Why the last call failed, in the system's words.
QString lastReason() {
    return qt_error_string(errno);
}

// Why the last call failed, and whether for want of a right or of room, which a write in place
// may not need.
Progress stopped(QString& reason) {
    const bool inPlace = errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC ||
                         errno == EDQUOT || errno == EXDEV || errno == EBUSY;
    reason = lastReason();
    return inPlace ? Progress::WriteInPlace : Progress::Failed;
}

// The system's one channel of notices for this program, made at the first open of a save and kept
// to the end of the run: closing such a channel waits some milliseconds for the system, taking a
// watch off it does not. It holds no file open.
int notices() {
    static const int channel = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return channel;
}

// Writes `bytes` at `offset`; returns how many of them were written, all unless errno says why.
std::size_t writeFrom(int fd, std::int64_t offset, ByteRun bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto put = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(written)));
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            break;
        written += static_cast<std::size_t>(put);
    }
    return written;
}

bool writeAllAt(int fd, std::int64_t offset, ByteRun bytes) {
    return writeFrom(fd, offset, bytes) == bytes.size();
}

int fdOf(const OpenFile& file) {
    return static_cast<int>(file.handle());
}

} // namespace

void OpenFile::close() {
    if (isOpen())
        ::close(static_cast<int>(std::exchange(m_handle, Invalid)));
}

std::optional<OpenedFile> openRegularFile(const QString& path, QString& reason) {
    static_cast<void>(notices());
    // O_NONBLOCK keeps a FIFO or a device from holding up the open; on a regular file it changes
    // nothing, so the handle is kept as it is.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == EISDIR ? Directory : lastReason();
        return std::nullopt;
    }
    OpenFile file(fd);
    struct stat status = {};
    if (fstat(fd, &status) != 0)
        reason = lastReason();
    else if (!S_ISREG(status.st_mode))
        reason = S_ISDIR(status.st_mode) ? Directory : NotARegularFile;
    else
        return OpenedFile{std::move(file), status.st_size};
    return std::nullopt;
}

std::optional<FileIdentity> identityOf(const OpenFile& file) {
    struct stat status = {};
    if (fstat(fdOf(file), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat status = {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<std::int64_t> lengthOf(const OpenFile& file) {
    struct stat status = {};
    if (fstat(fdOf(file), &status) != 0)
        return std::nullopt;
    return std::int64_t{status.st_size};
}

std::optional<std::int64_t> readAt(const OpenFile& file, std::int64_t offset,
                                   std::span<Byte> buffer, QString& reason) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto got = ::pread(fdOf(file), buffer.data() + filled, buffer.size() - filled,
                                 static_cast<off_t>(offset + static_cast<std::int64_t>(filled)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = lastReason();
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

std::size_t writeAt(const OpenFile& file, std::int64_t offset, ByteRun bytes, QString& reason) {
    const auto written = writeFrom(fdOf(file), offset, bytes);
    if (written < bytes.size())
        reason = lastReason();
    return written;
}

bool resize(const OpenFile& file, std::int64_t length, QString& reason) {
    if (ftruncate(fdOf(file), static_cast<off_t>(length)) == 0)
        return true;
    reason = lastReason();
    return false;
}

bool flushToDevice(const OpenFile& file, QString& reason) {
    if (fsync(fdOf(file)) == 0)
        return true;
    reason = lastReason();
    return false;
}

struct ChangeWatch::State {
    // The watch on the channel, where there is one.
    int watch = -1;
    // Whether a notice of this watch has come, read off the channel.
    mutable bool noticed = false;
    std::int64_t length = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    ~State() {
        if (watch >= 0)
            inotify_rm_watch(notices(), watch);
    }

    // Reads every notice that has come, those of watches taken off before included.
    void readNotices() const {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(notices(), buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* const notice = reinterpret_cast<const inotify_event*>(buffer + at);
                noticed = noticed || notice->wd == watch;
                at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            }
    }
};

ChangeWatch::ChangeWatch() = default;
ChangeWatch::~ChangeWatch() = default;
ChangeWatch::ChangeWatch(ChangeWatch&& other) noexcept = default;
ChangeWatch& ChangeWatch::operator=(ChangeWatch&& other) noexcept = default;

namespace {

// Waits until a write to the file that is under way has put its bytes in: such a write holds the
// file's lock, from the moment it marks the file's times as changed to the moment its last byte
// is in, and the file systems a save lies on take that lock to look for the file's data. Its
// notice, and the times it marked, come before or after; bytes half in never do.
void waitForAWriteUnderWay(int fd) {
    static_cast<void>(lseek(fd, 0, SEEK_DATA));
}

} // namespace

ChangeWatch ChangeWatch::start(const OpenFile& file, const QString& path) {
    ChangeWatch watch;
    watch.m_state = std::make_unique<State>();
    auto& state = *watch.m_state;
    // A write that is under way when the watch starts is told of when it ends. The watch is set
    // on the name; the identity below makes sure it is the file that is open.
    if (notices() >= 0)
        state.watch = inotify_add_watch(notices(), QFile::encodeName(path).constData(),
                                        IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
    // The times first, then the wait: a write that marked them before is in by the end of the
    // wait, so that every byte read from here on is of one file; one that marks them later
    // changes them.
    struct stat status = {};
    struct stat named = {};
    const bool same = fstat(fdOf(file), &status) == 0 &&
                      stat(QFile::encodeName(path).constData(), &named) == 0 &&
                      identityOf(status).sameFileAs(identityOf(named));
    waitForAWriteUnderWay(fdOf(file));
    state.length = status.st_size;
    state.modified = nanoseconds(status.st_mtim);
    state.changed = nanoseconds(status.st_ctim);
    if (state.watch >= 0 && !same) {
        inotify_rm_watch(notices(), state.watch);
        state.watch = -1;
    }
    return watch;
}

bool ChangeWatch::stillAsOpened(const OpenFile& file, const QString& path) const {
    // The wait first, then the times: a write that marked them since the watch started has its
    // bytes in, and shows.
    if (m_state)
        waitForAWriteUnderWay(fdOf(file));
    struct stat status = {};
    struct stat named = {};
    if (fstat(fdOf(file), &status) != 0 || stat(QFile::encodeName(path).constData(), &named) != 0 ||
        !identityOf(status).sameFileAs(identityOf(named)) || status.st_nlink == 0)
        return false;
    if (!m_state)
        return true;
    if (m_state->watch >= 0)
        m_state->readNotices();
    return !m_state->noticed && status.st_size == m_state->length &&
           nanoseconds(status.st_mtim) == m_state->modified &&
           nanoseconds(status.st_ctim) == m_state->changed;
}

void removeLeftNewFile(const QString& path) {
    const QFileInfo info(path);
    ::unlink(QFile::encodeName(info.path() + QLatin1Char('/') + newFileName(info.fileName()))
                 .constData());
}

struct NewFile::State {
    int folder = -1;
    int fd = -1;
    // The save's old file once the new one took its place, closed only after the folder's flush:
    // the system frees the old file's room when it is closed, which the flush would then have to
    // write as well.
    OpenFile old;
    QByteArray name;
    QByteArray saveName;
    bool replaced = false;

    ~State() {
        if (fd >= 0 && !replaced) {
            unlinkat(folder, name.constData(), 0);
            ::close(fd);
        }
        if (folder >= 0)
            ::close(folder);
    }
};

NewFile::NewFile() = default;
NewFile::~NewFile() = default;

namespace {

// Gives the new file the save's extended attributes, its access control list among them.
bool copyAttributes(int from, int to) {
    const auto size = flistxattr(from, nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP;
    std::vector<char> names(static_cast<std::size_t>(size));
    const auto listed = flistxattr(from, names.data(), names.size());
    if (listed < 0)
        return false;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + listed;
         name += std::strlen(name) + 1) {
        const auto length = fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        value.resize(static_cast<std::size_t>(length));
        if (fgetxattr(from, name, value.data(), value.size()) != length ||
            fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Copies the bytes from `begin` to `end` of `from` to the same place in `to`: in the kernel where
// it can, so they never pass through this program, and through one buffer where it cannot.
bool copyRange(int from, int to, std::int64_t begin, std::int64_t end, bool& inKernel) {
    while (inKernel && begin < end) {
        off64_t in = begin;
        off64_t out = begin;
        const auto copied =
            copy_file_range(from, &in, to, &out, static_cast<std::size_t>(end - begin), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL ||
                           errno == EOPNOTSUPP || errno == ENOTSUP))
            inKernel = false;
        else if (copied <= 0)
            return copied == 0 ? (errno = EIO, false) : false;
        else
            begin += copied;
    }
    constexpr std::size_t Chunk = std::size_t{256} * 1024;
    thread_local std::vector<Byte> buffer(Chunk);
    while (begin < end) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(end - begin, Chunk));
        const auto got = ::pread(from, buffer.data(), wanted, static_cast<off_t>(begin));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? (errno = EIO, false) : false;
        if (!writeAllAt(to, begin, ByteRun(buffer.data(), static_cast<std::size_t>(got))))
            return false;
        begin += got;
    }
    return true;
}

// Copies every byte of `from`, `length` long and taking `allocated` bytes of the disk, to `to`,
// and gives it that length; what the system keeps as holes, bytes never written, stays so.
bool copyContents(int from, int to, std::int64_t length, std::int64_t allocated) {
    bool inKernel = true;
    // A file that takes the room of all its bytes has no hole to look for.
    if (allocated >= length)
        return copyRange(from, to, 0, length, inKernel);
    std::int64_t at = 0;
    while (at < length) {
        auto data = lseek(from, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        // A file system that does not tell its holes has none to keep.
        if (data < 0)
            data = static_cast<off_t>(at);
        auto hole = lseek(from, data, SEEK_HOLE);
        if (hole < 0)
            hole = static_cast<off_t>(length);
        const auto end = std::min<std::int64_t>(hole, length);
        if (!copyRange(from, to, data, end, inKernel))
            return false;
        at = end;
    }
    return at == length || ftruncate(to, static_cast<off_t>(length)) == 0;
}

} // namespace

Progress NewFile::make(const OpenFile& save, const QString& path, QString& reason) {
    const int fd = fdOf(save);
    struct stat status = {};
    struct stat named = {};
    const auto encoded = QFile::encodeName(path);
    if (fstat(fd, &status) != 0 || lstat(encoded.constData(), &named) != 0) {
        reason = lastReason();
        return Progress::Failed;
    }
    // Another name of the file would keep the old bytes, and a link would become a file.
    if (status.st_nlink > 1 || S_ISLNK(named.st_mode))
        return Progress::WriteInPlace;

    const QFileInfo info(path);
    m_state = std::make_unique<State>();
    auto& state = *m_state;
    state.saveName = QFile::encodeName(info.fileName());
    state.name = QFile::encodeName(newFileName(info.fileName()));
    state.folder =
        ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state.folder < 0)
        return stopped(reason);
    state.fd = openat(state.folder, state.name.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (state.fd < 0)
        return stopped(reason);
    // The owner first: giving a file away clears its set-user-ID bits, which the mode then sets.
    if (fchown(state.fd, status.st_uid, status.st_gid) != 0 ||
        fchmod(state.fd, status.st_mode & 07777) != 0)
        return stopped(reason);
    if (!copyAttributes(fd, state.fd) ||
        !copyContents(fd, state.fd, status.st_size, std::int64_t{status.st_blocks} * 512))
        return stopped(reason);
    return Progress::Done;
}

Progress NewFile::write(std::int64_t offset, ByteRun bytes, QString& reason) {
    return writeAllAt(m_state->fd, offset, bytes) ? Progress::Done : stopped(reason);
}

Progress NewFile::flush(QString& reason) {
    return fsync(m_state->fd) == 0 ? Progress::Done : stopped(reason);
}

Progress NewFile::replace(OpenFile& save, QString& reason) {
    auto& state = *m_state;
    // The name must still be this file's, not one another command made since.
    struct stat ours = {};
    struct stat named = {};
    if (fstat(state.fd, &ours) != 0 ||
        fstatat(state.folder, state.name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !identityOf(ours).sameFileAs(identityOf(named))) {
        reason = QStringLiteral("Another program took away the new save file.");
        return Progress::Failed;
    }
    if (renameat(state.folder, state.name.constData(), state.folder, state.saveName.constData()) !=
        0)
        return stopped(reason);
    state.replaced = true;
    state.old = std::exchange(save, OpenFile(std::exchange(state.fd, -1)));
    return Progress::Done;
}

Progress NewFile::flushFolder(QString& reason) {
    if (fsync(m_state->folder) == 0)
        return Progress::Done;
    reason = lastReason();
    return Progress::Unconfirmed;
}

} // namespace vorbel::native
