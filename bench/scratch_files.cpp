// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_files.h"

#include <QFile>
#include <QStorageInfo>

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

bool readWholeFile(const QString& path, std::span<Byte> buffer) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return filled == buffer.size();
}

} // namespace vorbel::bench
