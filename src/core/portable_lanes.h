// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes every processor runs: 16 bytes in a vector of the compiler's own, which it builds
// from the processor's vector instructions where it has them (SSE2 on every x86-64).
#pragma once

#include "byte_types.h"
#include "group_scan.h"

#include <cstdint>
#include <cstring>

namespace vorbel {

struct PortableLanes {
    using Vector = Byte __attribute__((vector_size(16)));
    static constexpr std::size_t Width = sizeof(Vector);

    static Vector load(const Byte* at) {
        Vector v;
        std::memcpy(&v, at, Width);
        return v;
    }
    template <int Distance> static Vector load(const Byte* group, Offset<Distance>) {
        return load(group + Distance);
    }
    static Vector splat(Byte b) { return Vector{} + b; }
    static Vector differ(Vector v, Byte b) { return v - splat(b); }
    // Moved down by low, the range low to high is 0 to high - low, and every byte outside it lies
    // above.
    static Vector outside(Vector v, Byte low, Byte high) {
        return reinterpret_cast<Vector>(v - splat(low) > splat(static_cast<Byte>(high - low)));
    }
    static Vector both(Vector a, Vector b) { return a & b; }
    static Vector either(Vector a, Vector b) { return a | b; }
    static Vector lowest(Vector a, Vector b) { return a < b ? a : b; }

    static bool anyZero(Vector v) {
        const auto zero = reinterpret_cast<Vector>(v == splat(0));
        std::uint64_t words[Width / 8];
        std::memcpy(words, &zero, Width);
        return (words[0] | words[1]) != 0;
    }
    // Bit n set where lane n is zero: the top bit of each byte of a word gathered into one byte by
    // a multiplication whose partial products do not overlap.
    static std::uint64_t zeroBits(Vector v) {
        const auto zero = reinterpret_cast<Vector>(v == splat(0));
        std::uint64_t words[Width / 8];
        std::memcpy(words, &zero, Width);
        const auto gather = [](std::uint64_t word) {
            return ((word & 0x8080808080808080u) * 0x0002040810204081u) >> 56;
        };
        return gather(words[0]) | gather(words[1]) << 8;
    }
};

} // namespace vorbel
