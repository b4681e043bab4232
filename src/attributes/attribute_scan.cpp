// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_scan.h"

#include <algorithm>

namespace vorbel {

namespace {

// Zero exactly where the marker begins.
VORBEL_SCAN_INLINE Byte markerMiss(const Byte* at) {
    return static_cast<Byte>((at[0] ^ MarkerFirst) | (at[1] ^ MarkerSecond));
}

// Zero exactly where every one of the bytes lies from 1 to 10: shifted down by one, 0 wraps round
// to 255, so the greatest of them lies from 0 to 9 exactly then.
template <std::size_t... Offsets> VORBEL_SCAN_INLINE Byte outOfRange(const Byte* at) {
    Byte greatest = 0;
    ((greatest = std::max(greatest, static_cast<Byte>(at[Offsets] - LowestAttribute))), ...);
    constexpr Byte Span = HighestAttribute - LowestAttribute;
    return static_cast<Byte>(greatest - std::min(greatest, Span));
}

// Zero exactly where all seven attribute bytes lie from 1 to 10.
VORBEL_SCAN_INLINE Byte blockMiss(const Byte* at) {
    return outOfRange<0, 4, 8, 12, 16, 20, 24>(at);
}

// Zero where the first, the middle and the last attribute byte lie from 1 to 10, as in every
// block.
VORBEL_SCAN_INLINE Byte blockEndsMiss(const Byte* at) {
    return outOfRange<0, 12, LastAttributeOffset>(at);
}

VORBEL_SCAN_CLONES std::optional<std::size_t> findMarker(const Byte* bytes, std::size_t first,
                                                         std::size_t last) {
    return firstZero(bytes, first, last, markerMiss, markerMiss);
}

VORBEL_SCAN_CLONES std::optional<std::size_t> findBlock(const Byte* bytes, std::size_t first,
                                                        std::size_t last) {
    return firstZero(bytes, first, last, blockEndsMiss, blockMiss);
}

} // namespace

std::optional<std::size_t> AttributeScan::operator()(ByteRun chunk, std::size_t first,
                                                     std::size_t last) {
    if (!m_markerFound) {
        const auto marker = findMarker(chunk.data(), first, last);
        if (!marker)
            return std::nullopt;
        m_markerFound = true;
        first = *marker;
    }
    const auto block = findBlock(chunk.data(), first, last);
    if (block)
        for (std::size_t index = 0; index < AttributeCount; ++index)
            m_values[index] = chunk[*block + static_cast<std::size_t>(attributeOffset(index))];
    return block;
}

} // namespace vorbel
