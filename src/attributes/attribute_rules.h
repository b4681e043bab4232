// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute marker and the attribute block as rules for firstMatch, and the attribute scan's
// step over one chunk with them.
#pragma once

#include "attribute_block.h"
#include "core/group_scan.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vorbel {

template <class Lanes> struct MarkerRule {
    VORBEL_SCAN_INLINE auto mayMatch(const Byte* at) const {
        return Lanes::either(Lanes::differ(Lanes::load(at, Offset<0>{}), MarkerFirst),
                             Lanes::differ(Lanes::load(at, Offset<1>{}), MarkerSecond));
    }

    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        return Lanes::zeroBits(mayMatch(at));
    }
};

// The seven bytes 4 apart of every candidate of a group, each byte tested against the range once.
template <class Lanes> struct BlockRule {
    static constexpr auto Reach = static_cast<std::size_t>(LastAttributeOffset);

    // A lane is zero where its byte lies from 1 to 10.
    struct OutsideRange {
        auto operator()(typename Lanes::Vector v) const {
            return Lanes::outside(v, LowestAttribute, HighestAttribute);
        }
    };

    // Bit n set where the seven bytes of the candidate at + n all lie from 1 to 10.
    template <std::size_t... Index>
    VORBEL_SCAN_INLINE static std::uint64_t sevenInRange(const Byte* at,
                                                         std::index_sequence<Index...>) {
        auto outside = Lanes::load(at, Offset<0>{}, OutsideRange{});
        ((outside = Lanes::either(
              outside, Lanes::load(at, Offset<attributeOffset(Index + 1)>{}, OutsideRange{}))),
         ...);
        return Lanes::zeroBits(outside);
    }

    // Every group is tested in full, with no quick test: the test costs no more than a quick test
    // of two of the seven bytes would, and on random bytes one group in twenty would pass that,
    // each a branch the processor fails to foresee.
    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        if constexpr (Lanes::Width + Reach <= 64) {
            // Bit n: the byte at + n lies from 1 to 10, for every byte a candidate of the group
            // reaches.
            std::uint64_t inRange = 0;
            for (std::size_t offset = 0; offset < Lanes::Width + Reach; offset += Lanes::Width) {
                const auto from = std::min(offset, Reach);
                inRange |= Lanes::zeroBits(OutsideRange{}(Lanes::load(at + from))) << from;
            }
            // Bit n then holds for the bytes n, n + 4, ... up to n + 24; it is clear from bit
            // Width on, where those reach past the bits gathered.
            const auto pairs = inRange & inRange >> 4;
            const auto fours = pairs & pairs >> 8;
            return fours & fours >> 12;
        } else {
            // The bits of every byte the group reaches do not fit one word: the tests are
            // combined as lanes instead, those of the bytes 4, 8, ... 24 on as the lanes build
            // them from the tests of the group's bytes.
            return sevenInRange(at, std::make_index_sequence<AttributeCount - 1>{});
        }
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
