// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_files.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace vorbel::bench {

bool ScratchDir::holds(std::int64_t bytes) const {
    return m_dir.isValid() && QStorageInfo(m_dir.path()).bytesAvailable() >= bytes;
}

bool writeFile(const QString& path, ByteRun bytes) {
    QFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

std::int64_t readThrough(const char* path, std::span<Byte> buffer) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::int64_t total = 0;
    ssize_t got = 0;
    // A regular file's read comes back short only at its end: no read is made to learn that.
    do {
        got = ::read(fd, buffer.data(), buffer.size());
        total += std::max<ssize_t>(got, 0);
    } while (got == static_cast<ssize_t>(buffer.size()));
    ::close(fd);
    return got < 0 ? -1 : total;
}

} // namespace vorbel::bench
