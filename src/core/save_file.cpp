#include "save_file.h"

#include <algorithm>

namespace vorbel {

Result<SaveFile> SaveFile::open(const QString& path) {
    if (path.isEmpty())
        return FileError{FileError::Operation::Open, path,
                         QStringLiteral("No file name was given.")};
    platform::NativeFile file;
    if (!file.openExisting(path))
        return FileError{FileError::Operation::Open, path, file.errorString()};
    return SaveFile(path, std::move(file));
}

SaveFile::SaveFile(QString path, platform::NativeFile file)
    : m_path(std::move(path))
    , m_file(std::move(file)) {}

FileError SaveFile::error(FileError::Operation operation) const {
    return FileError{operation, m_path, m_file.errorString()};
}

Result<std::int64_t> SaveFile::length() const {
    const auto size = m_file.size();
    if (size < 0)
        return error(FileError::Operation::Read);
    return size;
}

std::optional<ByteRun> SaveFile::mapped(std::int64_t length) const {
    if (length <= 0)
        return std::nullopt;
    const auto* bytes = m_file.map(length);
    if (!bytes)
        return std::nullopt;
    return ByteRun(bytes, static_cast<std::size_t>(length));
}

Result<QByteArray> SaveFile::read(FilePosition position, std::int64_t count) const {
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    const auto got = readInto(position, std::span(reinterpret_cast<Byte*>(bytes.data()),
                                                  static_cast<std::size_t>(bytes.size())));
    if (!got)
        return got.error();
    bytes.truncate(static_cast<qsizetype>(got.value()));
    return bytes;
}

Result<std::int64_t> SaveFile::readInto(FilePosition position, std::span<Byte> buffer) const {
    const auto got = m_file.readAt(position.offset(), buffer);
    if (got < 0)
        return error(FileError::Operation::Read);
    return got;
}

Status SaveFile::write(FilePosition position, ByteRun run) {
    using Op = FileError::Operation;
    const auto length = m_file.size();
    if (length < 0)
        return error(Op::Write);
    // The part that grows the file goes first: if the disk is full, the bytes the file already
    // held are still untouched, and the file is cut back to its old length.
    const auto inside = static_cast<std::size_t>(std::clamp<std::int64_t>(
        length - position.offset(), 0, static_cast<std::int64_t>(run.size())));
    const bool grows = inside < run.size();
    if ((grows && !m_file.writeAt(position.offset() + static_cast<std::int64_t>(inside),
                                  run.subspan(inside))) ||
        !m_file.writeAt(position.offset(), run.first(inside)) || !m_file.sync()) {
        const auto failed = error(Op::Write);
        if (grows)
            static_cast<void>(m_file.resize(length));
        return failed;
    }
    return {};
}

} // namespace vorbel
