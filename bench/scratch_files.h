// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"

#include <QString>
#include <QTemporaryDir>

namespace vorbel::bench {

// A temporary directory for the generated files, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir() = default;

    // Whether the directory exists and its file system has `bytes` free.
    [[nodiscard]] bool holds(std::int64_t bytes) const;

    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Creates or replaces the file with exactly these bytes.
[[nodiscard]] bool writeFile(const QString& path, ByteRun bytes);

// The cheapest whole-file read, with the system's own calls: open, read into `buffer` again and
// again until a read comes back short, at the end of the file, close. The path is in the system's
// encoding, converted before the timing. Returns how many bytes came, or -1 when a call failed.
[[nodiscard]] std::int64_t readThrough(const char* path, std::span<Byte> buffer);

} // namespace vorbel::bench
