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
//
// Where the source knows its holes, none is read: the bytes of a hole that candidates beside its
// edges look at are zeros put in the buffer, and the candidates whose reach lies wholly inside a
// hole are never handed to `scan`, which must not accept a candidate whose bytes are all zero.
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
    const auto dataFrom = [&](std::int64_t offset) {
        if constexpr (KnowsHoles<Source>)
            return source.dataFrom(offset);
        else
            return DataExtent{offset, length};
    };
    auto data = dataFrom(readFrom);
    std::size_t kept = 0;
    // How many of the bytes at the end of the chunk are of a hole.
    std::size_t holeBytes = 0;
    const Byte* tail = lines;
    while (true) {
        Byte* const at = lines + static_cast<std::size_t>(readFrom) % Line;
        Byte* const chunk = at - kept;
        std::memmove(chunk, tail, kept);
        const auto wanted =
            std::min<std::int64_t>(static_cast<std::int64_t>(capacity - kept), length - readFrom);
        std::int64_t got = 0;
        bool shrank = false;
        if (readFrom < data.begin) {
            got = std::min({wanted, data.begin - readFrom,
                            std::max<std::int64_t>(static_cast<std::int64_t>(carried), 1)});
            std::memset(at, 0, static_cast<std::size_t>(got));
            holeBytes += static_cast<std::size_t>(got);
        } else {
            const auto asked = std::min(wanted, data.end - readFrom);
            const auto read = source.readInto(FilePosition::fromOffset(readFrom),
                                              std::span(at, static_cast<std::size_t>(asked)));
            if (!read)
                return read.error();
            got = read.value();
            // A file that shrank while it was read ends where its bytes ended.
            shrank = got < asked;
            holeBytes = 0;
        }
        const auto filled = kept + static_cast<std::size_t>(got);
        if (filled > carried) {
            if (const auto match = scan(ByteRun(chunk, filled), reach.before, filled - reach.after))
                return std::optional(readFrom - static_cast<std::int64_t>(kept) +
                                     static_cast<std::int64_t>(*match));
        }
        readFrom += got;
        // With the bytes a candidate reaches all zeros, the chunk's end lies so far inside a hole
        // that the next candidate beside data is the one at its other edge.
        if (holeBytes >= carried && readFrom < data.begin)
            readFrom = data.begin;
        if (shrank || readFrom >= length)
            return std::optional<std::int64_t>();
        if (readFrom >= data.end)
            data = dataFrom(readFrom);
        kept = std::min(filled, carried);
        tail = chunk + filled - kept;
    }
}

} // namespace vorbel
