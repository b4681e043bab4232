// SPDX-License-Identifier: GPL-3.0-or-later
// 32 bytes a vector in AVX2's registers; included only between VORBEL_AVX2_BEGIN and
// VORBEL_AVX2_END, and only where VORBEL_AVX2_LANES is set.
#pragma once

#include "byte_types.h"

#include <immintrin.h>

#include <cstdint>

namespace vorbel {

struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr std::size_t Width = sizeof(Vector);

    static Vector load(const Byte* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    static Vector splat(Byte b) { return _mm256_set1_epi8(static_cast<char>(b)); }
    // A lane is set (all ones) where the test holds and clear (zero) where it does not.
    static Vector equal(Vector v, Byte b) { return _mm256_cmpeq_epi8(v, splat(b)); }
    // Moved up by 128 - low, the range low to high starts at the least signed byte, -128, so one
    // signed compare tells it.
    static Vector within(Vector v, Byte low, Byte high) {
        const auto moved = _mm256_add_epi8(v, splat(static_cast<Byte>(128 - low)));
        return _mm256_cmpgt_epi8(splat(static_cast<Byte>(high - low + 1 - 128)), moved);
    }
    static Vector both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector either(Vector a, Vector b) { return _mm256_or_si256(a, b); }

    static bool noneInBoth(Vector a, Vector b) { return _mm256_testz_si256(a, b) != 0; }
    // Bit n set where lane n of `mask` is.
    static std::uint32_t bits(Vector mask) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask));
    }
};

} // namespace vorbel
