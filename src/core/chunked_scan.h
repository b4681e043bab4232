#pragma once

#include "byte_types.h"
#include "result.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vorbel {

// Size of the buffer a scan reads the file through: large enough to make the read calls cheap,
// small enough to stay in the processor's cache while it is scanned.
inline constexpr std::size_t DefaultScanChunk = std::size_t{256} * 1024;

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
    std::vector<Byte> buffer(std::max(chunkSize, reach.before + reach.after + 1));
    const auto capacity = static_cast<std::int64_t>(buffer.size());

    std::int64_t chunkStart = std::max<std::int64_t>(0, from - before);
    std::int64_t first = std::max(from - chunkStart, before);
    while (chunkStart < length) {
        const auto wanted = std::min(capacity, length - chunkStart);
        const auto got =
            source.readInto(FilePosition::fromOffset(chunkStart),
                            std::span(buffer.data(), static_cast<std::size_t>(wanted)));
        if (!got)
            return got.error();
        const auto filled = got.value();
        const auto last = filled - after;
        if (first < last) {
            const auto match =
                scan(ByteRun(buffer.data(), static_cast<std::size_t>(filled)),
                     static_cast<std::size_t>(first), static_cast<std::size_t>(last));
            if (match)
                return std::optional(chunkStart + static_cast<std::int64_t>(*match));
        }
        // A file that shrank while it was read ends where the bytes ended.
        if (filled < wanted || chunkStart + filled >= length || last <= before)
            break;
        // The next chunk starts `before` bytes ahead of the first candidate not yet looked at.
        chunkStart += last - before;
        first = before;
    }
    return std::optional<std::int64_t>();
}

} // namespace vorbel
