// SPDX-License-Identifier: GPL-3.0-or-later
// The file faults that Linux makes its own way: FIFOs, links, modes that root writes through, the
// right to give files away, small disks of their own, and the open descriptors in /proc.
#include "file_faults.h"

#include "file_faults_shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vorbel::testing {

namespace {

// The capability sets of this thread, as the system keeps them.
struct Capabilities {
    // The 0 is the process id, which here means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits each 64-bit set into two 32-bit words, so capabilities 0 to 31 are in
    // data[0].
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    // Call get() first: capset writes all the sets at once, and without it the zeros in `data`
    // would drop every other right. Only the effective set changes; the right stays in the
    // permitted set, which is what lets it be raised again. CAP_CHOWN is 0, so the mask is 1 and
    // effective bits 1011 become 1010.
    bool setChown(bool allowed) {
        constexpr auto Chown = 1u << CAP_CHOWN;
        data[0].effective = allowed ? data[0].effective | Chown : data[0].effective & ~Chown;
        return syscall(SYS_capset, &header, data) == 0;
    }
};

} // namespace

// Root writes all the same.
bool file_faults::modeStopsWrites() {
    return geteuid() != 0;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool makeFifo(const QString& path, QString& why) {
    Q_UNUSED(why);
    // mkfifo fails on a name that is taken, which is why replaceWithFifo passes a new one. A
    // failure here throws and does not return false.
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        throw std::runtime_error("cannot make FIFO " + path.toStdString());
    return true;
}

bool makeHardLink(const QString& from, const QString& to, QString& why) {
    const bool made =
        ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    if (!made)
        why = QStringLiteral("the file system here has no hard links");
    return made;
}

bool linkToNullDevice(const QString& path, QString& why) {
    if (QFile::link(QStringLiteral("/dev/null"), path))
        return true;
    why = QStringLiteral("cannot make a symbolic link here");
    return false;
}

std::unique_ptr<WithoutChownRight> WithoutChownRight::make(QString& why) {
    Capabilities capabilities;
    // The order matters: get() fills the sets that setChown() then changes and writes back.
    if (geteuid() != 0 || !capabilities.get() || !capabilities.setChown(false)) {
        why = QStringLiteral("not running as root, so there is no file of another owner to try");
        return nullptr;
    }
    return std::unique_ptr<WithoutChownRight>(new WithoutChownRight);
}

// Capability sets belong to a thread, so the guard has to be destroyed on the thread that made it.
// A destructor cannot let an exception out, and going on without the right would change what later
// tests see, so failure ends the process.
WithoutChownRight::~WithoutChownRight() {
    Capabilities capabilities;
    if (!capabilities.get() || !capabilities.setChown(true))
        std::abort();
}

bool giveToAnotherUser(const QString& path) {
    // chown takes bare numbers, so no account with this id has to exist.
    constexpr uid_t Someone = 4242;
    // Needs the right that WithoutChownRight takes away, so call it before that guard is made.
    return geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), Someone, Someone) == 0;
}

std::unique_ptr<TinyDisk> TinyDisk::mount(QString& why, const QString& size) {
    std::unique_ptr<TinyDisk> disk(new TinyDisk);
    if (!disk->m_dir.isValid() ||
        !file_faults::run(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=") + size, QStringLiteral("tmpfs"),
                           disk->m_dir.path()})) {
        why = QStringLiteral("mounting a tmpfs is not permitted here");
        // Runs the destructor too, so umount is tried on a folder with nothing mounted; its result
        // is ignored.
        disk.reset();
    }
    return disk;
}

std::optional<int> descriptorsOpenOn(const QString& path) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return std::nullopt;
    // The links in /proc/self/fd name absolute paths, so a relative `path` is made absolute to
    // compare.
    const auto target = QFileInfo(path).absoluteFilePath();
    int count = 0;
    // QDir::System brings in entries whose link leads to no path, such as pipes and sockets. Each
    // match adds 1, so a file opened twice counts 2.
    for (const auto& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget() == target;
    return count;
}

std::optional<int> openDescriptorCount() {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return std::nullopt;
    return static_cast<int>(
        fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace vorbel::testing
