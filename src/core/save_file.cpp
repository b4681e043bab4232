#include "save_file.h"

#include "platform_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vorbel {

namespace {

QString notARegularFileReason(const QFileInfo& info) {
    return info.isDir() ? QStringLiteral("It is a directory, not a file.")
                        : QStringLiteral("It is not a regular file.");
}

} // namespace

Result<SaveFile> SaveFile::open(const QString& path) {
    using Op = FileError::Operation;
    if (path.isEmpty())
        return FileError{Op::Open, path, QStringLiteral("No file name was given.")};

    // Checked before the open, since opening a FIFO could block the window.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileError{Op::Open, path, notARegularFileReason(info)};

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return FileError{Op::Open, path, file->errorString()};

    // The path may have been swapped for something else between the check and the open.
    if (!platform::isRegularFile(*file))
        return FileError{Op::Open, path, notARegularFileReason(QFileInfo(path))};

    return SaveFile(path, std::move(file));
}

SaveFile::SaveFile(QString path, std::unique_ptr<QFile> file)
    : m_path(std::move(path))
    , m_file(std::move(file)) {}

SaveFile::SaveFile(SaveFile&&) noexcept = default;
SaveFile& SaveFile::operator=(SaveFile&&) noexcept = default;
SaveFile::~SaveFile() = default;

FileError SaveFile::error(FileError::Operation operation, QString reason) const {
    return FileError{operation, m_path, std::move(reason)};
}

bool SaveFile::seek(FilePosition position) const {
    return position.value() >= 1 && m_file->seek(position.offset());
}

Result<std::int64_t> SaveFile::length() const {
    return std::int64_t{m_file->size()};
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
    if (!seek(position))
        return error(FileError::Operation::Read, m_file->errorString());
    std::int64_t filled = 0;
    const auto wanted = static_cast<std::int64_t>(buffer.size());
    while (filled < wanted) {
        const auto got =
            m_file->read(reinterpret_cast<char*>(buffer.data()) + filled, wanted - filled);
        if (got < 0)
            return error(FileError::Operation::Read, m_file->errorString());
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

Status SaveFile::write(FilePosition position, ByteRun run) {
    using Op = FileError::Operation;
    const auto length = m_file->size();
    const auto end = position.offset() + static_cast<std::int64_t>(run.size());
    // The part that grows the file goes first: if the disk is full, the bytes the file already
    // held are still untouched, and the file is cut back to its old length.
    const auto inside = std::clamp<std::int64_t>(length - position.offset(), 0,
                                                 static_cast<std::int64_t>(run.size()));
    if (end > length && !writeAt(FilePosition::fromOffset(position.offset() + inside),
                                 run.subspan(static_cast<std::size_t>(inside)))) {
        const auto reason = m_file->errorString();
        m_file->resize(length);
        return error(Op::Write, reason);
    }
    if (!writeAt(position, run.first(static_cast<std::size_t>(inside))))
        return error(Op::Write, m_file->errorString());
    if (const auto reason = platform::syncToDisk(*m_file))
        return error(Op::Write, *reason);
    return {};
}

bool SaveFile::writeAt(FilePosition position, ByteRun run) {
    const auto size = static_cast<qint64>(run.size());
    return size == 0 || (seek(position) &&
                         m_file->write(reinterpret_cast<const char*>(run.data()), size) == size);
}

} // namespace vorbel
