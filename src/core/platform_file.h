#pragma once

#include <QString>

#include <optional>

class QFile;

// The few file operations that differ between Windows and the POSIX systems.
namespace vorbel::platform {

// True when the open file is a regular file on disk, not a FIFO, device or directory.
[[nodiscard]] bool isRegularFile(QFile& file);

// Pushes the bytes written so far to the storage device. Returns the system's reason on failure.
[[nodiscard]] std::optional<QString> syncToDisk(QFile& file);

} // namespace vorbel::platform
