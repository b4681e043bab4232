// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute scan built for AVX2.
#include "attribute_scan.h"

#if VORBEL_WIDE_LANES

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

// Builds the shared chunk step with AVX2 lanes. The standard headers are included above this mark,
// so their include guards keep their contents out of the marked region when the headers below ask
// for them.
VORBEL_AVX2_BEGIN
#include "attribute_rules.h"
#include "core/avx2_lanes.h"
VORBEL_AVX2_END

namespace vorbel {

std::optional<std::size_t> scanAttributeChunkAvx2(const Byte* bytes, std::size_t first,
                                                  std::size_t last, bool& markerFound) {
    return scanAttributeChunk<Avx2Lanes>(bytes, first, last, markerFound);
}

} // namespace vorbel

#endif
