// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

// The little about an open file that Qt does not offer, asked of the operating system itself.
namespace vorbel::native {

// Which file a name or a handle leads to on its volume, and how many names the file has left.
struct FileIdentity {
    std::uint64_t volume;
    std::uint64_t index;
    std::uint64_t names;

    [[nodiscard]] bool sameFileAs(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
};

// Opens the file at `path` into `file` for reading and writing, the way `mode` asks, if it is an
// existing regular file. The type is that of the file opened, not of whatever the path named a
// moment before; the open itself never waits, as it could for a FIFO or a device. On refusal
// `reason` says why and nothing stays open.
[[nodiscard]] bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                                   QString& reason);

// The identity of the open file, or nothing where the system does not say.
[[nodiscard]] std::optional<FileIdentity> identityOf(QFile& file);
// The identity of the file the path names now, or nothing when it names none.
[[nodiscard]] std::optional<FileIdentity> identityOf(const QString& path);

// Waits until every byte written to the file is on the storage device, not only in the system's
// cache. On failure `reason` says why, in the system's words.
[[nodiscard]] bool flushToDevice(QFile& file, QString& reason);

} // namespace vorbel::native
