// SPDX-License-Identifier: GPL-3.0-or-later
#include "odd_places.h"

#include "file_faults_shared.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vorbel::testing {

namespace {

// What statfs tells of a file system mounted through FUSE.
constexpr decltype(statfs::f_type) FuseMagic = 0x65735546;

// Sets or clears the append-only flag of the folder at `path`; whether it could.
bool setAppendOnly(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    set = set && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return set;
}

} // namespace

std::unique_ptr<AppendOnlyFolder> AppendOnlyFolder::make(const QString& path, QString& why) {
    if (!setAppendOnly(path, true)) {
        why = QStringLiteral("a folder cannot be made append-only here (root on a file system "
                             "with the flag is needed)");
        return nullptr;
    }
    return std::unique_ptr<AppendOnlyFolder>(new AppendOnlyFolder(path));
}

AppendOnlyFolder::~AppendOnlyFolder() {
    setAppendOnly(m_path, false);
}

std::unique_ptr<FatDisk> FatDisk::mount(QString& why) {
    std::unique_ptr<FatDisk> disk(new FatDisk);
    const auto image = disk->m_dir.filePath(QStringLiteral("fat.img"));
    const auto mountPoint = disk->m_dir.filePath(QStringLiteral("disk"));
    const auto fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    // Where the search path of a plain user leaves the system's own tools out.
    const auto mkfs = QStandardPaths::findExecutable(
        QStringLiteral("mkfs.fat"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (fusefat.isEmpty() || mkfs.isEmpty() || !QFile::exists(QStringLiteral("/dev/fuse"))) {
        why = QStringLiteral("fusefat, mkfs.fat or /dev/fuse is not here");
        return nullptr;
    }
    QFile file(image);
    if (!disk->m_dir.isValid() || !QDir().mkdir(mountPoint) || !file.open(QIODevice::WriteOnly) ||
        !file.resize(8 * 1024 * 1024))
        throw std::runtime_error("cannot make the FAT image");
    file.close();
    if (!file_faults::run(mkfs, {image})) {
        why = QStringLiteral("mkfs.fat could not make a FAT image here");
        return nullptr;
    }
    // In the foreground, as a child of this process that dies with it, so that the system takes
    // the disk away however the test ends: a mount whose program hangs would hang every look at
    // the machine's disks.
    disk->m_program.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    disk->m_program.start(fusefat, {QStringLiteral("-f"), QStringLiteral("-o"),
                                    QStringLiteral("rw+,auto_unmount"), image, mountPoint});
    if (!disk->m_program.waitForStarted() || !disk->mounted()) {
        why = QStringLiteral("the FAT image could not be mounted through FUSE here");
        return nullptr;
    }
    return disk;
}

bool FatDisk::mounted() {
    constexpr int Tries = 500;
    for (int i = 0; i < Tries && m_program.state() == QProcess::Running; ++i) {
        struct statfs status {};
        if (statfs(QFile::encodeName(filePath({})).constData(), &status) == 0 &&
            status.f_type == FuseMagic)
            return true;
        m_program.waitForFinished(10);
    }
    return false;
}

FatDisk::~FatDisk() {
    if (m_program.state() != QProcess::Running)
        return;
    file_faults::run(QStringLiteral("fusermount"), {QStringLiteral("-u"), filePath({})});
    if (!m_program.waitForFinished())
        m_program.kill();
    m_program.waitForFinished();
}

QString FatDisk::filePath(const QString& name) const {
    return m_dir.filePath(QStringLiteral("disk/") + name);
}

} // namespace vorbel::testing
