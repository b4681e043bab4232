// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

// The save file as the operating system itself has it open: each system's calls are in a file of
// their own. A save is read and written at positions through its own handle, with no calls of a
// library's besides, so that a search makes no call that a plain read of the file does not.
namespace vorbel::native {

// A file that the system has open for this program, closed when the object goes: a descriptor on
// Linux, a handle on Windows.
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

// A file just opened, its length then, and how many bytes of the disk it took: fewer than its
// length where it may have holes.
struct OpenedFile {
    OpenFile file;
    std::int64_t length;
    std::int64_t allocated;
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

// Opens the file at `path` for reading and writing if it is an existing regular file. The type and
// the length are those of the file opened, not of whatever the path named a moment before; the
// open itself never waits, as it could for a FIFO or a device. On Windows no other program may
// write the file or put another in its place while it is open. On refusal `reason` says why and
// nothing stays open.
[[nodiscard]] std::optional<OpenedFile> openRegularFile(const QString& path, QString& reason);

// The identity of the open file, or nothing where the system does not say.
[[nodiscard]] std::optional<FileIdentity> identityOf(const OpenFile& file);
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

// Notes whether another program changes the open file (its bytes, its length or its attributes)
// from the moment the watch starts: where the system tells of every change as it happens, through
// that, and through the file's times and length in any case. On Windows the open file keeps
// every other writer out, so there is nothing to watch.
class ChangeWatch {
public:
    ChangeWatch();
    // Watches the file open as `file`, which the path names.
    [[nodiscard]] static ChangeWatch start(const OpenFile& file, const QString& path);
    ~ChangeWatch();

    ChangeWatch(ChangeWatch&& other) noexcept;
    ChangeWatch& operator=(ChangeWatch&& other) noexcept;

    // Whether the path still names the file open as `file`, which still has a name, and, where
    // the watch was started, no other program changed the file since.
    [[nodiscard]] bool stillAsOpened(const OpenFile& file, const QString& path) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// How a step on the way to a whole new save file went: done, or stopped because a new file
// cannot take the save's place here, so that the command writes into the save itself, or failed
// for another reason before the save was touched; or, at the last step, the new file took the
// save's place but the system could not make sure that this will outlast a power cut.
enum class Progress { Done, WriteInPlace, Failed, Unconfirmed };

// The name of the new file made beside the save named `saveName`.
[[nodiscard]] inline QString newFileName(const QString& saveName) {
    return QLatin1Char('.') + saveName + QStringLiteral(".vorbel");
}

// Removes what a command that was killed may have left beside the save at `path`: a new file
// that never took its place.
void removeLeftNewFile(const QString& path);

// The whole new file that a command makes beside the save, in the save's own folder, to put in
// its place with one rename. Its name starts with a dot and names the save, so no listing of save
// slots takes it for a save. It is removed when it goes out of scope, unless it took the save's
// place.
class NewFile {
public:
    NewFile();
    ~NewFile();

    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes it beside the save at `path`, open as `save`, as the save is: its owner and group,
    // its mode and extended attributes, and its bytes, holes kept as holes. WriteInPlace where a
    // rename would change what the file is (it has another name, the path is a link, it has an
    // owner or group the new file cannot be given) or where the folder takes no new file or its
    // disk has no room for one.
    [[nodiscard]] Progress make(const OpenFile& save, const QString& path, QString& reason);

    // Writes `bytes` at the 0-based `offset`.
    [[nodiscard]] Progress write(std::int64_t offset, ByteRun bytes, QString& reason);

    // Waits until it is on the storage device.
    [[nodiscard]] Progress flush(QString& reason);

    // Puts it in the save's place with one rename; from then on `save` is it, open as the save was.
    [[nodiscard]] Progress replace(OpenFile& save, QString& reason);

    // Waits until the rename is on the storage device too: Done, or Unconfirmed.
    [[nodiscard]] Progress flushFolder(QString& reason);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vorbel::native
