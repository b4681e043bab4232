// SPDX-License-Identifier: GPL-3.0-or-later
// 64 bytes a vector in AVX-512's registers; included only between VORBEL_AVX512_BEGIN and
// VORBEL_AVX512_END, and only where VORBEL_WIDE_LANES is set.
#pragma once

#include "byte_types.h"
#include "group_scan.h"

#include <immintrin.h>

#include <cstdint>

namespace vorbel {

struct Avx512Lanes {
    using Vector = __m512i;
    static constexpr std::size_t Width = sizeof(Vector);

    static Vector load(const Byte* at) { return _mm512_loadu_si512(at); }

    // The bytes at group + Distance, for a group that starts where a vector does in memory. Those
    // after the group are moved along from the group's vector and the next one; those before it
    // are loaded as they stand. The processor loads two vectors a cycle, but only one that
    // straddles two cache lines, and moves bytes between vectors two a cycle, sharing the units
    // with the compares: the split keeps both kinds of unit busy.
    template <int Distance> static Vector load(const Byte* group, Offset<Distance>) {
        if constexpr (Distance < 0) {
            return load(group + Distance);
        } else if constexpr (Distance == 0) {
            return _mm512_load_si512(group);
        } else {
            const auto here = _mm512_load_si512(group);
            const auto next = _mm512_load_si512(group + Width);
            if constexpr (Distance % 4 == 0) {
                return along<Distance / 4>(here, next);
            } else {
                static_assert(Distance < 16);
                // Each 16-byte lane of `here` with the 16 bytes after it.
                const auto after = _mm512_maskz_alignr_epi64(0xFF, next, here, 2);
                return _mm512_alignr_epi8(after, here, Distance);
            }
        }
    }

    // The vector 4 * Dwords bytes on from `here`, continued into `next`. The masked form with
    // every lane taken is the plain instruction; GCC 12 warns of the plain form's lanes left
    // undefined.
    template <int Dwords> static Vector along(Vector here, Vector next) {
        return _mm512_maskz_alignr_epi32(0xFFFF, next, here, Dwords);
    }

    static Vector splat(Byte b) { return _mm512_set1_epi8(static_cast<char>(b)); }
    // A subtraction, not an exclusive or: GCC 12 makes the exclusive or with 255 a ternary logic
    // instruction that also reads a register left from an earlier group, which chains the groups.
    static Vector differ(Vector v, Byte b) { return _mm512_sub_epi8(v, splat(b)); }
    // Moved down by low, the range low to high is 0 to high - low; what lies above stays above 0
    // once high - low is taken off without going below 0.
    static Vector outside(Vector v, Byte low, Byte high) {
        return _mm512_subs_epu8(_mm512_sub_epi8(v, splat(low)),
                                splat(static_cast<Byte>(high - low)));
    }
    static Vector both(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector either(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector lowest(Vector a, Vector b) { return _mm512_min_epu8(a, b); }

    static bool anyZero(Vector v) { return _mm512_testn_epi8_mask(v, v) != 0; }
    // Bit n set where lane n is zero.
    static std::uint64_t zeroBits(Vector v) { return _mm512_testn_epi8_mask(v, v); }
};

} // namespace vorbel
