// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_scan.h"

#include "attribute_rules.h"
#include "core/portable_lanes.h"

namespace vorbel {

std::optional<std::size_t> AttributeScan::operator()(ByteRun chunk, std::size_t first,
                                                     std::size_t last) {
    const auto block =
#if VORBEL_AVX2_LANES
        m_lanes == ScanLanes::Avx2
            ? scanAttributeChunkAvx2(chunk.data(), first, last, m_markerFound)
            :
#endif
            scanAttributeChunk<PortableLanes>(chunk.data(), first, last, m_markerFound);
    if (block)
        for (std::size_t index = 0; index < AttributeCount; ++index)
            m_values[index] = chunk[*block + static_cast<std::size_t>(attributeOffset(index))];
    return block;
}

} // namespace vorbel
