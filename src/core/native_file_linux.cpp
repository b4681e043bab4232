// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on Linux. After the open every call goes through the folder's descriptor
// or the files' own: no path is looked up twice.
#include "native_file.h"

#include "folder_names_linux.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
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

constexpr QChar Replacement(0xFFFD);

// The new files of this program: a dot, the program's name, 16 hex digits of a random number and
// ".new", short enough to stand beside a save of any name's length.
constexpr std::string_view NewFilePrefix = ".vorbel-";
constexpr std::string_view NewFileSuffix = ".new";
constexpr std::size_t NewFileDigits = 16;

// The access list, which a new file takes from the save or, where the save has none, not at all.
constexpr const char* AccessList = "system.posix_acl_access";

// The file flags a file system keeps for a file, that a new save should keep too: no access
// times, no dumps, synchronous writes, undeletable, no copy on write, compression or none.
constexpr unsigned long KeptFlags = FS_NOATIME_FL | FS_NODUMP_FL | FS_SYNC_FL | FS_UNRM_FL |
                                    FS_NOCOW_FL | FS_COMPR_FL | FS_NOCOMP_FL;

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_nlink)};
}

// Why the last call failed, in the system's words.
QString lastReason() {
    return qt_error_string(errno);
}

// Why the last call failed, and whether for want of a right or of room, or for an owner the
// file system cannot give, which a write in place does not need.
Progress stopped(QString& reason) {
    const bool inPlace = errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC ||
                         errno == EDQUOT || errno == EXDEV || errno == EBUSY || errno == ENOSYS ||
                         errno == EINVAL;
    reason = lastReason();
    return inPlace ? Progress::WriteInPlace : Progress::Failed;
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

bool isNewFileName(std::string_view name) {
    return name.size() == NewFilePrefix.size() + NewFileDigits + NewFileSuffix.size() &&
           name.starts_with(NewFilePrefix) && name.ends_with(NewFileSuffix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(NewFilePrefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(NewFileSuffix.size()),
                       [](char digit) {
                           return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
                       });
}

// A name of the new files' pattern that no other run is likely to have chosen.
QByteArray freshNewFileName() {
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random)
        random ^= static_cast<std::uint64_t>(getpid()) << 32 ^
                  static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&random));
    return QByteArray(NewFilePrefix.data(), static_cast<qsizetype>(NewFilePrefix.size())) +
           QByteArray::number(random, 16).rightJustified(NewFileDigits, '0') +
           QByteArray(NewFileSuffix.data(), static_cast<qsizetype>(NewFileSuffix.size()));
}

// Calls `make` with fresh names until one is not taken.
template <class Make> int withFreshName(QByteArray& name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = freshNewFileName();
        const int result = make(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

// Whether `name` in `folder` is still the file open as `fd`.
bool isStill(int folder, const QByteArray& name, int fd) {
    struct stat named = {};
    struct stat open = {};
    return fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && identityOf(named).sameFileAs(identityOf(open));
}

// Whether `name` in `folder` is still the file of `identity`.
bool isStill(int folder, const QByteArray& name, const FileIdentity& identity) {
    struct stat named = {};
    return fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           identityOf(named).sameFileAs(identity);
}

} // namespace

void OpenFile::close() {
    if (isOpen())
        ::close(static_cast<int>(std::exchange(m_handle, Invalid)));
}

bool nameReadsBack(const QString& path) {
    if (!path.contains(Replacement))
        return true;
    // Each part that holds the sign of an unreadable byte must be the only name in its folder that
    // reads as it.
    const auto parts = path.split(QLatin1Char('/'));
    QString folder = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    for (const auto& part : parts) {
        if (part.contains(Replacement)) {
            const auto ours = QFile::encodeName(part);
            DIR* const listing = opendir(QFile::encodeName(folder).constData());
            if (!listing)
                return false;
            bool alone = true;
            while (const auto* entry = readdir(listing)) {
                const QByteArray name(entry->d_name);
                if (name != ours && QFile::decodeName(name) == part)
                    alone = false;
            }
            closedir(listing);
            if (!alone)
                return false;
        }
        if (!part.isEmpty())
            folder += (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part;
    }
    return true;
}

std::optional<SavePlace> openPlace(const QString& path, QString& reason) {
    const QFileInfo info(path);
    SavePlace place{OpenFile(), info.path(), info.fileName()};
    if (place.name.isEmpty()) {
        reason = Directory;
        return std::nullopt;
    }
    const auto folder = QFile::encodeName(place.folderPath);
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be passed through but not read still leads to the save.
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = lastReason();
        return std::nullopt;
    }
    place.folder = OpenFile(fd);
    return place;
}

bool takeTurn(const SavePlace& place) {
    return flock(folderOf(place), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void giveTurnBack(const SavePlace& place) {
    flock(folderOf(place), LOCK_UN);
}

std::optional<OpenedSave> openSave(const SavePlace& place, OpenFailure& failure, QString& reason) {
    failure = OpenFailure::Refused;
    const auto name = nameOf(place);
    // O_NONBLOCK keeps a FIFO or a device from holding up the open; on a regular file it changes
    // nothing, so the handle is kept as it is.
    constexpr int Flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool throughLink = false;
    int fd = openat(folderOf(place), name.constData(), Flags | O_NOFOLLOW);
    struct stat status = {};
    if (fd < 0 && errno == ELOOP &&
        fstatat(folderOf(place), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        throughLink = true;
        fd = openat(folderOf(place), name.constData(), Flags);
    }
    if (fd < 0) {
        reason = errno == EISDIR ? Directory : lastReason();
        return std::nullopt;
    }
    OpenFile file(fd);
    if (fstat(fd, &status) != 0)
        reason = lastReason();
    else if (!S_ISREG(status.st_mode))
        reason = S_ISDIR(status.st_mode) ? Directory : NotARegularFile;
    else
        return OpenedSave{std::move(file), status.st_size, std::int64_t{status.st_blocks} * 512,
                          throughLink};
    return std::nullopt;
}

std::optional<FileIdentity> identityOf(const OpenFile& file) {
    struct stat status = {};
    if (fstat(fdOf(file), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> identityAt(const SavePlace& place, bool throughLink) {
    struct stat status = {};
    if (fstatat(folderOf(place), nameOf(place).constData(), &status,
                throughLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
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

bool folderTakesNoNewFile(const SavePlace& place) {
    const int access = fcntl(folderOf(place), F_GETFL);
    int flags = 0;
    return access < 0 || (access & O_PATH) != 0 ||
           (ioctl(folderOf(place), FS_IOC_GETFLAGS, &flags) == 0 &&
            (static_cast<unsigned long>(flags) & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0);
}

void removeLeftovers(const SavePlace& place, const OpenFile& save) {
    struct stat saveStatus = {};
    const int listed = openat(folderOf(place), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0 || fstat(fdOf(save), &saveStatus) != 0) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    DIR* const listing = fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return;
    }
    while (const auto* entry = readdir(listing)) {
        if (!isNewFileName(entry->d_name))
            continue;
        struct stat status = {};
        if (fstatat(folderOf(place), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_nlink == 1 &&
            (status.st_uid == geteuid() || status.st_uid == saveStatus.st_uid))
            unlinkat(folderOf(place), entry->d_name, 0);
    }
    closedir(listing);
}

struct NewFile::State {
    int folder = -1;
    int fd = -1;
    // Its name in the folder, once it has one.
    QByteArray name;
    // Which file it is, once it is closed for the rename.
    std::optional<FileIdentity> closed;
    // The save's old file once the new one took its place, closed only after the folder's flush:
    // the system frees the old file's room when it is closed, which the flush would then have to
    // write as well.
    OpenFile old;
    bool replaced = false;

    ~State() {
        if (replaced)
            return;
        if (!name.isEmpty() &&
            (closed ? isStill(folder, name, *closed) : fd >= 0 && isStill(folder, name, fd)))
            unlinkat(folder, name.constData(), 0);
        if (fd >= 0)
            ::close(fd);
    }
};

NewFile::NewFile(const SavePlace& place)
    : m_place(place)
    , m_state(std::make_unique<State>()) {
    m_state->folder = folderOf(place);
}

NewFile::~NewFile() = default;

namespace {

// Gives the new file the save's extended attributes, its access control list among them, and
// takes away the list it got from its folder where the save has none.
bool copyAttributes(int from, int to) {
    if (fremovexattr(to, AccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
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

// Gives the new file the save's kept flags; where it cannot, the save has flags that only a
// write in place keeps.
bool copyFlags(int from, int to) {
    int flags = 0;
    if (ioctl(from, FS_IOC_GETFLAGS, &flags) != 0)
        return true;
    const auto kept = static_cast<unsigned long>(flags) & KeptFlags;
    int own = 0;
    if (kept == 0)
        return true;
    if (ioctl(to, FS_IOC_GETFLAGS, &own) != 0)
        return false;
    own = static_cast<int>(static_cast<unsigned long>(own) | kept);
    return ioctl(to, FS_IOC_SETFLAGS, &own) == 0;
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

// Copies every byte of `from`, `length` long, to `to`, and gives it that length; what the system
// keeps as holes, bytes never written, stays so.
bool copyContents(int from, int to, std::int64_t length) {
    struct stat status = {};
    if (fstat(from, &status) != 0)
        return false;
    bool inKernel = true;
    // A file that takes the room of all its bytes has no hole to look for.
    if (std::int64_t{status.st_blocks} * 512 >= length)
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

Progress NewFile::create(QString& reason) {
    auto& state = *m_state;
    // No name until it is whole, where the file system can make such a file.
    state.fd = openat(state.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (state.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        state.fd = withFreshName(state.name, [&](const QByteArray& name) {
            return openat(state.folder, name.constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        });
    return state.fd >= 0 ? Progress::Done : stopped(reason);
}

Progress NewFile::takeAccessOf(const OpenFile& save, QString& reason) {
    return copyFlags(fdOf(save), m_state->fd) && copyAttributes(fdOf(save), m_state->fd)
               ? Progress::Done
               : stopped(reason);
}

Progress NewFile::copyFrom(const OpenFile& save, std::int64_t length, QString& reason) {
    return copyContents(fdOf(save), m_state->fd, length) ? Progress::Done : stopped(reason);
}

Progress NewFile::write(std::int64_t offset, ByteRun bytes, QString& reason) {
    return writeAllAt(m_state->fd, offset, bytes) ? Progress::Done : stopped(reason);
}

Progress NewFile::takeOwnerAndModeOf(const OpenFile& save, QString& reason) {
    struct stat theirs = {};
    struct stat own = {};
    if (fstat(fdOf(save), &theirs) != 0 || fstat(m_state->fd, &own) != 0)
        return stopped(reason);
    // The owner first: giving a file away clears its set-user-ID bits, which the mode then sets.
    if ((theirs.st_uid != own.st_uid || theirs.st_gid != own.st_gid) &&
        fchown(m_state->fd, theirs.st_uid, theirs.st_gid) != 0)
        return stopped(reason);
    if ((theirs.st_mode & 07777) != (own.st_mode & 07777) &&
        fchmod(m_state->fd, theirs.st_mode & 07777) != 0)
        return stopped(reason);
    return Progress::Done;
}

Progress NewFile::flush(QString& reason) {
    return fsync(m_state->fd) == 0 ? Progress::Done : stopped(reason);
}

Progress NewFile::replace(OpenFile& save, QString& reason) {
    auto& state = *m_state;
    if (state.name.isEmpty()) {
        // A name of its own for a moment, given through its descriptor: the file is whole and
        // flushed, and has the save's access, before anyone can open it.
        const auto self = "/proc/self/fd/" + QByteArray::number(state.fd);
        const int linked = withFreshName(state.name, [&](const QByteArray& name) {
            if (linkat(AT_FDCWD, self.constData(), state.folder, name.constData(),
                       AT_SYMLINK_FOLLOW) == 0)
                return 0;
            if (errno != ENOENT)
                return -1;
            // Without /proc, the descriptor itself, which the system lends to a privileged user.
            return linkat(state.fd, "", state.folder, name.constData(), AT_EMPTY_PATH);
        });
        if (linked != 0) {
            state.name.clear();
            return stopped(reason);
        }
    }
    // The name must still be this file's, not one another program put there since.
    if (!isStill(state.folder, state.name, state.fd)) {
        state.name.clear();
        reason = QStringLiteral("Another program took away the new save file.");
        return Progress::Failed;
    }
    // Renamed closed and opened again by its new name: some file systems (FAT through FUSE)
    // lose track of a file renamed while it is open, and read it wrong from then on.
    state.closed = identityOf(OpenFile(std::exchange(state.fd, -1)));
    if (!state.closed) {
        reason = lastReason();
        return Progress::Failed;
    }
    const auto saveName = nameOf(m_place);
    if (renameat(state.folder, state.name.constData(), state.folder, saveName.constData()) != 0)
        return stopped(reason);
    state.replaced = true;
    state.old = std::move(save);
    const int fd = openat(state.folder, saveName.constData(),
                          O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    save = OpenFile(fd);
    if (fd < 0 || !isStill(state.folder, saveName, *state.closed)) {
        reason = QStringLiteral("Another program put a file in the save's place right after it.");
        return Progress::Unconfirmed;
    }
    return Progress::Done;
}

Progress NewFile::flushFolder(QString& reason) {
    if (fsync(m_state->folder) == 0)
        return Progress::Done;
    reason = lastReason();
    return Progress::Unconfirmed;
}

} // namespace vorbel::native
