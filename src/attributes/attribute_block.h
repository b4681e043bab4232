// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorbel {

// The character's seven attributes, in the order the save file holds them.
inline constexpr std::size_t AttributeCount = 7;
using Attributes = std::array<Byte, AttributeCount>;

// Each attribute is the least significant byte of a big-endian 32-bit value, so the attribute
// bytes of a block lie 4 bytes apart, from offset 0 (ST) to offset 24 (LK).
inline constexpr std::int64_t AttributeSpacing = 4;
inline constexpr std::int64_t LastAttributeOffset = AttributeSpacing * (AttributeCount - 1);
// From the ST byte to the LK byte, the bytes between the values included.
inline constexpr std::int64_t AttributeBlockLength = LastAttributeOffset + 1;

[[nodiscard]] constexpr std::int64_t attributeOffset(std::size_t index) {
    return AttributeSpacing * static_cast<std::int64_t>(index);
}

// The block is searched from the first marker on: the bytes 70 80 ("FP"), upper case only.
inline constexpr Byte MarkerFirst = 70;
inline constexpr Byte MarkerSecond = 80;
inline constexpr Byte LowestAttribute = 1;
inline constexpr Byte HighestAttribute = 10;

// The attribute block as found in a save file: the values and the position of the ST byte.
struct AttributeBlock {
    Attributes values;
    FilePosition position;

    bool operator==(const AttributeBlock&) const = default;
};

} // namespace vorbel
