#pragma once

#include "byte_types.h"
#include "platform_file.h"
#include "result.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace vorbel {

// Size of the buffer a scan reads the file through: large enough to make the read calls cheap,
// small enough to stay in the processor's cache while it is scanned.
inline constexpr std::size_t DefaultScanChunk = std::size_t{256} * 1024;

// Files up to this size are read into memory to be scanned; larger ones are mapped, which costs
// more to set up but spares copying the bytes.
inline constexpr std::int64_t MapThreshold = std::int64_t{16} << 20;

// The bytes a scan reads the file into, each chunk placed at the offset within a memory page that
// it has in the file: some processors copy a read several times slower when the two differ by a
// few bytes, as chunks that overlap by a few bytes otherwise would at every step. Not cleared: a
// scan looks only at bytes read into it.
class ScanBuffer {
public:
    explicit ScanBuffer(std::size_t capacity)
        : m_block(std::make_unique_for_overwrite<Byte[]>(capacity + 2 * PageSize))
        , m_capacity(capacity) {}

    [[nodiscard]] std::size_t capacity() const { return m_capacity; }

    // Where `count` bytes, at most the capacity, read from `fileOffset` go.
    [[nodiscard]] std::span<Byte> placeFor(std::int64_t fileOffset, std::size_t count) const {
        const auto toPage = PageSize - reinterpret_cast<std::uintptr_t>(m_block.get()) % PageSize;
        return {m_block.get() + toPage + static_cast<std::size_t>(fileOffset) % PageSize, count};
    }

private:
    static constexpr std::size_t PageSize = 4096;

    std::unique_ptr<Byte[]> m_block;
    std::size_t m_capacity;
};

// Describes the bytes around a candidate that a pattern looks at: a candidate at offset o needs
// the offsets o - before to o + after, all inside the file, or it cannot match.
struct ScanReach {
    std::size_t before;
    std::size_t after;
};

// Reads offsets [from, length) of `source` once, in chunks, and hands each chunk to `scan` as
// scan(chunk, first, last): look at the candidate indices first <= i < last, whose reach lies
// inside the chunk, and return the index of a match or nothing. `scan` may keep state from one
// chunk to the next. The result is the 0-based offset of the first match, or nothing. The source
// is a SaveFile, or anything else with its readInto.
template <class Source, class Scan>
Result<std::optional<std::int64_t>> scanChunks(const Source& source, std::int64_t from,
                                               std::int64_t length, ScanReach reach, Scan&& scan,
                                               std::size_t chunkSize = DefaultScanChunk) {
    const auto before = static_cast<std::int64_t>(reach.before);
    const auto after = static_cast<std::int64_t>(reach.after);
    std::int64_t chunkStart = std::max<std::int64_t>(0, from - before);
    // A file shorter than a chunk needs no more buffer than its bytes; a chunk holds at least one
    // candidate with its reach, so every full chunk moves the scan on.
    const auto unread = static_cast<std::size_t>(std::max<std::int64_t>(length - chunkStart, 0));
    const ScanBuffer buffer(std::max(std::min(chunkSize, unread), reach.before + reach.after + 1));
    const auto capacity = static_cast<std::int64_t>(buffer.capacity());

    // The first candidate, `from` or, nearer the start, the first with room for its reach, lies
    // `before` bytes into the first chunk.
    std::int64_t first = before;
    while (chunkStart < length) {
        const auto wanted = std::min(capacity, length - chunkStart);
        const auto chunk = buffer.placeFor(chunkStart, static_cast<std::size_t>(wanted));
        const auto got = source.readInto(FilePosition::fromOffset(chunkStart), chunk);
        if (!got)
            return got.error();
        const auto filled = got.value();
        const auto last = filled - after;
        if (first < last) {
            const auto match =
                scan(ByteRun(chunk.data(), static_cast<std::size_t>(filled)),
                     static_cast<std::size_t>(first), static_cast<std::size_t>(last));
            if (match)
                return std::optional(chunkStart + static_cast<std::int64_t>(*match));
        }
        // A file that shrank while it was read ends where the bytes ended.
        if (filled < wanted || chunkStart + filled >= length)
            break;
        // The next chunk starts `before` bytes ahead of the first candidate not yet looked at.
        chunkStart += last - before;
        first = before;
    }
    return std::optional<std::int64_t>();
}

// Runs `scan` over offsets [from, length) of `source`, as scanChunks does, but over all the
// bytes at once where the file is large enough to be worth mapping and the system can map it.
template <class Source, class Scan>
Result<std::optional<std::int64_t>> scanBytes(const Source& source, std::int64_t from,
                                              std::int64_t length, ScanReach reach, Scan&& scan,
                                              std::size_t chunkSize = DefaultScanChunk) {
    if constexpr (requires { source.mapped(length); }) {
        const auto bytes = length > MapThreshold ? source.mapped(length) : std::nullopt;
        if (bytes) {
            const auto first = std::max(from, static_cast<std::int64_t>(reach.before));
            const auto last = length - static_cast<std::int64_t>(reach.after);
            std::optional<std::size_t> match;
            const bool intact = first >= last || platform::readMappedBytes([&] {
                                    match = scan(*bytes, static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(last));
                                });
            if (!intact)
                return FileError{FileError::Operation::Read, source.path(),
                                 QStringLiteral("Another program cut the file short while it "
                                                "was being read.")};
            if (!match)
                return std::optional<std::int64_t>();
            return std::optional(static_cast<std::int64_t>(*match));
        }
    }
    return scanChunks(source, from, length, reach, std::forward<Scan>(scan), chunkSize);
}

} // namespace vorbel
