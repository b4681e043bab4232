#pragma once

#include "byte_types.h"
#include "result.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

// Where the loader can choose between versions of a function, a scan is built for processors with
// AVX2 as well as for every x86-64 one, and the machine runs the faster it supports.
#if defined(__x86_64__) && defined(__gnu_linux__)
#define VORBEL_SCAN_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VORBEL_SCAN_CLONES
#endif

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

// Reads the offsets from `from` to `length` of `source` (a SaveFile, or anything else with its
// readInto) once, in chunks through one buffer, and hands each chunk to `scan` as
// scan(chunk, first, last): look at the candidate indices first <= i < last, whose reach lies
// inside the chunk, and return the index of a match or nothing. Each chunk begins with the last
// before + after bytes of the one before it, so every candidate is looked at once, with its
// reach; `scan` may keep state from one chunk to the next. The result is the 0-based offset of
// the first match, or nothing.
template <class Source, class Scan>
Result<std::optional<std::int64_t>> scanChunks(const Source& source, std::int64_t from,
                                               std::int64_t length, ScanReach reach, Scan&& scan,
                                               std::size_t chunkSize = ScanChunk) {
    const auto carried = reach.before + reach.after;
    std::int64_t chunkStart =
        std::max<std::int64_t>(0, from - static_cast<std::int64_t>(reach.before));
    if (chunkStart >= length)
        return std::optional<std::int64_t>();
    // A file shorter than a chunk needs no more buffer than its bytes; a chunk holds at least one
    // candidate with its reach beside what it carries over, so every full chunk moves on.
    const auto capacity =
        std::max(std::min(chunkSize, static_cast<std::size_t>(length - chunkStart)), carried + 1);
    const auto buffer = std::make_unique_for_overwrite<Byte[]>(capacity);
    std::size_t kept = 0;
    while (true) {
        const auto wanted =
            std::min<std::int64_t>(static_cast<std::int64_t>(capacity - kept),
                                   length - chunkStart - static_cast<std::int64_t>(kept));
        const auto got =
            source.readInto(FilePosition::fromOffset(chunkStart + static_cast<std::int64_t>(kept)),
                            std::span(buffer.get() + kept, static_cast<std::size_t>(wanted)));
        if (!got)
            return got.error();
        const auto filled = kept + static_cast<std::size_t>(got.value());
        if (filled > carried) {
            const auto match =
                scan(ByteRun(buffer.get(), filled), reach.before, filled - reach.after);
            if (match)
                return std::optional(chunkStart + static_cast<std::int64_t>(*match));
        }
        // A file that shrank while it was read ends where its bytes ended.
        if (got.value() < wanted || chunkStart + static_cast<std::int64_t>(filled) >= length)
            return std::optional<std::int64_t>();
        std::memmove(buffer.get(), buffer.get() + filled - carried, carried);
        chunkStart += static_cast<std::int64_t>(filled - carried);
        kept = carried;
    }
}

// Whether `miss(bytes + i)` is zero at any index i in [first, last). `miss` computes a byte
// without a branch, so that a compiler tests many candidates at once.
template <class Miss>
[[nodiscard]] bool anyZero(const Byte* bytes, std::size_t first, std::size_t last, Miss miss) {
    Byte least = 0xFF;
    for (std::size_t i = first; i < last; ++i)
        least = std::min(least, miss(bytes + i));
    return least == 0;
}

// The first index i in [first, last) at which `miss(bytes + i)` is zero. Only a block that holds
// one is gone through again a candidate at a time.
template <class Miss>
[[nodiscard]] std::optional<std::size_t> firstZero(const Byte* bytes, std::size_t first,
                                                   std::size_t last, Miss miss) {
    constexpr std::size_t Block = 64;
    for (std::size_t i = first; i < last; i += Block) {
        const auto end = std::min(i + Block, last);
        if (!anyZero(bytes, i, end, miss))
            continue;
        for (std::size_t j = i; j < end; ++j)
            if (miss(bytes + j) == 0)
                return j;
    }
    return std::nullopt;
}

} // namespace vorbel
