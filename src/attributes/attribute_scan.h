// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"
#include "core/chunked_scan.h"
#include "core/result.h"

#include <optional>

namespace vorbel {

// The block is searched from the first marker on: the bytes 70 80 ("FP"), upper case only.
inline constexpr Byte MarkerFirst = 70;
inline constexpr Byte MarkerSecond = 80;
inline constexpr Byte LowestAttribute = 1;
inline constexpr Byte HighestAttribute = 10;

// A candidate at offset o looks at the bytes o to o + 24. A marker that close to the end of the
// file leaves no room for a block after it, so those offsets need not be looked at.
inline constexpr ScanReach AttributeReach{0, static_cast<std::size_t>(LastAttributeOffset)};

// One pass over the file, chunk by chunk as `scanChunks` hands them over: first the marker, then
// the first offset at or after it whose seven attribute bytes all lie from 1 to 10. It never goes
// back to looking for a marker, so only the first marker counts.
class AttributeScan {
public:
    [[nodiscard]] std::optional<std::size_t> operator()(ByteRun chunk, std::size_t first,
                                                        std::size_t last);

    // The seven values of the block the scan accepted.
    [[nodiscard]] const Attributes& values() const { return m_values; }

private:
    bool m_markerFound = false;
    Attributes m_values{};
};

// The attribute block of the file (a SaveFile, or anything else with its length and readInto),
// or nothing when there is none.
template <class Source>
[[nodiscard]] Result<std::optional<AttributeBlock>>
findAttributeBlock(const Source& file, std::size_t chunkSize = ScanChunk) {
    AttributeScan scan;
    const auto found = scanChunks(file, 0, file.length(), AttributeReach, scan, chunkSize);
    if (!found)
        return found.error();
    if (!found.value())
        return std::optional<AttributeBlock>();
    return std::optional(AttributeBlock{scan.values(), FilePosition::fromOffset(*found.value())});
}

} // namespace vorbel
