// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_file.h"

#include "native_file.h"
#include "read_bytes.h"

#include <algorithm>
#include <vector>

namespace vorbel {

namespace {

constexpr QIODevice::OpenMode Mode =
    QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered;

// Whether any byte of `now` is one a write put there in place of a different one: `ours` is
// what it wrote, `before` what the file held there, which ends where the file ended.
bool holdsNewBytes(ByteRun now, ByteRun ours, ByteRun before) {
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] == ours[i] && (i >= before.size() || before[i] != ours[i]))
            return true;
    return false;
}

} // namespace

Result<SaveFile> SaveFile::open(const QString& path) {
    if (path.isEmpty())
        return FileError{FileError::Operation::Open, path,
                         QStringLiteral("No file name was given.")};
    auto file = std::make_unique<QFile>();
    QString reason;
    if (!native::openRegularFile(*file, path, Mode, reason))
        return FileError{FileError::Operation::Open, path, reason};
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
    return readBytes(*this, position, count);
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
    const auto lengthBefore = length();
    std::vector<WrittenRun> written;
    for (const auto& run : runs) {
        auto old = read(run.position, static_cast<std::int64_t>(run.bytes.size()));
        if (!old)
            return old.error();
        written.push_back({run, std::move(old).value(), 0});
    }

    QString reason;
    for (auto& run : written) {
        run.count = put(run.placed.position, run.placed.bytes, reason);
        if (!reason.isEmpty())
            break;
    }
    if (reason.isEmpty() && native::flushToDevice(*m_file, reason))
        return {};
    return FileError{FileError::Operation::Write, m_path, reason, takeBack(written, lengthBefore)};
}

QString SaveFile::takeBack(std::span<const WrittenRun> runs, std::int64_t lengthBefore) {
    std::int64_t lengthLeft = lengthBefore;
    for (const auto& run : runs)
        lengthLeft = std::max(lengthLeft,
                              run.placed.position.offset() + static_cast<std::int64_t>(run.count));
    QString damage;
    bool rewrote = false;
    // The length goes back only if every byte this write added is still there, its own; bytes it
    // added that another program has written over are that program's.
    bool growthIntact = true;
    // Last run first, as they were written.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->count == 0)
            continue;
        const auto ours = run->placed.bytes.first(run->count);
        const auto now = read(run->placed.position, static_cast<std::int64_t>(ours.size()));
        if (!now) {
            damage = now.error().reason;
            growthIntact = false;
            continue;
        }
        const auto old = byteRunOf(run->old);
        const auto before = old.first(std::min(ours.size(), old.size()));
        if (!std::ranges::equal(byteRunOf(now.value()), ours)) {
            // Another program has written here since: its bytes stay, and so does whatever of
            // this write's is left among them.
            if (holdsNewBytes(byteRunOf(now.value()), ours, before))
                damage = QStringLiteral("another program has written to the same bytes since.");
            growthIntact = growthIntact && before.size() == ours.size();
            continue;
        }
        if (std::ranges::equal(before, ours.first(before.size())))
            continue;
        QString failed;
        if (put(run->placed.position, before, failed) < before.size())
            damage = failed;
        rewrote = true;
    }
    if (lengthLeft > lengthBefore && growthIntact) {
        if (length() != lengthLeft)
            damage = QStringLiteral("another program has changed the file's length since.");
        else if (!m_file->resize(lengthBefore))
            damage = m_file->errorString();
        else
            rewrote = true;
    }
    QString flushReason;
    if (rewrote && !native::flushToDevice(*m_file, flushReason) && damage.isEmpty())
        damage = flushReason;
    return damage;
}

} // namespace vorbel
