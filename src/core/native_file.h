// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

// The save file and its folder as the operating system itself has them open: each system's calls
// are in a file of their own, and the order in which a command takes its steps is in save_file.cpp
// alone. A save is read and written at positions through its own handle, with no calls of a
// library's besides, so that a search makes no call that a plain read of the file does not.
namespace vorbel::native {

// A file or folder that the system has open for this program, closed when the object goes: a
// descriptor on Linux, a handle on Windows.
class OpenFile {
public:
    static constexpr std::intptr_t Invalid = -1;

    OpenFile() = default;
    explicit OpenFile(std::intptr_t handle)
        : m_handle(handle) {}
    ~OpenFile() { close(); }

    OpenFile(OpenFile&& other) noexcept
        : m_handle(std::exchange(other.m_handle, Invalid)) {}
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, Invalid);
        }
        return *this;
    }

    [[nodiscard]] std::intptr_t handle() const { return m_handle; }
    [[nodiscard]] bool isOpen() const { return m_handle != Invalid; }
    void close();

private:
    std::intptr_t m_handle = Invalid;
};

// Which file a name or a handle leads to on its volume, and how many names the file has left.
struct FileIdentity {
    std::uint64_t volume;
    std::uint64_t index;
    std::uint64_t names;

    [[nodiscard]] bool sameFileAs(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
};

// Where the save is: its folder, opened once, and its name in it. Every step after the open goes
// through the folder's handle, so that no link or folder swapped in between two steps can send a
// step elsewhere. On Windows the folder is held open so that nobody can rename or remove it.
struct SavePlace {
    OpenFile folder;
    QString folderPath;
    QString name;
};

// Why an open failed: another Vorbel run is changing the save (its turn), or the system refused.
enum class OpenFailure { Busy, Refused };

// The save just opened: its handle, its length then, how many bytes of the disk it took (fewer
// than its length where it may have holes), and whether its name in the folder is a symbolic link
// to it.
struct OpenedSave {
    OpenFile file;
    std::int64_t length;
    std::int64_t allocated;
    bool throughLink;
};

// Whether the path's bytes come back as they are from the name Qt gives them: a name that is not
// valid UTF-8 reads as another name, which may lead to another file.
[[nodiscard]] bool nameReadsBack(const QString& path);

// Opens the folder of the save at `path` and keeps the save's name in it.
[[nodiscard]] std::optional<SavePlace> openPlace(const QString& path, QString& reason);

// Takes this run's turn at the save's folder for as long as the folder stays open, where no other
// Vorbel run has it: false where one has. A folder whose system keeps no turns gives it at once.
[[nodiscard]] bool takeTurn(const SavePlace& place);
// Gives the turn back before the folder is closed.
void giveTurnBack(const SavePlace& place);

// Opens the save in its folder for reading and writing if it is an existing regular file. The
// type and the length are those of the file opened, not of whatever the name named a moment
// before; the open itself never waits, as it could for a FIFO or a device. On Windows no other
// program may write the file or put another in its place while it is open, and an open that
// another run holds fails as Busy. On failure `reason` says why and nothing stays open.
[[nodiscard]] std::optional<OpenedSave> openSave(const SavePlace& place, OpenFailure& failure,
                                                 QString& reason);

// The identity of the open file, or nothing where the system does not say.
[[nodiscard]] std::optional<FileIdentity> identityOf(const OpenFile& file);
// The identity of the file that the save's name leads to now, or nothing when it leads to none.
[[nodiscard]] std::optional<FileIdentity> identityAt(const SavePlace& place, bool throughLink);
// The identity of the file the path names now, or nothing when it names none.
[[nodiscard]] std::optional<FileIdentity> identityOf(const QString& path);

// The length the open file has now, or nothing where the system does not say.
[[nodiscard]] std::optional<std::int64_t> lengthOf(const OpenFile& file);

// Fills `buffer` from the 0-based `offset` on, as far as the file reaches, without moving the
// file's position; returns how many bytes came, or nothing with the system's reason.
[[nodiscard]] std::optional<std::int64_t> readAt(const OpenFile& file, std::int64_t offset,
                                                 std::span<Byte> buffer, QString& reason);

// Writes `bytes` at the 0-based `offset`; returns how many of them reached the file: all of them,
// or fewer with the system's reason in `reason`.
[[nodiscard]] std::size_t writeAt(const OpenFile& file, std::int64_t offset, ByteRun bytes,
                                  QString& reason);

// Gives the open file the length `length`, cutting it or growing it with zero bytes.
[[nodiscard]] bool resize(const OpenFile& file, std::int64_t length, QString& reason);

// Waits until every byte written to the file is on the storage device, not only in the system's
// cache. On failure `reason` says why, in the system's words.
[[nodiscard]] bool flushToDevice(const OpenFile& file, QString& reason);

// Whether the folder takes no new file to put in the save's place: one marked append-only or
// immutable, in which a new file could neither take the save's place nor be removed again, or one
// that may be passed through but not read, which cannot be flushed.
[[nodiscard]] bool folderTakesNoNewFile(const SavePlace& place);

// How a step on the way to a whole new save file went: done, or stopped because a new file
// cannot take the save's place here, so that the command writes into the save itself, or
// stopped because another program changed the save since it was opened, or failed for another
// reason before the save was touched; or, at the last step, the new file took the save's place
// but the system could not make sure that this will outlast a power cut.
enum class Progress { Done, WriteInPlace, Changed, Failed, Unconfirmed };

// Removes what killed runs may have left in the save's folder: only the new files of this
// program's own pattern, regular files with one name, whose owner is this user or the save's.
// Whatever else stands there is never followed, opened or removed.
void removeLeftovers(const SavePlace& place, const OpenFile& save);

// The whole new file that a command makes in the save's folder, to put in the save's place with
// one rename. Where the system can make a file without a name, it has none until it is whole;
// elsewhere its name is one of its own for each command, made only where no name stands. Nobody
// but its owner can open it until it has the save's access. It is removed when it goes out of
// scope, unless it took the save's place.
class NewFile {
public:
    explicit NewFile(const SavePlace& place);
    ~NewFile();

    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes it in the folder, open to its owner alone.
    [[nodiscard]] Progress create(QString& reason);

    // Gives it the save's access list, or none where the save has none, the save's other
    // extended attributes and the file flags that the file system keeps: before any byte of the
    // save goes into it.
    [[nodiscard]] Progress takeAccessOf(const OpenFile& save, QString& reason);

    // Copies every byte of the save, `length` long, into it, holes kept as holes.
    [[nodiscard]] Progress copyFrom(const OpenFile& save, std::int64_t length, QString& reason);

    // Writes `bytes` at the 0-based `offset`.
    [[nodiscard]] Progress write(std::int64_t offset, ByteRun bytes, QString& reason);

    // Gives it the save's owner and group where they differ from its own, and then the save's
    // mode: WriteInPlace where the save's owner cannot be given.
    [[nodiscard]] Progress takeOwnerAndModeOf(const OpenFile& save, QString& reason);

    // Waits until it is on the storage device.
    [[nodiscard]] Progress flush(QString& reason);

    // Puts it in the save's place with one rename; from then on `save` is it, open as the save was.
    [[nodiscard]] Progress replace(OpenFile& save, QString& reason);

    // Waits until the rename is on the storage device too: Done, or Unconfirmed.
    [[nodiscard]] Progress flushFolder(QString& reason);

private:
    struct State;
    const SavePlace& m_place;
    std::unique_ptr<State> m_state;
};

} // namespace vorbel::native
