// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_search.h"

#include "group_scan.h"
#include "portable_lanes.h"
#include "record_rule.h"

namespace vorbel {

// Runs one search over the range with the lanes the caller names. Without VORBEL_WIDE_LANES the
// wide branches are not compiled and `lanes` has no effect.
std::optional<std::size_t> findRecordKey(ByteRun bytes, std::size_t first, std::size_t last,
                                         Byte key, [[maybe_unused]] ScanLanes lanes) {
#if VORBEL_WIDE_LANES
    if (lanes == ScanLanes::Avx512)
        return findRecordKeyAvx512(bytes.data(), first, last, key);
    if (lanes == ScanLanes::Avx2)
        return findRecordKeyAvx2(bytes.data(), first, last, key);
#endif
    // Also reached when wide lanes are compiled in but `lanes` names neither.
    return firstMatch<PortableLanes, RecordRule>(bytes.data(), first, last, key);
}

} // namespace vorbel
