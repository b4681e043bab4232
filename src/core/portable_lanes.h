// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes every processor runs: 16 bytes in a vector of the compiler's own, which it builds
// from the processor's vector instructions where it has them (SSE2 on every x86-64).
#pragma once

#include "byte_types.h"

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
    static Vector splat(Byte b) { return Vector{} + b; }
    // A lane is set (all ones) where the test holds and clear (zero) where it does not.
    static Vector equal(Vector v, Byte b) { return reinterpret_cast<Vector>(v == splat(b)); }
    // Moved up by 128 - low, the range low to high starts at the least signed byte, -128, so one
    // signed compare tells it.
    static Vector within(Vector v, Byte low, Byte high) {
        using Signed = signed char __attribute__((vector_size(Width)));
        const auto moved = reinterpret_cast<Signed>(v + splat(static_cast<Byte>(128 - low)));
        const auto bound = reinterpret_cast<Signed>(splat(static_cast<Byte>(high - low + 1 - 128)));
        return reinterpret_cast<Vector>(moved < bound);
    }
    static Vector both(Vector a, Vector b) { return a & b; }
    static Vector either(Vector a, Vector b) { return a | b; }

    static bool noneInBoth(Vector a, Vector b) {
        const Vector common = a & b;
        std::uint64_t words[Width / 8];
        std::memcpy(words, &common, Width);
        return (words[0] | words[1]) == 0;
    }
    // Bit n set where lane n of `mask` is: the top bit of each byte of a word gathered into one
    // byte by a multiplication whose partial products do not overlap.
    static std::uint32_t bits(Vector mask) {
        std::uint64_t words[Width / 8];
        std::memcpy(words, &mask, Width);
        const auto gather = [](std::uint64_t word) {
            return static_cast<std::uint32_t>(
                ((word & 0x8080808080808080u) * 0x0002040810204081u) >> 56);
        };
        return gather(words[0]) | gather(words[1]) << 8;
    }
};

} // namespace vorbel
