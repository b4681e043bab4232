#pragma once

#include "byte_types.h"

#include <QString>

#include <cstdint>
#include <functional>

// The one place that speaks to the operating system about files; its two halves, Windows and
// POSIX, offer the same operations.
namespace vorbel::platform {

// An open file as the operating system holds it, closed when the object goes. Every operation
// that fails says why in errorString(), in the system's words where it has them.
class NativeFile {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    ~NativeFile();

    // Opens an existing regular file for reading and writing at any position. Never creates a
    // file, never waits on a FIFO, and refuses directories, FIFOs and devices.
    [[nodiscard]] bool openExisting(const QString& path);

    // The length in bytes, or -1.
    [[nodiscard]] std::int64_t size();
    // Reads from `offset` until `buffer` is full or the file ends; the bytes read, or -1.
    [[nodiscard]] std::int64_t readAt(std::int64_t offset, std::span<Byte> buffer);
    [[nodiscard]] bool writeAt(std::int64_t offset, ByteRun run);
    [[nodiscard]] bool resize(std::int64_t length);
    // Waits until every byte written is on the storage device.
    [[nodiscard]] bool sync();
    // The first `length` bytes mapped into memory for reading, until the file closes or is
    // mapped again; null where the system cannot map it.
    [[nodiscard]] const Byte* map(std::int64_t length);

    [[nodiscard]] const QString& errorString() const { return m_error; }

private:
    bool fail();
    bool fail(QString reason);
    void unmap();
    void close();

    std::intptr_t m_handle = -1;
    std::intptr_t m_mapping = -1;
    const Byte* m_view = nullptr;
    std::int64_t m_viewLength = 0;
    QString m_error;
};

// Runs `read` over bytes of a mapped file. Returns false when the file lost those bytes while
// they were read (another program cut it short), where the system would otherwise end the
// program. `read` must not own anything that needs destroying.
[[nodiscard]] bool readMappedBytes(const std::function<void()>& read);

} // namespace vorbel::platform
