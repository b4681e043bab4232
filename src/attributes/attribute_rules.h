// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute marker and the attribute block as rules for firstMatch, and the attribute scan's
// step over one chunk with them.
#pragma once

#include "attribute_block.h"
#include "core/group_scan.h"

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
// There is no quick test: the whole test costs no more than a quick test of two of the seven bytes
// would, and on random bytes one group in twenty would pass that, each a branch the processor
// fails to foresee.
template <class Lanes> struct BlockRule {
    using Vector = typename Lanes::Vector;
    static_assert(AttributeCount == 7 && AttributeSpacing == 4,
                  "three doublings of 4 bytes cover seven bytes 4 apart");

    // A lane is zero where its byte lies from 1 to 10.
    VORBEL_SCAN_INLINE static Vector outside(Vector v) {
        return Lanes::outside(v, LowestAttribute, HighestAttribute);
    }

    // A group at an end of the range: bit n set where the seven bytes of the candidate at + n,
    // each read at its offset as the lanes read it, all lie from 1 to 10.
    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        return Lanes::zeroBits(sevenOutside(at, std::make_index_sequence<AttributeCount - 1>{}));
    }

    // Four groups in the middle of the range by doubling: each byte tested against the range once
    // (A), every test OR'd with the one 4 bytes on (B), those with the ones 8 on (C) and those
    // with the ones 12 on, so that lane n holds the bytes n, n + 4, ... n + 24 of its candidate.
    // Each vector's three ORs take the next vector's A, B and C, so each is made once: a pass
    // carries the A of the vector two on from where it stopped, the B of the vector one on and
    // the C of the vector there into the next. Three moves along a vector, where the seven
    // offsets one by one take six.
    struct Carried {
        Vector testsTwoOn;
        Vector pairsOneOn;
        Vector foursHere;
    };

    VORBEL_SCAN_INLINE Carried carriedAt(const Byte* at) const {
        constexpr auto Width = Lanes::Width;
        const auto tests = outside(Lanes::load(at));
        const auto testsOneOn = outside(Lanes::load(at + Width));
        const auto testsTwoOn = outside(Lanes::load(at + 2 * Width));
        const auto pairsOneOn = orAlong<1>(testsOneOn, testsTwoOn);
        return {testsTwoOn, pairsOneOn, orAlong<2>(orAlong<1>(tests, testsOneOn), pairsOneOn)};
    }

    VORBEL_SCAN_INLINE VectorRow<Lanes, 4> fourGroups(const Byte* at, Carried& carried) const {
        VectorRow<Lanes, 4> sevens;
        for (std::size_t group = 0; group < 4; ++group) {
            const auto testsThreeOn = outside(Lanes::load(at + (group + 3) * Lanes::Width));
            const auto pairsTwoOn = orAlong<1>(carried.testsTwoOn, testsThreeOn);
            const auto foursOneOn = orAlong<2>(carried.pairsOneOn, pairsTwoOn);
            sevens[group] = orAlong<3>(carried.foursHere, foursOneOn);
            carried = {testsThreeOn, pairsTwoOn, foursOneOn};
        }
        return sevens;
    }

private:
    template <std::size_t... Index>
    VORBEL_SCAN_INLINE static Vector sevenOutside(const Byte* at, std::index_sequence<Index...>) {
        auto tests = outside(Lanes::load(at, Offset<0>{}));
        ((tests =
              Lanes::either(tests, outside(Lanes::load(at, Offset<attributeOffset(Index + 1)>{})))),
         ...);
        return tests;
    }

    // Each lane of `here` OR'd with the one 4 * Dwords bytes on, continued into `next`.
    template <int Dwords> VORBEL_SCAN_INLINE static Vector orAlong(Vector here, Vector next) {
        return Lanes::either(here, Lanes::template along<Dwords>(here, next));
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
