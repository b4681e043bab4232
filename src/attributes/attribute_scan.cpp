// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_scan.h"

#include "attribute_rules.h"
#include "core/portable_lanes.h"

namespace vorbel {

namespace {

// Takes the attribute scan through one chunk with the lanes the scan was built with, and keeps the
// values of a block it finds. The marker flag lasts from call to call, so chunks must come in file
// order.
std::optional<std::size_t> scanChunk([[maybe_unused]] ScanLanes lanes, const Byte* bytes,
                                     std::size_t first, std::size_t last, bool& markerFound) {
#if VORBEL_WIDE_LANES
    if (lanes == ScanLanes::Avx512)
        return scanAttributeChunkAvx512(bytes, first, last, markerFound);
    if (lanes == ScanLanes::Avx2)
        return scanAttributeChunkAvx2(bytes, first, last, markerFound);
#endif
    return scanAttributeChunk<PortableLanes>(bytes, first, last, markerFound);
}

} // namespace

std::optional<std::size_t> AttributeScan::operator()(ByteRun chunk, std::size_t first,
                                                     std::size_t last) {
    const auto block = scanChunk(m_lanes, chunk.data(), first, last, m_markerFound);
    // The block's offset counts from the chunk's start: a block at 100 is read from chunk[100],
    // chunk[104], up to chunk[124].
    if (block)
        for (std::size_t index = 0; index < AttributeCount; ++index)
            m_values[index] = chunk[*block + static_cast<std::size_t>(attributeOffset(index))];
    return block;
}

} // namespace vorbel
