// SPDX-License-Identifier: GPL-3.0-or-later
// The first candidate a rule accepts, looked for a group of candidates at a time: a quick test
// for four groups at once, and the whole rule only for the groups of four that pass it.
#pragma once

#include "byte_types.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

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
};

// Vectors of the lanes side by side; a vector type as a template argument would lose its
// attributes.
template <class Lanes, std::size_t Count> struct VectorRow {
    using Vector = typename Lanes::Vector;
    Vector vectors[Count];

    Vector& operator[](std::size_t index) { return vectors[index]; }
    const Vector& operator[](std::size_t index) const { return vectors[index]; }
};

// The whole results of four groups as bits: bit n of each set where that candidate matches.
using FourMatches = std::array<std::uint64_t, 4>;

// The vectors of the range that a group in the middle of it has after the group: the lanes build
// the bytes at an offset after a group from them, and a rule that tests four groups at once in
// full reads them ahead of the groups it tests.
inline constexpr std::size_t VectorsAhead = 3;

// A rule has matches(at), whose bit n is set where the candidate at + n matches, and either a
// quick test mayMatch(at), whose lane n is zero where that candidate may match and always where it
// does, or a whole test of four groups at once. Bit n of the result set where `rule` accepts the
// candidate at + n.
template <class Lanes, class Rule>
[[nodiscard]] VORBEL_SCAN_INLINE std::uint64_t groupMatches(const Rule& rule, const Byte* at) {
    if constexpr (requires { rule.mayMatch(at); }) {
        if (!Lanes::anyZero(rule.mayMatch(at)))
            return 0;
    }
    return rule.matches(at);
}

// A rule that tests four groups at once in full, a pass of them at a time, carrying what it
// worked out ahead of one pass into the next (its Carried): carriedAt(at) for the first pass from
// `at` on, then fourGroups(at, carried), whose lanes are zero exactly where the candidates of each
// of the four groups from `at` on match, or which gives that as FourMatches.
template <class Rule>
concept TestsFourGroups = requires(const Rule& rule, const Byte* at, typename Rule::Carried& c) {
    { rule.carriedAt(at) } -> std::same_as<typename Rule::Carried>;
    rule.fourGroups(at, c);
};

// What a rule with a quick test carries from one pass to the next.
struct NothingCarried {};

template <class Rule>
[[nodiscard]] VORBEL_SCAN_INLINE auto carriedAt(const Rule& rule, const Byte* at) {
    if constexpr (TestsFourGroups<Rule>)
        return rule.carriedAt(at);
    else
        return NothingCarried{};
}

// The lanes of the four groups from `at` on, each zero where a candidate may match (the quick
// test) or, for a rule that tests four groups in full, where it does.
template <class Lanes, class Rule, class Carried>
[[nodiscard]] VORBEL_SCAN_INLINE auto fourTests(const Rule& rule, const Byte* at,
                                                Carried& carried) {
    if constexpr (TestsFourGroups<Rule>) {
        return rule.fourGroups(at, carried);
    } else {
        constexpr auto Width = Lanes::Width;
        return VectorRow<Lanes, 4>{rule.mayMatch(at), rule.mayMatch(at + Width),
                                   rule.mayMatch(at + 2 * Width), rule.mayMatch(at + 3 * Width)};
    }
}

// The first index i in [first, last) at which Rule<Lanes>{args...} accepts bytes + i, or nothing.
// Every index in the range must have the rule's reach inside the bytes. The groups in the middle
// of the range start where a vector does in memory, so that fewer loads straddle two cache lines,
// and have VectorsAhead vectors of the range after them; the groups at the ends are read as they
// stand.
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
    // Four groups a pass, with one test for all four: on most bytes the loop is loads, a few
    // instructions a group and one branch a pass. A lane of the four groups' lowest is zero where
    // any group's is; a bit of the four groups' OR is set where any group's is.
    constexpr auto Pass = 4 * Width + VectorsAhead * Width;
    if (i + Pass <= last) {
        auto carried = carriedAt(rule, bytes + i);
        for (; i + Pass <= last; i += 4 * Width) {
            const auto tests = fourTests<Lanes>(rule, bytes + i, carried);
            constexpr bool AsBits = std::same_as<std::remove_cvref_t<decltype(tests)>, FourMatches>;
            const bool anyMay = [&] {
                if constexpr (AsBits)
                    return (tests[0] | tests[1] | tests[2] | tests[3]) != 0;
                else
                    return Lanes::anyZero(Lanes::lowest(Lanes::lowest(tests[0], tests[1]),
                                                        Lanes::lowest(tests[2], tests[3])));
            }();
            if (!anyMay) [[likely]]
                continue;
            for (std::size_t group = 0; group < 4; ++group) {
                const auto matches = [&] {
                    if constexpr (AsBits)
                        return tests[group];
                    else if constexpr (TestsFourGroups<Rule<Lanes>>)
                        return Lanes::zeroBits(tests[group]);
                    else
                        return rule.matches(bytes + i + group * Width);
                }();
                if (matches)
                    return firstOf(i + group * Width, matches);
            }
        }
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
