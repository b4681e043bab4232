// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the attribute scan against the position-by-position rule on every input: the first byte
// picks the chunk size, the rest is the file. Half the chunk sizes are small, so that chunk
// boundaries are met everywhere and ranges too short for a group of candidates are tested one
// candidate at a time; the other half hold whole groups. Each set of lanes the processor runs is
// held against the rule, on the bytes as they are and with their runs of zeros as holes, from a
// shortest length the first byte picks too, of which the scan must read no byte.
#include "attributes/attribute_scan.h"

#include "attributes/reference_attribute_scan.h"
#include "support/fakes/holed_source.h"
#include "support/fakes/memory_source.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto chunkSize =
        data[0] < 128 ? std::size_t{1} + data[0] : std::size_t{256} + (data[0] - 128u) * 64;
    const auto file = vorbel::ByteRun(data + 1, size - 1);

    const auto expected = vorbel::testing::referenceAttributeScan(QByteArray(
        reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    const vorbel::testing::MemorySource bytes(file);
    const vorbel::testing::HoledSource holed(file, 1 + data[0] % 40u);
    const auto holdsToRule = [&](const auto& source, vorbel::ScanLanes lanes, const char* how) {
        const auto found = vorbel::findAttributeBlock(source, chunkSize, lanes);
        if (!found.ok() || found.value() != expected) {
            std::fprintf(stderr,
                         "scan and rule disagree (chunk %zu, lanes %d, %s): scan %s, rule %s\n",
                         chunkSize, static_cast<int>(lanes), how,
                         found.ok() && found.value() ? "found a block" : "found none",
                         expected ? "finds a block" : "finds none");
            std::abort();
        }
    };
    for (const auto lanes : vorbel::runnableLanes()) {
        holdsToRule(bytes, lanes, "no holes");
        holdsToRule(holed, lanes, "zeros as holes");
    }
    if (holed.holeBytesRead() != 0) {
        std::fprintf(stderr, "the scan read %lld bytes of holes (chunk %zu)\n",
                     static_cast<long long>(holed.holeBytesRead()), chunkSize);
        std::abort();
    }
    return 0;
}
