// SPDX-License-Identifier: GPL-3.0-or-later
#include "odd_places.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vorbel::testing {

namespace {

// Sets or clears the append-only flag of the folder at `path`; whether it could.
bool setAppendOnly(const QString& path, bool on) {
    // O_DIRECTORY makes the open fail for anything but a folder, so a plain file never gets the
    // flag.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The set call replaces the whole flag word, so the other flags are read first and kept. Where
    // the read failed, `flags` is still 0, and the short-circuit below keeps that from being
    // written back.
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
    // Made only once the flag is set, so each guard has a flag to clear. The private constructor
    // is out of reach of std::make_unique.
    return std::unique_ptr<AppendOnlyFolder>(new AppendOnlyFolder(path));
}

AppendOnlyFolder::~AppendOnlyFolder() {
    setAppendOnly(m_path, false);
}

} // namespace vorbel::testing
