#pragma once

#include "byte_types.h"
#include "platform_file.h"
#include "result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorbel {

// One open save file, opened for reading and writing at byte positions and closed when the
// object goes out of scope, on every way out of the code that holds it.
class SaveFile {
public:
    // Opens an existing regular file without truncating it. Never creates a file, and refuses
    // directories, FIFOs and devices before reading anything from them.
    [[nodiscard]] static Result<SaveFile> open(const QString& path);

    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] Result<std::int64_t> length() const;

    // Reads up to `count` bytes from `position` on. Positions past the end hold no byte, so near
    // the end fewer bytes come back.
    [[nodiscard]] Result<QByteArray> read(FilePosition position, std::int64_t count) const;

    // The first `length` bytes, mapped into memory until the file closes; nothing where the
    // system cannot map them, or `length` is 0.
    [[nodiscard]] std::optional<ByteRun> mapped(std::int64_t length) const;

    // Fills `buffer` from `position` on, as far as the file reaches; returns how many bytes came.
    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const;

    // Writes the run unchanged at `position` and the positions after it, extending the file when
    // the run reaches past its end, and waits until the bytes are on the storage device. A write
    // that fails leaves the file no longer than it was, and one that fails for want of space
    // leaves it exactly as it was.
    [[nodiscard]] Status write(FilePosition position, ByteRun run);

private:
    SaveFile(QString path, platform::NativeFile file);

    [[nodiscard]] FileError error(FileError::Operation operation) const;

    QString m_path;
    // Reading does not change the file, only what the handle last had to say.
    mutable platform::NativeFile m_file;
};

} // namespace vorbel
