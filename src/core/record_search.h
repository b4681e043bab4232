// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_source.h"
#include "byte_types.h"
#include "chunked_scan.h"
#include "result.h"
#include "scan_lanes.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace vorbel {

// An item record is found by its type code: three zero bytes, the key byte, then four bytes 255.
inline constexpr ScanReach RecordKeyReach{3, 4};

[[nodiscard]] constexpr std::array<Byte, 8> recordPattern(Byte key) {
    return {0, 0, 0, key, 0xFF, 0xFF, 0xFF, 0xFF};
}

// The first index i in [first, last) at which bytes[i] is the key byte inside that pattern,
// tested with `lanes`. Every index in the range must have its reach inside `bytes`.
[[nodiscard]] std::optional<std::size_t> findRecordKey(ByteRun bytes, std::size_t first,
                                                       std::size_t last, Byte key,
                                                       ScanLanes lanes = fastestLanes());

#if VORBEL_WIDE_LANES
// findRecordKey with AVX2 or AVX-512 lanes, for a processor that runs them.
[[nodiscard]] std::optional<std::size_t> findRecordKeyAvx2(const Byte* bytes, std::size_t first,
                                                           std::size_t last, Byte key);
[[nodiscard]] std::optional<std::size_t> findRecordKeyAvx512(const Byte* bytes, std::size_t first,
                                                             std::size_t last, Byte key);
#endif

// The key position of the first item record at or after `startOffset` (1 or more) among the
// `length` bytes of `source` (a save file, or any byte source), or 0.
template <ByteSource Source>
[[nodiscard]] Result<std::int64_t>
findRecord(const Source& source, std::int64_t length, Byte key, std::int64_t startOffset,
           std::size_t chunkSize = ScanChunk, ScanLanes lanes = fastestLanes()) {
    const auto found = scanChunks(
        source, FilePosition(startOffset).offset(), length, RecordKeyReach,
        [key, lanes](ByteRun chunk, std::size_t first, std::size_t last) {
            return findRecordKey(chunk, first, last, key, lanes);
        },
        chunkSize);
    if (!found)
        return found.error();
    return found.value() ? FilePosition::fromOffset(*found.value()).value() : std::int64_t{0};
}

// The key position of the first item record at or after `StartOffset` in the open save file (or
// any byte source) whose key byte is the first byte of
// `SearchString`, or 0 when there is none. `StartOffset` below 1 is raised to 1, and the
// caller's variable receives it.
template <ByteSource Source>
[[nodiscard]] Result<std::int64_t> SearchFile(const Source& file, QByteArrayView SearchString,
                                              std::int64_t& StartOffset) {
    StartOffset = std::max<std::int64_t>(StartOffset, 1);
    if (SearchString.isEmpty())
        return std::int64_t{0};
    return findRecord(file, file.length(), static_cast<Byte>(SearchString.front()), StartOffset);
}

} // namespace vorbel
