// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute marker and the attribute block as rules for firstMatch, and the attribute scan's
// step over one chunk with them.
#pragma once

#include "attribute_block.h"
#include "core/group_scan.h"

#include <algorithm>
#include <cstdint>

namespace vorbel {

template <class Lanes> struct MarkerRule {
    VORBEL_SCAN_INLINE bool mayMatch(const Byte* at) const {
        return !Lanes::noneInBoth(Lanes::equal(Lanes::load(at), MarkerFirst),
                                  Lanes::equal(Lanes::load(at + 1), MarkerSecond));
    }

    VORBEL_SCAN_INLINE std::uint32_t matches(const Byte* at) const {
        return Lanes::bits(Lanes::both(Lanes::equal(Lanes::load(at), MarkerFirst),
                                       Lanes::equal(Lanes::load(at + 1), MarkerSecond)));
    }
};

// The seven bytes 4 apart of every candidate of a group, combined as bits once each byte has been
// tested against the range.
template <class Lanes> struct BlockRule {
    static constexpr auto Reach = static_cast<std::size_t>(LastAttributeOffset);
    static_assert(Lanes::Width + Reach <= 64);

    VORBEL_SCAN_INLINE static auto valued(const Byte* at) {
        return Lanes::within(Lanes::load(at), LowestAttribute, HighestAttribute);
    }

    // Every group is tested in full. The test costs no more than a quick test of two of the seven
    // bytes would, and on random bytes one group in twenty would pass that, each a branch the
    // processor fails to foresee.
    VORBEL_SCAN_INLINE bool mayMatch(const Byte*) const { return true; }

    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        // Bit n: the byte at + n lies from 1 to 10, for every byte a candidate of the group
        // reaches.
        std::uint64_t inRange = 0;
        for (std::size_t offset = 0; offset < Lanes::Width + Reach; offset += Lanes::Width) {
            const auto from = std::min(offset, Reach);
            inRange |= std::uint64_t{Lanes::bits(valued(at + from))} << from;
        }
        // Bit n then holds for the bytes n, n + 4, ... up to n + 24; it is clear from bit Width on,
        // where those reach past the bits gathered.
        const auto pairs = inRange & inRange >> 4;
        const auto fours = pairs & pairs >> 8;
        return fours & fours >> 12;
    }
};

// The step of the attribute scan over the candidates [first, last) of one chunk: the marker, unless
// an earlier chunk held it, then the first block at or after it.
template <class Lanes>
std::optional<std::size_t> scanAttributeChunk(const Byte* bytes, std::size_t first,
                                              std::size_t last, bool& markerFound) {
    if (!markerFound) {
        const auto marker = firstMatch<Lanes, MarkerRule>(bytes, first, last);
        if (!marker)
            return std::nullopt;
        markerFound = true;
        first = *marker;
    }
    return firstMatch<Lanes, BlockRule>(bytes, first, last);
}

} // namespace vorbel
