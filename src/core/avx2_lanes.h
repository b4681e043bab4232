// SPDX-License-Identifier: GPL-3.0-or-later
// 32 bytes a vector in AVX2's registers; included only between VORBEL_AVX2_BEGIN and
// VORBEL_AVX2_END, and only where VORBEL_WIDE_LANES is set.
#pragma once

#include "byte_types.h"
#include "group_scan.h"

#include <immintrin.h>

#include <cstdint>

namespace vorbel {

struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr std::size_t Width = sizeof(Vector);

    static Vector load(const Byte* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    template <int Distance> static Vector load(const Byte* group, Offset<Distance>) {
        return load(group + Distance);
    }
    static Vector splat(Byte b) { return _mm256_set1_epi8(static_cast<char>(b)); }
    static Vector differ(Vector v, Byte b) { return _mm256_sub_epi8(v, splat(b)); }
    // Moved down by low, the range low to high is 0 to high - low; what lies above stays above 0
    // once high - low is taken off without going below 0.
    static Vector outside(Vector v, Byte low, Byte high) {
        return _mm256_subs_epu8(_mm256_sub_epi8(v, splat(low)),
                                splat(static_cast<Byte>(high - low)));
    }
    static Vector both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector either(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector lowest(Vector a, Vector b) { return _mm256_min_epu8(a, b); }

    static bool anyZero(Vector v) {
        const auto zero = _mm256_cmpeq_epi8(v, _mm256_setzero_si256());
        return _mm256_testz_si256(zero, zero) == 0;
    }
    // Bit n set where lane n is zero.
    static std::uint64_t zeroBits(Vector v) {
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    }
};

} // namespace vorbel
