// SPDX-License-Identifier: GPL-3.0-or-later
// The journal file's calls on Linux.
#include "journal_file.h"

#include "folder_names_linux.h"

#include "rollback_journal.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vorbel::native {

namespace {

// A journal larger than this is none of ours: a write's runs are records and the bytes between.
constexpr off_t LargestJournal = off_t{256} * 1024 * 1024;

int fdOf(const OpenFile& file) {
    return static_cast<int>(file.handle());
}

QString lastReason() {
    return qt_error_string(errno);
}

// Whether the last call failed for want of a right, of room or of the name, which the write in
// place can do without.
bool notHere() {
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC ||
           errno == EDQUOT || errno == EEXIST || errno == ELOOP;
}

// A folder that keeps every name it is given would keep the journal too.
bool keepsEveryName(int folder) {
    int flags = 0;
    return ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const auto put = ::pwrite(fd, bytes.constData() + written,
                                  static_cast<std::size_t>(bytes.size() - written), written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::optional<JournalPlace> journalPlaceOf(const SavePlace& place, const OpenFile&) {
    // The save's own folder handle, held a second time, so that the journal is beside the save the
    // command opened whatever the path names meanwhile.
    const int folder = fcntl(folderOf(place), F_DUPFD_CLOEXEC, 0);
    if (folder < 0)
        return std::nullopt;
    return JournalPlace{OpenFile(folder), journalNameFor(nameOf(place))};
}

struct JournalFile::State {
    JournalPlace place;
    QByteArray name;
    OpenFile file;
};

JournalFile::JournalFile() = default;
JournalFile::~JournalFile() = default;
JournalFile::JournalFile(JournalFile&& other) noexcept = default;
JournalFile& JournalFile::operator=(JournalFile&& other) noexcept = default;

JournalFile::Made JournalFile::make(JournalPlace place, const OpenFile& save, ByteRun bytes,
                                    QString& reason) {
    const int folder = fdOf(place.folder);
    if (keepsEveryName(folder))
        return Made::NotHere;
    auto name = QFile::encodeName(place.name);
    const int fd = openat(folder, name.constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        reason = lastReason();
        return notHere() ? Made::NotHere : Made::Failed;
    }
    auto state = std::make_unique<State>(State{std::move(place), std::move(name), OpenFile(fd)});
    // Held from here to its removal: a run that finds it held leaves it to the run that holds it.
    // Nobody else holds a file just made.
    static_cast<void>(flock(fd, LOCK_EX | LOCK_NB));
    // The save's owner may find it after a run of another user's, as root is; where this program
    // may not give it away, it stays this program's.
    struct stat status = {};
    if (fstat(fdOf(save), &status) == 0 && status.st_uid != geteuid())
        static_cast<void>(fchown(fd, status.st_uid, status.st_gid) == 0);
    const QByteArray contents(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
    if (writeAll(fd, contents) && fsync(fd) == 0 && fsync(folder) == 0) {
        m_state = std::move(state);
        return Made::Done;
    }
    reason = lastReason();
    const bool noRoom = errno == ENOSPC || errno == EDQUOT;
    unlinkat(folder, state->name.constData(), 0);
    return noRoom ? Made::NotHere : Made::Failed;
}

bool JournalFile::find(JournalPlace place, const OpenFile& save) {
    const int folder = fdOf(place.folder);
    auto name = QFile::encodeName(place.name);
    struct stat named = {};
    struct stat saved = {};
    if (fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstat(fdOf(save), &saved) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1 ||
        (named.st_uid != geteuid() && named.st_uid != saved.st_uid) ||
        named.st_size > LargestJournal)
        return false;
    const int fd =
        openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    OpenFile file(fd);
    struct stat opened = {};
    // The file looked at, not one put in its place since, and none that a live run holds.
    if (fstat(fd, &opened) != 0 || !sameFile(opened, named) || flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_state = std::make_unique<State>(State{std::move(place), std::move(name), std::move(file)});
    return true;
}

std::optional<QByteArray> JournalFile::read(QString& reason) const {
    const int fd = fdOf(m_state->file);
    struct stat status = {};
    if (fstat(fd, &status) != 0) {
        reason = lastReason();
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(std::min(status.st_size, LargestJournal)), '\0');
    const auto filled = readAt(
        m_state->file, 0,
        std::span(reinterpret_cast<Byte*>(bytes.data()), static_cast<std::size_t>(bytes.size())),
        reason);
    if (!filled)
        return std::nullopt;
    bytes.truncate(static_cast<qsizetype>(*filled));
    return bytes;
}

JournalFile::Removed JournalFile::remove(QString& reason) {
    if (!m_state)
        return Removed::Done;
    const int folder = fdOf(m_state->place.folder);
    struct stat named = {};
    struct stat opened = {};
    if (fstat(fdOf(m_state->file), &opened) != 0 ||
        fstatat(folder, m_state->name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(opened, named)) {
        reason = QStringLiteral("Another program took away the journal of the save.");
        return Removed::Failed;
    }
    if (unlinkat(folder, m_state->name.constData(), 0) != 0) {
        reason = lastReason();
        return Removed::Failed;
    }
    const bool flushed = fsync(folder) == 0;
    if (!flushed)
        reason = lastReason();
    m_state.reset();
    return flushed ? Removed::Done : Removed::Unconfirmed;
}

} // namespace vorbel::native
