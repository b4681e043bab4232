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

// The identity of the open file, or nothing where the system does not say.
[[nodiscard]] std::optional<FileIdentity> identityOf(QFile& file);
// The identity of the file the path names now, or nothing when it names none.
[[nodiscard]] std::optional<FileIdentity> identityOf(const QString& path);

// Waits until every byte written to the file is on the storage device, not only in the system's
// cache. On failure `reason` says why, in the system's words.
[[nodiscard]] bool flushToDevice(QFile& file, QString& reason);

} // namespace vorbel::native
