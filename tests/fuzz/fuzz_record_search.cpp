// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the record search against the position-by-position rule on every input: the first byte
// is the key, the second picks the chunk size, the third the start offset, the rest is the file.
// Half the chunk sizes are small, so that chunk boundaries are met everywhere; the other half
// hold whole blocks of candidates, which the search tests with its sieve first.
#include "core/record_search.h"

#include "core/reference_search.h"
#include "support/memory_source.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const auto key = data[0];
    const auto chunkSize =
        data[1] < 128 ? std::size_t{8} + data[1] : std::size_t{256} + (data[1] - 128u) * 64;
    const auto file = vorbel::ByteRun(data + 3, size - 3);
    const auto startOffset = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(data[2]) % (static_cast<std::int64_t>(file.size()) + 3) - 1);

    const vorbel::testing::MemorySource source(file);
    const auto found = vorbel::findRecord(source, source.length(), key, startOffset, chunkSize);
    const auto expected = vorbel::testing::referenceSearch(
        QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())),
        static_cast<char>(key), startOffset);
    if (!found.ok() || found.value() != expected) {
        std::fprintf(stderr, "search found %lld, the rule %lld (start %lld, chunk %zu)\n",
                     found.ok() ? static_cast<long long>(found.value()) : -1LL,
                     static_cast<long long>(expected), static_cast<long long>(startOffset),
                     chunkSize);
        std::abort();
    }
    return 0;
}
