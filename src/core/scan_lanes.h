// SPDX-License-Identifier: GPL-3.0-or-later
// The sets of vector instructions the scans can test their candidates with, and which one runs.
#pragma once

#include <span>

// On x86-64 Linux the scans are also built for AVX2, and the one the processor runs is chosen
// once, at the first scan. Elsewhere only the portable lanes are built: on Windows the compiler
// cannot keep the stack aligned for AVX2's 32-byte registers.
#if defined(__x86_64__) && defined(__gnu_linux__) && (defined(__GNUC__) || defined(__clang__))
#define VORBEL_AVX2_LANES 1
#else
#define VORBEL_AVX2_LANES 0
#endif

// Everything defined between these two lines is built for AVX2. The scans' own templates are
// included between them, so that they are built for AVX2 where AVX2 lanes instantiate them; the
// standard headers they use must have been included before.
#if defined(__clang__)
#define VORBEL_AVX2_BEGIN                                                                          \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define VORBEL_AVX2_END _Pragma("clang attribute pop")
#else
#define VORBEL_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define VORBEL_AVX2_END _Pragma("GCC pop_options")
#endif

namespace vorbel {

enum class ScanLanes {
    Portable, // 16 candidates at a time, in whatever vectors the compiler has for every processor
    Avx2,     // 32 candidates at a time
};

// The fastest set this build holds and this processor runs.
[[nodiscard]] ScanLanes fastestLanes();

// Every set this build holds and this processor runs, the fastest first.
[[nodiscard]] std::span<const ScanLanes> runnableLanes();

} // namespace vorbel
