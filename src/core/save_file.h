// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"
#include "result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <span>

namespace vorbel {

// A byte run and the position its first byte goes to.
struct PlacedRun {
    FilePosition position;
    ByteRun bytes;
};

// One open save file, opened for reading and writing at byte positions and closed when the
// object goes out of scope, on every way out of the code that holds it. It is never created and
// never truncated by opening it.
class SaveFile {
public:
    // Opens an existing regular file. Directories, FIFOs and devices are refused before anything
    // is read from them.
    [[nodiscard]] static Result<SaveFile> open(const QString& path);

    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] std::int64_t length() const { return m_file->size(); }

    // Reads up to `count` bytes from `position` on. Positions past the end hold no byte, so near
    // the end fewer bytes come back.
    [[nodiscard]] Result<QByteArray> read(FilePosition position, std::int64_t count) const;

    // Fills `buffer` from `position` on, as far as the file reaches; returns how many bytes came.
    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const;

    // Writes all the runs or none. First makes sure that the path still names this open file;
    // then keeps the old bytes of every run, writes the runs and waits until they are on the
    // storage device. On any failure it puts the old bytes back and the file's length, and says
    // whether that worked too.
    [[nodiscard]] Status write(std::span<const PlacedRun> runs);

    // The error of a command that found the file no longer as it read it.
    [[nodiscard]] FileError changed() const;

private:
    SaveFile(QString path, std::unique_ptr<QFile> file);

    [[nodiscard]] FileError error(FileError::Operation operation) const;
    [[nodiscard]] bool namesThisFile() const;
    // Writes `bytes` at `position`; returns how many of them reached the file: all of them, or
    // fewer with the reason in `reason`.
    [[nodiscard]] std::size_t put(FilePosition position, ByteRun bytes, QString& reason);

    QString m_path;
    // Reading does not change the file; the QFile is not movable, the SaveFile is.
    std::unique_ptr<QFile> m_file;
};

} // namespace vorbel
