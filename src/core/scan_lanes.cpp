// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan_lanes.h"

#include <vector>

namespace vorbel {

namespace {

std::vector<ScanLanes> lanesTheProcessorRuns() {
    std::vector<ScanLanes> lanes;
#if VORBEL_WIDE_LANES
    __builtin_cpu_init();
    // The AVX-512 lanes are built for both features, so a processor with avx512f alone goes on to
    // AVX2 or Portable.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        lanes.push_back(ScanLanes::Avx512);
    if (__builtin_cpu_supports("avx2"))
        lanes.push_back(ScanLanes::Avx2);
#endif
    // Added last and on every processor, so the list is never empty and fastestLanes can take its
    // front.
    lanes.push_back(ScanLanes::Portable);
    return lanes;
}

} // namespace

std::span<const ScanLanes> runnableLanes() {
    static const auto lanes = lanesTheProcessorRuns();
    return lanes;
}

ScanLanes fastestLanes() {
    return runnableLanes().front();
}

} // namespace vorbel
