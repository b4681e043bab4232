// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the attribute scan against the position-by-position rule on every input: the first byte
// picks the chunk size, the rest is the file. Half the chunk sizes are small, so that chunk
// boundaries are met everywhere and ranges too short for a group of candidates are tested one
// candidate at a time; the other half hold whole groups. Each set of lanes the processor runs is
// held against the rule.
#include "attributes/attribute_scan.h"

#include "attributes/reference_attribute_scan.h"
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
    for (const auto lanes : vorbel::runnableLanes()) {
        const auto found =
            vorbel::findAttributeBlock(vorbel::testing::MemorySource(file), chunkSize, lanes);
        if (!found.ok() || found.value() != expected) {
            std::fprintf(stderr, "scan and rule disagree (chunk %zu, lanes %d): scan %s, rule %s\n",
                         chunkSize, static_cast<int>(lanes),
                         found.ok() && found.value() ? "found a block" : "found none",
                         expected ? "finds a block" : "finds none");
            std::abort();
        }
    }
    return 0;
}
