// SPDX-License-Identifier: GPL-3.0-or-later
// The first candidate a rule accepts, looked for a group of candidates at a time: a quick test
// for four groups at once, and the whole rule only for the groups of four that pass it.
#pragma once

#include "byte_types.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

// A group's tests are inlined whole into the loop over the groups, so that nothing but the
// vector instructions themselves stands between two groups.
#if defined(__GNUC__)
#define VORBEL_SCAN_INLINE [[gnu::always_inline]] inline
#else
#define VORBEL_SCAN_INLINE inline
#endif

namespace vorbel {

// How far from a group's first candidate a rule looks, as a type, so that lanes can build the
// bytes at each offset in the way that suits it.
template <int Distance> struct Offset {};

// Every set of lanes has the same operations. A test of a byte (`differ`, `outside`) gives a lane
// that is zero where the byte is as the rule wants it and not zero where it is not, so that tests
// OR'd together (`either`) leave zero where all of them hold; `zeroBits` and `anyZero` read that.
//
// One candidate at a time, with the operations of `Lanes`: for a range too short for one group.
// Its own type for each set of lanes, so that it is built with theirs.
template <class Lanes> struct OneLane {
    using Vector = Byte;
    static constexpr std::size_t Width = 1;

    static Vector load(const Byte* at) { return *at; }
    template <int Distance> static Vector load(const Byte* group, Offset<Distance>) {
        return group[Distance];
    }
    static Vector differ(Vector v, Byte b) { return static_cast<Vector>(v - b); }
    static Vector outside(Vector v, Byte low, Byte high) { return low <= v && v <= high ? 0 : 1; }
    static Vector both(Vector a, Vector b) { return a & b; }
    static Vector either(Vector a, Vector b) { return a | b; }
    static Vector lowest(Vector a, Vector b) { return std::min(a, b); }
    static bool anyZero(Vector v) { return v == 0; }
    static std::uint64_t zeroBits(Vector v) { return v == 0 ? 1 : 0; }
};

// The same lanes with every offset read from memory as it stands: for a group that starts
// anywhere, whose bytes past the rule's reach may lie outside the range.
template <class Lanes> struct Unaligned : Lanes {
    using Lanes::load;
    template <int Distance>
    static typename Lanes::Vector load(const Byte* group, Offset<Distance>) {
        return Lanes::load(group + Distance);
    }
    template <int Distance, class Map>
    static typename Lanes::Vector load(const Byte* group, Offset<Distance>, Map map) {
        return map(Lanes::load(group + Distance));
    }
};

// A rule has matches(at), whose bit n is set where the candidate at + n matches, and may have a
// quick test mayMatch(at), whose lane n is zero where that candidate may match and always where
// it does. Bit n of the result set where `rule` accepts the candidate at + n.
template <class Lanes, class Rule>
[[nodiscard]] VORBEL_SCAN_INLINE std::uint64_t groupMatches(const Rule& rule, const Byte* at) {
    if constexpr (requires { rule.mayMatch(at); }) {
        if (!Lanes::anyZero(rule.mayMatch(at)))
            return 0;
    }
    return rule.matches(at);
}

// Whether any candidate of the four groups from `at` on may match: one test for all four.
template <class Lanes, class Rule>
[[nodiscard]] VORBEL_SCAN_INLINE bool fourMayMatch(const Rule& rule, const Byte* at) {
    if constexpr (requires { rule.mayMatch(at); }) {
        constexpr auto Width = Lanes::Width;
        return Lanes::anyZero(Lanes::lowest(
            Lanes::lowest(rule.mayMatch(at), rule.mayMatch(at + Width)),
            Lanes::lowest(rule.mayMatch(at + 2 * Width), rule.mayMatch(at + 3 * Width))));
    } else {
        return true;
    }
}

// The first index i in [first, last) at which Rule<Lanes>{args...} accepts bytes + i, or nothing.
// Every index in the range must have the rule's reach inside the bytes. The groups in the middle
// of the range start where a vector does in memory, so that fewer loads straddle two cache lines,
// and have Lanes::Ahead bytes of the range after them, which some lanes build the bytes at an
// offset from; the groups at the ends are read as they stand.
template <class Lanes, template <class> class Rule, class... Args>
[[nodiscard]] std::optional<std::size_t> firstMatch(const Byte* bytes, std::size_t first,
                                                    std::size_t last, const Args&... args) {
    constexpr auto Width = Lanes::Width;
    if (last - first < Width) {
        const Rule<OneLane<Lanes>> rule{args...};
        for (auto i = first; i < last; ++i)
            if (groupMatches<OneLane<Lanes>>(rule, bytes + i) != 0)
                return i;
        return std::nullopt;
    }
    const Rule<Unaligned<Lanes>> edge{args...};
    const auto firstOf = [](std::size_t at, std::uint64_t matches) {
        return at + static_cast<std::size_t>(std::countr_zero(matches));
    };
    if (const auto matches = groupMatches<Unaligned<Lanes>>(edge, bytes + first))
        return firstOf(first, matches);
    // The second group may overlap the first, whose candidates did not match.
    const auto misaligned = reinterpret_cast<std::uintptr_t>(bytes + first) % Width;
    auto i = first + Width - misaligned;
    const Rule<Lanes> rule{args...};
    // Four groups a pass, with one quick test for all four: on most bytes the loop is loads, a
    // few vector instructions a group and one branch a pass.
    for (; i + 4 * Width + Lanes::Ahead <= last; i += 4 * Width) {
        if (!fourMayMatch<Lanes>(rule, bytes + i)) [[likely]]
            continue;
        for (std::size_t group = 0; group < 4; ++group)
            if (const auto matches = rule.matches(bytes + i + group * Width))
                return firstOf(i + group * Width, matches);
    }
    for (; i + Width < last; i += Width)
        if (const auto matches = groupMatches<Unaligned<Lanes>>(edge, bytes + i))
            return firstOf(i, matches);
    // The last group ends at `last`, over candidates of groups before it that did not match.
    if (const auto matches = groupMatches<Unaligned<Lanes>>(edge, bytes + last - Width))
        return firstOf(last - Width, matches);
    return std::nullopt;
}

} // namespace vorbel
