#include "scratch_files.h"

#include <QFile>
#include <QStorageInfo>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const auto size = static_cast<qint64>(buffer.size());
    return file.read(reinterpret_cast<char*>(buffer.data()), size) == size;
}

} // namespace vorbel::bench
