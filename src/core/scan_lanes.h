// SPDX-License-Identifier: GPL-3.0-or-later
// The sets of vector instructions the scans can test their candidates with, and which one runs.
#pragma once

#include <span>

// On x86-64 Linux the scans are also built for AVX2 and for AVX-512, and the fastest one the
// processor runs is chosen once, at the first scan. Elsewhere only the portable lanes are built:
// on Windows the compiler cannot keep the stack aligned for the wider registers.
#if defined(__x86_64__) && defined(__gnu_linux__) && (defined(__GNUC__) || defined(__clang__))
#define VORBEL_WIDE_LANES 1
#else
#define VORBEL_WIDE_LANES 0
#endif

// Everything defined between a BEGIN and its END is built for those instructions. The scans' own
// templates are included between them, so that they are built for them where those lanes
// instantiate them; the standard headers they use must have been included before.
#define VORBEL_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define VORBEL_TARGET_BEGIN(features)                                                              \
    VORBEL_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define VORBEL_TARGET_END VORBEL_PRAGMA(clang attribute pop)
#else
#define VORBEL_TARGET_BEGIN(features)                                                              \
    VORBEL_PRAGMA(GCC push_options) VORBEL_PRAGMA(GCC target(features))
#define VORBEL_TARGET_END VORBEL_PRAGMA(GCC pop_options)
#endif
#define VORBEL_AVX2_BEGIN VORBEL_TARGET_BEGIN("avx2")
#define VORBEL_AVX2_END VORBEL_TARGET_END
#define VORBEL_AVX512_BEGIN VORBEL_TARGET_BEGIN("avx512f,avx512bw")
#define VORBEL_AVX512_END VORBEL_TARGET_END

namespace vorbel {

enum class ScanLanes {
    Portable, // 16 candidates at a time, in whatever vectors the compiler has for every processor
    Avx2,     // 32 candidates at a time
    Avx512,   // 64 candidates at a time
};

// The fastest set this build holds and this processor runs.
[[nodiscard]] ScanLanes fastestLanes();

// Every set this build holds and this processor runs, the fastest first.
[[nodiscard]] std::span<const ScanLanes> runnableLanes();

} // namespace vorbel
