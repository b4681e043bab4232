// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vorbel::bench {

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

double microseconds(double seconds) {
    return seconds * 1e6;
}

double gigabytesPerSecond(std::int64_t bytes, double seconds) {
    return static_cast<double>(bytes) / seconds / 1e9;
}

using Ratio = double FileTimes::*;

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
    std::printf("%-7s %-13s %12s %12s %12s %12s %12s %8s %9s %9s %9s\n", "size", "kind", "SF us",
                "attr us", "read us", "memchr us", "scan us", "SF GB/s", "SF/read", "attr/read",
                "scan/mchr");
    for (const auto& row : rows)
        std::printf("%-7s %-13s %12.1f %12.1f %12.1f %12.1f %12.1f %8.2f %9.2f %9.2f %9.2f\n",
                    row.size.c_str(), row.kind.c_str(), microseconds(row.searchFile),
                    microseconds(row.attributeScan), microseconds(row.wholeRead),
                    microseconds(row.memchr), microseconds(row.scanInMemory),
                    gigabytesPerSecond(row.bytes, row.searchFile), row.searchToRead,
                    row.attributeToRead, row.scanToMemchr);
    std::printf("worst SearchFile/read ratio, typical, from 1 MiB: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return !row.adversarial && row.bytes >= MiB; }));
    std::printf("SearchFile/read ratio at 64 KiB: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return !row.adversarial && row.bytes < MiB; }));
    std::printf("worst SearchFile/read ratio, adversarial: %.2f\n",
                worst(rows, &FileTimes::searchToRead,
                      [](const FileTimes& row) { return row.adversarial; }));
    std::printf("worst attribute scan/read ratio: %.2f\n",
                worst(rows, &FileTimes::attributeToRead, [](const FileTimes&) { return true; }));
}

} // namespace vorbel::bench
