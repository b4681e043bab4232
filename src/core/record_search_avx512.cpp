// SPDX-License-Identifier: GPL-3.0-or-later
// The record search built for AVX-512.
#include "record_search.h"

#if VORBEL_WIDE_LANES

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

// Builds the record search on Avx512Lanes. The standard headers come before this line, so their
// include guards keep them out of the enclosed region when the headers below ask for them again.
VORBEL_AVX512_BEGIN
#include "avx512_lanes.h"
#include "group_scan.h"
#include "record_rule.h"
VORBEL_AVX512_END

namespace vorbel {

std::optional<std::size_t> findRecordKeyAvx512(const Byte* bytes, std::size_t first,
                                               std::size_t last, Byte key) {
    return firstMatch<Avx512Lanes, RecordRule>(bytes, first, last, key);
}

} // namespace vorbel

#endif
