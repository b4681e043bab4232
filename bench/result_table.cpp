// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vorbel::bench {

namespace {

// Prints measured rows to standard output as a legend, a table with one line a file, and closing
// lines with the worst ratio over a group of rows. The medians and ratios arrive finished; only
// units are converted here, and one quotient of two worst values is formed. Closing lines pick a
// ratio by member pointer and, for FileTimes, the group by a predicate. Those about the prototype
// need its times in every row, or a note replaces them.
constexpr std::int64_t MiB = 1024 * 1024;

double microseconds(double seconds) {
    return seconds * 1e6;
}

// Decimal gigabytes, not GiB: 64 MiB, or 67,108,864 bytes, in 0.01 s gives 6.71.
double gigabytesPerSecond(std::int64_t bytes, double seconds) {
    return static_cast<double>(bytes) / seconds / 1e9;
}

using Ratio = double FileTimes::*;

// The largest value is the worst, as a ratio is time over its floor: 1.04, 1.20 and 0.98 give
// 1.20. When no row counts, the result is 0.
double worst(std::span<const FileTimes> rows, Ratio ratio,
             const std::function<bool(const FileTimes&)>& counts) {
    double found = 0;
    for (const auto& row : rows)
        if (counts(row))
            found = std::max(found, row.*ratio);
    return found;
}

} // namespace

void printTable(std::span<const FileTimes> rows) {
    std::printf("read: open, read into one 256 KiB buffer to the end, close, with the system's own "
                "calls on a path converted once\n");
    std::printf("memchr: memchr for an absent byte over the same bytes in memory\n");
    std::printf("prototype: the attribute rule by doubling, written for the benchmark alone, on "
                "the read's calls\n");
    // The widths here repeat those of the row formats below, which are spread over several calls;
    // change them together or the columns drift apart.
    std::printf("%-7s %-13s %12s %12s %12s %12s %12s %12s %8s %9s %9s %9s %10s %10s\n", "size",
                "kind", "SF us", "attr us", "read us", "memchr us", "scan us", "proto us",
                "SF GB/s", "SF/read", "attr/read", "scan/mchr", "proto/read", "attr/proto");
    for (const auto& row : rows) {
        std::printf("%-7s %-13s %12.1f %12.1f %12.1f %12.1f %12.1f", row.size.c_str(),
                    row.kind.c_str(), microseconds(row.searchFile), microseconds(row.attributeScan),
                    microseconds(row.wholeRead), microseconds(row.memchr),
                    microseconds(row.scanInMemory));
        // The dash is padded to the same width as the number, so the later columns stay in line.
        if (row.prototype)
            std::printf(" %12.1f", microseconds(row.prototype->scan));
        else
            std::printf(" %12s", "-");
        std::printf(" %8.2f %9.2f %9.2f %9.2f", gigabytesPerSecond(row.bytes, row.searchFile),
                    row.searchToRead, row.attributeToRead, row.scanToMemchr);
        if (row.prototype)
            std::printf(" %10.2f %10.2f\n", row.prototype->toRead,
                        row.prototype->attributeToPrototype);
        else
            std::printf(" %10s %10s\n", "-", "-");
    }
    const auto all = [](const FileTimes&) {
        return true;
    };
    // The limit is inclusive, so a file of exactly 1 MiB counts here and not in the next line.
    std::printf("worst SearchFile/read ratio, typical, from 1 MiB, over the read: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return !row.adversarial && row.bytes >= MiB; }));
    // The predicate takes any typical file below 1 MiB; the text holds as long as 64 KiB is the
    // only such size measured.
    std::printf("SearchFile/read ratio at 64 KiB, over the read: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return !row.adversarial && row.bytes < MiB; }));
    std::printf("worst SearchFile/read ratio, adversarial, over the read: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return row.adversarial; }));
    std::printf("worst attribute scan/read ratio, over the read: %.2f\n",
                worst(rows, &FileTimes::attributeToRead, all));
    // One row without prototype times is enough to stop here, because prototypeWorst dereferences
    // them in every row without a check.
    if (std::ranges::any_of(rows, [](const FileTimes& row) { return !row.prototype; })) {
        std::printf("prototype: not run, the processor has no AVX-512\n");
        return;
    }
    using Ratio = double PrototypeTimes::*;
    const auto prototypeWorst = [&](Ratio ratio) {
        double found = 0;
        for (const auto& row : rows)
            found = std::max(found, *row.prototype.*ratio);
        return found;
    };
    const auto prototypeLine = prototypeWorst(&PrototypeTimes::toRead);
    std::printf("worst prototype/read ratio, over the read: %.2f\n", prototypeLine);
    // The two worst values may come from different files: 1.30 over 1.04 gives 1.25 even if no
    // single file shows that ratio. The next line compares the two scans file by file.
    std::printf("worst attribute scan/read ratio over the prototype's: %.2f\n",
                worst(rows, &FileTimes::attributeToRead, all) / prototypeLine);
    std::printf("worst attribute scan/prototype ratio of a file, over the prototype: %.2f\n",
                prototypeWorst(&PrototypeTimes::attributeToPrototype));
}

} // namespace vorbel::bench
