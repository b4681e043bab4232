// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vorbel::testing {

namespace {

// Brings about file-system conditions that tests need, such as a full disk, a read-only file or a
// path that is a FIFO, and counts open descriptors. Where the system may not allow a condition,
// the function gives false or null, mostly with the reason in `why`, so a test can skip; failures
// of basic steps throw instead. ReadOnlyFile, WithoutChownRight and TinyDisk hold their condition
// while the object lives, and their destructors undo it.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started makes waitForFinished return false, so a missing tool
    // counts as a failure. The exit status is tested before the code, which means nothing after a
    // crash.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void removeFile(const QString& path) {
    if (!QFile::remove(path))
        throw std::runtime_error("cannot remove " + path.toStdString());
}

} // namespace

void replaceWithDirectory(const QString& path) {
    // The file has to go first, since mkdir fails on a name that is taken.
    removeFile(path);
    if (!QDir().mkdir(path))
        throw std::runtime_error("cannot make directory " + path.toStdString());
}

bool renameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // The C library's rename refuses an existing target on Windows.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
#else
    // POSIX rename replaces an existing target in one step, so `to` names either the old file or
    // the new one throughout.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool makeFifo(const QString& path, QString& why) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    why = QStringLiteral("Windows has no FIFOs in its file system");
    return false;
#else
    Q_UNUSED(why);
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        throw std::runtime_error("cannot make FIFO " + path.toStdString());
    return true;
#endif
}

bool replaceWithFifo(const QString& path, QString& why) {
    const auto fifo = path + QStringLiteral(".fifo");
    // The FIFO is made beside the file and then renamed over it, because mkfifo refuses an
    // existing name. Where no FIFO can be made, && stops before the rename and the file at `path`
    // stays as it was.
    return makeFifo(fifo, why) && renameOver(fifo, path);
}

bool makeHardLink(const QString& from, const QString& to, QString& why) {
#ifdef Q_OS_WIN
    // CreateHardLinkW takes the new name first and the existing file second, the reverse of
    // link().
    const bool made =
        CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                        nullptr) != 0;
#else
    const bool made =
        ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (!made)
        why = QStringLiteral("the file system here has no hard links");
    return made;
}

bool linkToNullDevice(const QString& path, QString& why) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    why = QStringLiteral("on Windows only an administrator may make a symbolic link");
    return false;
#else
    if (QFile::link(QStringLiteral("/dev/null"), path))
        return true;
    why = QStringLiteral("cannot make a symbolic link here");
    return false;
#endif
}

// The read-only attribute stops every writer on Windows; elsewhere root writes all the same.
bool modeStopsWrites() {
#ifdef Q_OS_WIN
    return true;
#else
    return geteuid() != 0;
#endif
}

// A folder keeps the right to be gone through, or its files could not be reached at all.
QFileDevice::Permissions readOnlyPermissions(const QString& path) {
    // On Linux a file ends up as 0400 and a folder as 0500: setPermissions replaces the whole
    // mode, so group and others lose their rights too.
    return QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                   : QFileDevice::ReadOwner;
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::make(const QString& path, QString& why) {
    if (modeStopsWrites()) {
        if (!QFile::setPermissions(path, readOnlyPermissions(path)))
            throw std::runtime_error("cannot chmod " + path.toStdString());
        // The flag records which way the file was protected, and the destructor picks the matching
        // way back from it.
        return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(path, false));
    }
    if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), path})) {
        why = QStringLiteral("running as root, and chattr +i is not possible here");
        return nullptr;
    }
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(path, true));
}

ReadOnlyFile::~ReadOnlyFile() {
    // An immutable file cannot be deleted even by root, so the attribute must come off before its
    // folder can be cleaned up. The other branch leaves 0600 on a file or 0700 on a folder,
    // whatever the mode was before.
    if (m_immutable)
        run(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, readOnlyPermissions(m_path) | QFileDevice::WriteOwner);
}

#ifdef Q_OS_WIN

std::unique_ptr<WithoutChownRight> WithoutChownRight::make(QString& why) {
    why = QStringLiteral("Windows gives a new file its owner from the folder, not from the save");
    return nullptr;
}

WithoutChownRight::~WithoutChownRight() = default;

bool giveToAnotherUser(const QString&) {
    return false;
}

#else

namespace {

// The capability sets of this thread, as the system keeps them.
struct Capabilities {
    // A pid of 0 in the header means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    // Call get() first: capset writes back all the sets in `data`, not just this bit. Only the
    // effective set changes; the permitted set keeps the right, which is what allows raising it
    // again later.
    bool setChown(bool allowed) {
        // CAP_CHOWN is 0, so the mask is 1 and lies in data[0], which covers capabilities 0 to 31.
        // An effective value of 0b1011 becomes 0b1010 when the right is dropped.
        constexpr auto Chown = 1u << CAP_CHOWN;
        data[0].effective = allowed ? data[0].effective | Chown : data[0].effective & ~Chown;
        return syscall(SYS_capset, &header, data) == 0;
    }
};

} // namespace

std::unique_ptr<WithoutChownRight> WithoutChownRight::make(QString& why) {
    Capabilities capabilities;
    if (geteuid() != 0 || !capabilities.get() || !capabilities.setChown(false)) {
        why = QStringLiteral("not running as root, so there is no file of another owner to try");
        return nullptr;
    }
    return std::unique_ptr<WithoutChownRight>(new WithoutChownRight);
}

// Must run on the thread that called make(), as capabilities belong to a thread. If the right
// cannot be restored the process aborts, since later tests would otherwise run without it.
WithoutChownRight::~WithoutChownRight() {
    Capabilities capabilities;
    if (!capabilities.get() || !capabilities.setChown(true))
        std::abort();
}

bool giveToAnotherUser(const QString& path) {
    constexpr uid_t Someone = 4242;
    // chown takes bare numbers, so no account with this id has to exist.
    return geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), Someone, Someone) == 0;
}

#endif

std::unique_ptr<TinyDisk> TinyDisk::mount(QString& why, const QString& size) {
#ifdef Q_OS_WIN
    Q_UNUSED(size);
    why = QStringLiteral("Windows mounts no small file system for a test");
    return nullptr;
#else
    // The object comes first because its own temporary folder is the mount point. A `size` of
    // "64k" reaches mount as "size=64k".
    std::unique_ptr<TinyDisk> disk(new TinyDisk);
    if (!disk->m_dir.isValid() ||
        !run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=") + size, QStringLiteral("tmpfs"), disk->m_dir.path()})) {
        why = QStringLiteral("mounting a tmpfs is not permitted here");
        disk.reset();
    }
    return disk;
#endif
}

TinyDisk::~TinyDisk() {
    // The destructor's body runs before the members are destroyed, so the file system is unmounted
    // before m_dir goes.
    run(QStringLiteral("umount"), {m_dir.path()});
}

void TinyDisk::fill() const {
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create filler");
    const QByteArray block(4096, 'x');
    // Each block is flushed because QFile buffers writes: without that, write() could succeed with
    // the disk already full. The loop ends at the first failure, and the file stays behind to keep
    // the space taken.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

#ifdef Q_OS_WIN

// A file that another handle has open cannot be opened for exclusive use.
std::optional<int> descriptorsOpenOn(const QString& path) {
    // The share mode of 0 asks for exclusive use, and FILE_FLAG_BACKUP_SEMANTICS lets the call
    // open folders as well.
    const HANDLE file =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                    0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
        // Here 1 means at least one handle, as the error does not tell how many there are.
        return 1;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<int> openDescriptorCount() {
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count))
        return std::nullopt;
    // This counts handles of every kind, not just files, so it is of use for comparing before and
    // after.
    return static_cast<int>(count);
}

#else

std::optional<int> descriptorsOpenOn(const QString& path) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return std::nullopt;
    const auto target = QFileInfo(path).absoluteFilePath();
    int count = 0;
    // Each entry is a link to what the descriptor has open, and each match adds 1, so a file
    // opened twice gives 2. Linux appends " (deleted)" to the link of a file deleted while open,
    // which then no longer matches.
    for (const auto& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget() == target;
    return count;
}

std::optional<int> openDescriptorCount() {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return std::nullopt;
    // QDir::System brings in pipes and sockets, whose links lead to no file. Without QDir::Dirs,
    // descriptors on folders are left out, the listing's own among them.
    return static_cast<int>(
        fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

#endif

} // namespace vorbel::testing
