// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_file.h"

#ifdef Q_OS_WIN
#include <QFileInfo>

#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorbel::native {

namespace {

const QString Directory = QStringLiteral("It is a directory, not a file.");
const QString NotARegularFile = QStringLiteral("It is not a regular file.");

} // namespace

#ifdef Q_OS_WIN

namespace {

// Works on a handle opened without any access rights, which the overload for a path relies on.
std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    // The file index comes in two 32-bit halves: high 1 and low 2 join to 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                        info.nNumberOfLinks};
}

// QFile gives a C runtime descriptor, while the Win32 calls need the handle beneath it. The QFile
// still owns that handle, so callers must not close it.
HANDLE handleOf(QFile& file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}

} // namespace

std::optional<FileIdentity> identityOf(QFile& file) {
    return identityOf(handleOf(file));
}

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString& reason) {
    file.setFileName(path);
    if (!file.open(mode)) {
        // The path is looked at again only after a failure, to give a directory its own message;
        // otherwise Qt's text is kept.
        reason = QFileInfo(path).isDir() ? Directory : file.errorString();
        return false;
    }
    // A disk file, not a console, a pipe or a device.
    if (GetFileType(handleOf(file)) != FILE_TYPE_DISK) {
        file.close();
        reason = NotARegularFile;
        return false;
    }
    return true;
}

// FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open directories too, so a path that names one also
// gets an identity.
std::optional<FileIdentity> identityOf(const QString& path) {
    // No access asked for: only the file's information is read.
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

bool flushToDevice(QFile& file, QString& reason) {
    if (FlushFileBuffers(handleOf(file)))
        return true;
    reason = qt_error_string(static_cast<int>(GetLastError()));
    return false;
}

#else

namespace {

// Device and inode number together name one file. The link count falls to 0 when the last name is
// removed while a handle is still open.
FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_nlink)};
}

} // namespace

std::optional<FileIdentity> identityOf(QFile& file) {
    struct stat status {};
    if (fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

// The access is O_RDWR whatever the mode says; the mode only tells QFile how to use the
// descriptor.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString& reason) {
    // O_NONBLOCK keeps a FIFO or a device from holding up the open; on a regular file it changes
    // nothing, so the handle is kept as it is.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Opening a directory for writing fails with EISDIR, so a directory normally ends here and
        // not at the type test below.
        reason = errno == EISDIR ? Directory : qt_error_string(errno);
        return false;
    }
    // Each refusal after the open goes through here, so the descriptor is not leaked. The callers
    // build the text before close can change errno.
    const auto refuse = [fd, &reason](const QString& why) {
        reason = why;
        ::close(fd);
        return false;
    };
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return refuse(qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return refuse(S_ISDIR(status.st_mode) ? Directory : NotARegularFile);
    // AutoCloseHandle passes the descriptor to the QFile, which closes it from then on.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return refuse(file.errorString());
    return true;
}

// stat follows symbolic links, so a link and its target give the same identity.
std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

bool flushToDevice(QFile& file, QString& reason) {
#ifdef Q_OS_DARWIN
    // Only F_FULLFSYNC reaches past the drive's own cache there.
    if (fcntl(file.handle(), F_FULLFSYNC) == 0)
        return true;
#endif
    // On macOS this is the fallback for a file system that does not support F_FULLFSYNC.
    if (fsync(file.handle()) == 0)
        return true;
    reason = qt_error_string(errno);
    return false;
}

#endif

} // namespace vorbel::native
