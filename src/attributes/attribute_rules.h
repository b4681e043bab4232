// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute marker and the attribute block as rules for firstMatch, and the attribute scan's
// step over one chunk with them.
#pragma once

#include "attribute_block.h"
#include "core/group_scan.h"

#include <cstdint>
#include <type_traits>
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

// A lane is zero where its byte lies from 1 to 10.
template <class Lanes>
VORBEL_SCAN_INLINE typename Lanes::Vector outsideAttributeRange(typename Lanes::Vector v) {
    return Lanes::outside(v, LowestAttribute, HighestAttribute);
}

// Four groups of candidates in the middle of a range tested for the block by doubling: each byte
// tested against the range once, then every test combined with the one 4 bytes on, those with
// the ones 8 on and those with the ones 12 on, so that each candidate's result holds its bytes
// 0, 4, ... 24; a pass carries what it worked out ahead of its groups into the next, so that every
// byte is tested and every result moved along once.
static_assert(AttributeCount == 7 && AttributeSpacing == 4,
              "three doublings of 4 bytes cover seven bytes 4 apart");

// The doubling as lanes, for 64 candidates a group, whose bits and those of the bytes after them
// would not fit one word: lanes zero where the candidate matches. The tests of a vector (A) are
// OR'd with those of the next moved along by 4 bytes (B), the B with the next B moved by 8 (C)
// and the C with the next C moved by 12, so a pass carries the A of the vector two on from where
// it stopped, the B of the vector one on and the C of the vector there. Three moves along a
// vector, where the seven offsets one by one take six.
template <class Lanes> struct DoubledLanes {
    using Vector = typename Lanes::Vector;

    struct Carried {
        Vector testsTwoOn;
        Vector pairsOneOn;
        Vector foursHere;
    };

    VORBEL_SCAN_INLINE static Carried carriedAt(const Byte* at) {
        constexpr auto Width = Lanes::Width;
        const auto tests = outsideAttributeRange<Lanes>(Lanes::load(at));
        const auto testsOneOn = outsideAttributeRange<Lanes>(Lanes::load(at + Width));
        const auto testsTwoOn = outsideAttributeRange<Lanes>(Lanes::load(at + 2 * Width));
        const auto pairsOneOn = orAlong<1>(testsOneOn, testsTwoOn);
        return {testsTwoOn, pairsOneOn, orAlong<2>(orAlong<1>(tests, testsOneOn), pairsOneOn)};
    }

    VORBEL_SCAN_INLINE static VectorRow<Lanes, 4> fourGroups(const Byte* at, Carried& carried) {
        VectorRow<Lanes, 4> sevens;
        for (std::size_t group = 0; group < 4; ++group) {
            const auto testsThreeOn =
                outsideAttributeRange<Lanes>(Lanes::load(at + (group + 3) * Lanes::Width));
            const auto pairsTwoOn = orAlong<1>(carried.testsTwoOn, testsThreeOn);
            const auto foursOneOn = orAlong<2>(carried.pairsOneOn, pairsTwoOn);
            sevens[group] = orAlong<3>(carried.foursHere, foursOneOn);
            carried = {testsThreeOn, pairsTwoOn, foursOneOn};
        }
        return sevens;
    }

    // Each lane of `here` OR'd with the one 4 * Dwords bytes on, continued into `next`.
    template <int Dwords> VORBEL_SCAN_INLINE static Vector orAlong(Vector here, Vector next) {
        return Lanes::either(here, Lanes::template along<Dwords>(here, next));
    }
};

// The doubling as bits, a bit a byte set where it lies in the range, for 32 or 16 candidates a
// group: the bits of every byte a group's candidates reach fit one word, which a pass carries,
// and each doubling is a shift and an AND of it. Bits, not lanes: these lanes move bytes between
// vectors only with two instructions or more.
template <class Lanes> struct DoubledBits {
    static constexpr std::size_t Width = Lanes::Width;
    // The vectors whose bits the word holds: a group's and those its candidates reach into.
    static constexpr std::size_t WordVectors =
        (Width + static_cast<std::size_t>(LastAttributeOffset) + Width - 1) / Width;
    static_assert(WordVectors * Width <= 64);

    // Bit n: the byte at + n lies from 1 to 10, for the WordVectors vectors from the next group.
    struct Carried {
        std::uint64_t inRange;
    };

    VORBEL_SCAN_INLINE static std::uint64_t inRange(const Byte* vector) {
        return Lanes::zeroBits(outsideAttributeRange<Lanes>(Lanes::load(vector)));
    }

    VORBEL_SCAN_INLINE static Carried carriedAt(const Byte* at) {
        std::uint64_t bits = 0;
        for (std::size_t vector = 0; vector < WordVectors; ++vector)
            bits |= inRange(at + vector * Width) << (vector * Width);
        return {bits};
    }

    VORBEL_SCAN_INLINE static FourMatches fourGroups(const Byte* at, Carried& carried) {
        constexpr auto GroupBits = (std::uint64_t{1} << Width) - 1;
        FourMatches sevens;
        for (std::size_t group = 0; group < 4; ++group) {
            const auto word = carried.inRange;
            const auto pairs = word & word >> 4;
            const auto fours = pairs & pairs >> 8;
            sevens[group] = (fours & fours >> 12) & GroupBits;
            carried.inRange = word >> Width | inRange(at + (group + WordVectors) * Width)
                                                  << ((WordVectors - 1) * Width);
        }
        return sevens;
    }
};

// The seven bytes 4 apart of every candidate of a group, each byte tested against the range once.
// There is no quick test: the whole test costs no more than a quick test of two of the seven bytes
// would, and on random bytes one group in twenty would pass that, each a branch the processor
// fails to foresee.
template <class Lanes> struct BlockRule {
    using Doubling = std::conditional_t<Lanes::Width + LastAttributeOffset <= 64,
                                        DoubledBits<Lanes>, DoubledLanes<Lanes>>;
    using Carried = typename Doubling::Carried;

    // A group at an end of the range: bit n set where the seven bytes of the candidate at + n,
    // each read at its offset as the lanes read it, all lie from 1 to 10.
    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        return Lanes::zeroBits(sevenOutside(at, std::make_index_sequence<AttributeCount - 1>{}));
    }

    // The groups in the middle, four at a time, by doubling.
    VORBEL_SCAN_INLINE Carried carriedAt(const Byte* at) const { return Doubling::carriedAt(at); }
    VORBEL_SCAN_INLINE auto fourGroups(const Byte* at, Carried& carried) const {
        return Doubling::fourGroups(at, carried);
    }

private:
    template <std::size_t... Index>
    VORBEL_SCAN_INLINE static typename Lanes::Vector sevenOutside(const Byte* at,
                                                                  std::index_sequence<Index...>) {
        auto tests = outsideAttributeRange<Lanes>(Lanes::load(at, Offset<0>{}));
        ((tests = Lanes::either(tests, outsideAttributeRange<Lanes>(
                                           Lanes::load(at, Offset<attributeOffset(Index + 1)>{})))),
         ...);
        return tests;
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
