// SPDX-License-Identifier: GPL-3.0-or-later
// The first candidate a rule accepts, looked for a group of candidates at a time: a quick test
// (two compares and one test for the record pattern), and the whole rule only for a group that
// passes it.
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

// One candidate at a time, with the operations of `Lanes`: for a range too short for one group.
// Its own type for each set of lanes, so that it is built with theirs.
template <class Lanes> struct OneLane {
    using Vector = Byte;
    static constexpr std::size_t Width = 1;

    static Vector load(const Byte* at) { return *at; }
    static Vector equal(Vector v, Byte b) { return v == b ? 0xFF : 0; }
    static Vector within(Vector v, Byte low, Byte high) { return low <= v && v <= high ? 0xFF : 0; }
    static Vector both(Vector a, Vector b) { return a & b; }
    static Vector either(Vector a, Vector b) { return a | b; }
    static bool noneInBoth(Vector a, Vector b) { return (a & b) == 0; }
    static std::uint32_t bits(Vector mask) { return mask & 1u; }
};

// Bit n set where `rule` accepts the candidate at + n of the group from `at` on.
template <class Rule>
[[nodiscard]] VORBEL_SCAN_INLINE std::uint64_t groupMatches(const Rule& rule, const Byte* at) {
    return rule.mayMatch(at) ? std::uint64_t{rule.matches(at)} : 0;
}

// The first index i in [first, last) at which Rule<Lanes>{args...} accepts bytes + i, or nothing.
// A rule has mayMatch(at), true where a group of Lanes::Width candidates from `at` on may hold a
// match and always where it does, and matches(at), whose bit n is set where the candidate at + n
// matches. Every index in the range must have the rule's reach inside the bytes.
template <class Lanes, template <class> class Rule, class... Args>
[[nodiscard]] std::optional<std::size_t> firstMatch(const Byte* bytes, std::size_t first,
                                                    std::size_t last, const Args&... args) {
    constexpr auto Width = Lanes::Width;
    if (last - first < Width) {
        const Rule<OneLane<Lanes>> rule{args...};
        for (auto i = first; i < last; ++i)
            if (groupMatches(rule, bytes + i) != 0)
                return i;
        return std::nullopt;
    }
    const Rule<Lanes> rule{args...};
    const auto firstOf = [](std::size_t at, std::uint64_t matches) {
        return at + static_cast<std::size_t>(std::countr_zero(matches));
    };
    if (const auto matches = groupMatches(rule, bytes + first))
        return firstOf(first, matches);
    // The groups after the first start where a vector does in memory, so that fewer of their
    // loads straddle two cache lines; the second may overlap the first, whose candidates did not
    // match.
    const auto misaligned = reinterpret_cast<std::uintptr_t>(bytes + first) % Width;
    // Four groups a pass of the loop: fewer of its own instructions between the groups' tests.
#pragma GCC unroll 4
    for (auto i = first + Width - misaligned; i + Width < last; i += Width)
        if (const auto matches = groupMatches(rule, bytes + i)) [[unlikely]]
            return firstOf(i, matches);
    // The last group ends at `last`, over candidates of groups before it that did not match.
    if (const auto matches = groupMatches(rule, bytes + last - Width))
        return firstOf(last - Width, matches);
    return std::nullopt;
}

} // namespace vorbel
