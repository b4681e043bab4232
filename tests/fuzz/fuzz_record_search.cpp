// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the record search against the position-by-position rule on every input: the first byte
// is the key, the second picks the chunk size, the third the start offset, the rest is the file.
// Half the chunk sizes are small, so that chunk boundaries are met everywhere and ranges too short
// for a group of candidates are tested one candidate at a time; the other half hold whole groups.
// Each set of lanes the processor runs is held against the rule. The search is
// held against the rule a second time in the file as a run written over it leaves it, as the
// ammunition is searched once the weapon's image is in place: the run is the file's first bytes,
// up to 100, at a position the third byte picks too. Both searches are made again with the file's
// runs of zeros as holes, from a shortest length the third byte picks as well, and the search
// must read no byte of a hole.
#include "core/overlaid_file.h"
#include "core/record_search.h"

#include "core/reference_search.h"
#include "support/fakes/holed_source.h"
#include "support/fakes/memory_source.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The search over `source`, with each set of lanes the processor runs, must find what the rule
// finds in `bytes`, the same bytes.
template <class Source>
void check(const Source& source, const QByteArray& bytes, std::uint8_t key,
           std::int64_t startOffset, std::size_t chunkSize) {
    const auto expected =
        vorbel::testing::referenceSearch(bytes, static_cast<char>(key), startOffset);
    for (const auto lanes : vorbel::runnableLanes()) {
        const auto found =
            vorbel::findRecord(source, source.length(), key, startOffset, chunkSize, lanes);
        if (!found.ok() || found.value() != expected) {
            std::fprintf(stderr,
                         "search found %lld, the rule %lld (start %lld, chunk %zu, lanes %d)\n",
                         found.ok() ? static_cast<long long>(found.value()) : -1LL,
                         static_cast<long long>(expected), static_cast<long long>(startOffset),
                         chunkSize, static_cast<int>(lanes));
            std::abort();
        }
    }
}

} // namespace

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
    const QByteArray bytes(reinterpret_cast<const char*>(file.data()),
                           static_cast<qsizetype>(file.size()));
    check(source, bytes, key, startOffset, chunkSize);

    const auto runAt = static_cast<std::size_t>(data[2]) % (file.size() + 1);
    const vorbel::PlacedRun run{vorbel::FilePosition::fromOffset(static_cast<std::int64_t>(runAt)),
                                file.first(std::min<std::size_t>(file.size() / 4, 100))};
    auto overwritten = bytes;
    overwritten.resize(
        std::max(overwritten.size(), static_cast<qsizetype>(runAt + run.bytes.size())));
    std::copy(run.bytes.begin(), run.bytes.end(),
              overwritten.begin() + static_cast<qsizetype>(runAt));
    check(vorbel::Overlaid(source, {&run, 1}), overwritten, key, startOffset, chunkSize);

    const vorbel::testing::HoledSource holed(file, 1 + data[2] % 40u);
    check(holed, bytes, key, startOffset, chunkSize);
    if (holed.holeBytesRead() != 0) {
        std::fprintf(stderr, "the search read %lld bytes of holes (chunk %zu)\n",
                     static_cast<long long>(holed.holeBytesRead()), chunkSize);
        std::abort();
    }
    check(vorbel::Overlaid(holed, {&run, 1}), overwritten, key, startOffset, chunkSize);
    return 0;
}
