// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"
#include "core/byte_source.h"
#include "core/chunked_scan.h"
#include "core/result.h"
#include "core/scan_lanes.h"

#include <optional>

namespace vorbel {

// A candidate at offset o looks at the bytes o to o + 24. A marker that close to the end of the
// file leaves no room for a block after it, so those offsets need not be looked at.
inline constexpr ScanReach AttributeReach{0, static_cast<std::size_t>(LastAttributeOffset)};

// One pass over the file, chunk by chunk as `scanChunks` hands them over: first the marker, then
// the first offset at or after it whose seven attribute bytes all lie from 1 to 10. It never goes
// back to looking for a marker, so only the first marker counts.
class AttributeScan {
public:
    explicit AttributeScan(ScanLanes lanes = fastestLanes())
        : m_lanes(lanes) {}

    [[nodiscard]] std::optional<std::size_t> operator()(ByteRun chunk, std::size_t first,
                                                        std::size_t last);

    // The seven values of the block the scan accepted.
    [[nodiscard]] const Attributes& values() const { return m_values; }

private:
    ScanLanes m_lanes;
    bool m_markerFound = false;
    Attributes m_values{};
};

#if VORBEL_WIDE_LANES
// The scan's step over one chunk with AVX2 or AVX-512 lanes, for a processor that runs them.
[[nodiscard]] std::optional<std::size_t>
scanAttributeChunkAvx2(const Byte* bytes, std::size_t first, std::size_t last, bool& markerFound);
[[nodiscard]] std::optional<std::size_t>
scanAttributeChunkAvx512(const Byte* bytes, std::size_t first, std::size_t last, bool& markerFound);
#endif

// The attribute block of the file (a save file, or any byte source), or nothing when there is
// none.
template <ByteSource Source>
[[nodiscard]] Result<std::optional<AttributeBlock>>
findAttributeBlock(const Source& file, std::size_t chunkSize = ScanChunk,
                   ScanLanes lanes = fastestLanes()) {
    AttributeScan scan(lanes);
    const auto found = scanChunks(file, 0, file.length(), AttributeReach, scan, chunkSize);
    if (!found)
        return found.error();
    if (!found.value())
        return std::optional<AttributeBlock>();
    return std::optional(AttributeBlock{scan.values(), FilePosition::fromOffset(*found.value())});
}

} // namespace vorbel
