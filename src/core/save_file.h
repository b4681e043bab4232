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

// One open save file, opened for reading and writing at byte positions and closed when the
// object goes out of scope, on every way out of the code that holds it. It is never created and
// never truncated by opening it.
class SaveFile {
public:
    // Opens an existing regular file. Directories, FIFOs and devices are refused, whatever the
    // path named when it was last looked at, before anything is read from them.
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
    // storage device. On any failure it takes back what it wrote, as far as the file still holds
    // it: the old bytes of every run that is still all its own and the length it grew, if the
    // file still has the length it left. Another program's bytes stay. The error says whether
    // new bytes may be left in the file.
    [[nodiscard]] Status write(std::span<const PlacedRun> runs);

    // The error of a command that found the file no longer as it read it.
    [[nodiscard]] FileError changed() const;

private:
    // A run as it was asked for, what the file held there before, and how many of its bytes
    // reached the file.
    struct WrittenRun {
        PlacedRun placed;
        QByteArray old;
        std::size_t count;
    };

    SaveFile(QString path, std::unique_ptr<QFile> file);

    [[nodiscard]] FileError error(FileError::Operation operation) const;
    [[nodiscard]] bool namesThisFile() const;
    // Writes `bytes` at `position`; returns how many of them reached the file: all of them, or
    // fewer with the reason in `reason`.
    [[nodiscard]] std::size_t put(FilePosition position, ByteRun bytes, QString& reason);
    // Takes back what a failed write put into the file, as far as it is still its own; returns
    // why new bytes may be left in the file, or nothing when none are.
    [[nodiscard]] QString takeBack(std::span<const WrittenRun> runs, std::int64_t lengthBefore);

    QString m_path;
    // Reading does not change the file; the QFile is not movable, the SaveFile is.
    std::unique_ptr<QFile> m_file;
};

} // namespace vorbel
