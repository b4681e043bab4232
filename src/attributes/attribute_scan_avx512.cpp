// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute scan built for AVX-512.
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

// Builds the shared chunk step with AVX-512 lanes, between marks that enclose only the rules and
// the lanes.
VORBEL_AVX512_BEGIN
#include "attribute_rules.h"
#include "core/avx512_lanes.h"
VORBEL_AVX512_END

namespace vorbel {

// The caller must have chosen these lanes for a processor that runs them; nothing is tested here.
std::optional<std::size_t> scanAttributeChunkAvx512(const Byte* bytes, std::size_t first,
                                                    std::size_t last, bool& markerFound) {
    return scanAttributeChunk<Avx512Lanes>(bytes, first, last, markerFound);
}

} // namespace vorbel

#endif
