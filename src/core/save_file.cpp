// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_file.h"

#include "native_file.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vorbel {

namespace {

constexpr QIODevice::OpenMode Mode =
    QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered;

ByteRun bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const Byte*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace

Result<SaveFile> SaveFile::open(const QString& path) {
    const auto refused = [&path](const QString& reason) {
        return FileError{FileError::Operation::Open, path, reason};
    };
    if (path.isEmpty())
        return refused(QStringLiteral("No file name was given."));
    // Opening a FIFO could wait for a writer, and a device is no save: neither is opened.
    const QFileInfo info(path);
    if (info.isDir())
        return refused(QStringLiteral("It is a directory, not a file."));
    if (info.exists() && !info.isFile())
        return refused(QStringLiteral("It is not a regular file."));
    auto file = std::make_unique<QFile>(path);
    if (!file->open(Mode))
        return refused(file->errorString());
    return SaveFile(path, std::move(file));
}

SaveFile::SaveFile(QString path, std::unique_ptr<QFile> file)
    : m_path(std::move(path))
    , m_file(std::move(file)) {}

FileError SaveFile::error(FileError::Operation operation) const {
    return FileError{operation, m_path, m_file->errorString()};
}

FileError SaveFile::changed() const {
    return FileError{FileError::Operation::Changed, m_path, {}};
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
    // A scan reads on where the last read ended: no call to the system to seek there.
    if (m_file->pos() != position.offset() && !m_file->seek(position.offset()))
        return error(FileError::Operation::Read);
    std::int64_t filled = 0;
    while (filled < static_cast<std::int64_t>(buffer.size())) {
        const auto got = m_file->read(reinterpret_cast<char*>(buffer.data()) + filled,
                                      static_cast<qint64>(buffer.size()) - filled);
        if (got < 0)
            return error(FileError::Operation::Read);
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

bool SaveFile::namesThisFile() const {
    const auto open = native::identityOf(*m_file);
    const auto named = native::identityOf(m_path);
    return open && named && open->sameFileAs(*named) && open->names > 0;
}

std::size_t SaveFile::put(FilePosition position, ByteRun bytes, QString& reason) {
    if (!m_file->seek(position.offset())) {
        reason = m_file->errorString();
        return 0;
    }
    // Qt reports no reason for a short write; writing the rest gives the system's.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto put = m_file->write(reinterpret_cast<const char*>(bytes.data()) + written,
                                       static_cast<qint64>(bytes.size() - written));
        if (put <= 0) {
            reason = m_file->errorString();
            break;
        }
        written += static_cast<std::size_t>(put);
    }
    return written;
}

Status SaveFile::write(std::span<const PlacedRun> runs) {
    if (!namesThisFile())
        return changed();
    const auto length = this->length();
    std::vector<QByteArray> old;
    for (const auto& run : runs) {
        auto bytes = read(run.position, static_cast<std::int64_t>(run.bytes.size()));
        if (!bytes)
            return bytes.error();
        old.push_back(std::move(bytes).value());
    }

    QString reason;
    std::vector<std::size_t> written;
    for (const auto& run : runs) {
        written.push_back(put(run.position, run.bytes, reason));
        if (!reason.isEmpty())
            break;
    }
    if (reason.isEmpty() && native::flushToDevice(*m_file, reason))
        return {};

    // Only the bytes that reached the file go back, last run first: writing old bytes where
    // nothing was written could need space that a full disk no longer has.
    QString undoReason;
    for (auto i = written.size(); i-- > 0;) {
        const auto rewritten =
            bytesOf(old[i]).first(std::min(written[i], static_cast<std::size_t>(old[i].size())));
        QString failed;
        if (put(runs[i].position, rewritten, failed) < rewritten.size())
            undoReason = failed;
    }
    if (this->length() != length && !m_file->resize(length))
        undoReason = m_file->errorString();
    QString flushReason;
    if (!native::flushToDevice(*m_file, flushReason) && undoReason.isEmpty())
        undoReason = flushReason;
    return FileError{FileError::Operation::Write, m_path, reason, undoReason};
}

} // namespace vorbel
