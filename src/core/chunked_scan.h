// SPDX-License-Identifier: GPL-3.0-or-later
// A file read once, in chunks through one buffer, for a scan that looks at each chunk in turn.
#pragma once

#include "byte_source.h"
#include "byte_types.h"
#include "result.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace vorbel {

// How much of the file one read brings in: large enough to make the read calls cheap, small
// enough to stay in the processor's cache while it is scanned.
inline constexpr std::size_t ScanChunk = std::size_t{256} * 1024;

// The bytes around a candidate that a rule looks at: a candidate at offset o needs the offsets
// o - before to o + after, all inside the file, or it cannot match.
struct ScanReach {
    std::size_t before;
    std::size_t after;
};

// Reads the offsets from `from` to `length` of `source` (a save file, or any byte source) once,
// in chunks through one buffer, and hands each chunk to `scan` as
// scan(chunk, first, last): look at the candidate indices first <= i < last, whose reach lies
// inside the chunk, and return the index of a match or nothing. Each chunk begins with the last
// before + after bytes of the one before it, so every candidate is looked at once, with its
// reach; `scan` may keep state from one chunk to the next. The result is the 0-based offset of
// the first match, or nothing.
template <ByteSource Source, class Scan>
Result<std::optional<std::int64_t>> scanChunks(const Source& source, std::int64_t from,
                                               std::int64_t length, ScanReach reach, Scan&& scan,
                                               std::size_t chunkSize = ScanChunk) {
    // The system copies a read several times slower where the bytes land at another offset
    // within a cache line than the one they have in the file, so each read goes to a place in
    // the buffer that lines up with the file, the carried bytes just before it.
    constexpr std::size_t Line = 64;
    const auto carried = reach.before + reach.after;
    std::int64_t readFrom =
        std::max<std::int64_t>(0, from - static_cast<std::int64_t>(reach.before));
    if (readFrom >= length)
        return std::optional<std::int64_t>();
    // A file shorter than a chunk needs no more buffer than its bytes; a chunk holds at least one
    // candidate beside what it carries over, so every chunk moves on.
    const auto capacity =
        std::max(std::min(chunkSize, static_cast<std::size_t>(length - readFrom)), carried + 1);
    // Kept from one scan to the next: a fresh buffer would cost the system a page fault for each
    // of its pages, on every scan.
    thread_local std::vector<Byte> block;
    block.resize(std::max(block.size(), capacity + carried + 3 * Line));
    const auto lineStart = (Line - reinterpret_cast<std::uintptr_t>(block.data()) % Line) % Line;
    Byte* const lines = block.data() + lineStart + (carried + Line - 1) / Line * Line;
    std::size_t kept = 0;
    const Byte* tail = lines;
    while (true) {
        Byte* const at = lines + static_cast<std::size_t>(readFrom) % Line;
        Byte* const chunk = at - kept;
        std::memmove(chunk, tail, kept);
        const auto wanted =
            std::min<std::int64_t>(static_cast<std::int64_t>(capacity - kept), length - readFrom);
        const auto got = source.readInto(FilePosition::fromOffset(readFrom),
                                         std::span(at, static_cast<std::size_t>(wanted)));
        if (!got)
            return got.error();
        const auto filled = kept + static_cast<std::size_t>(got.value());
        if (filled > carried) {
            if (const auto match = scan(ByteRun(chunk, filled), reach.before, filled - reach.after))
                return std::optional(readFrom - static_cast<std::int64_t>(kept) +
                                     static_cast<std::int64_t>(*match));
        }
        readFrom += got.value();
        // A file that shrank while it was read ends where its bytes ended.
        if (got.value() < wanted || readFrom >= length)
            return std::optional<std::int64_t>();
        kept = carried;
        tail = chunk + filled - carried;
    }
}

} // namespace vorbel
