#include "attribute_scan.h"

namespace vorbel {

namespace {

// Zero exactly where the marker begins.
Byte markerMiss(const Byte* at) {
    return static_cast<Byte>((at[0] ^ MarkerFirst) | (at[1] ^ MarkerSecond));
}

// Zero where the byte lies from 1 to 10.
Byte outOfRange(Byte value) {
    return static_cast<Byte>(static_cast<Byte>(value - LowestAttribute) >
                             HighestAttribute - LowestAttribute);
}

// Zero exactly where all seven attribute bytes lie from 1 to 10.
Byte blockMiss(const Byte* at) {
    Byte miss = 0;
    for (std::size_t index = 0; index < AttributeCount; ++index)
        miss |= outOfRange(at[attributeOffset(index)]);
    return miss;
}

// Zero where the first and the last attribute byte lie from 1 to 10, as in every block.
Byte blockEndsMiss(const Byte* at) {
    return static_cast<Byte>(outOfRange(at[0]) | outOfRange(at[LastAttributeOffset]));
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

bool beginsWithAttributeBlock(ByteRun bytes) {
    return bytes.size() > static_cast<std::size_t>(LastAttributeOffset) &&
           blockMiss(bytes.data()) == 0;
}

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
