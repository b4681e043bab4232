// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan_lanes.h"

#include <array>

namespace vorbel {

namespace {

bool processorRunsAvx2() {
#if VORBEL_AVX2_LANES
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

constexpr std::array AllLanes{ScanLanes::Avx2, ScanLanes::Portable};

} // namespace

std::span<const ScanLanes> runnableLanes() {
    static const bool avx2 = processorRunsAvx2();
    return avx2 ? std::span(AllLanes) : std::span(AllLanes).last(1);
}

ScanLanes fastestLanes() {
    return runnableLanes().front();
}

} // namespace vorbel
