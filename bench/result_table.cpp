#include "result_table.h"

#include <algorithm>
#include <cstdio>

namespace vorbel::bench {

namespace {

double microseconds(double seconds) {
    return seconds * 1e6;
}

double gigabytesPerSecond(std::int64_t bytes, double seconds) {
    return static_cast<double>(bytes) / seconds / 1e9;
}

} // namespace

void printTable(std::span<const FileTimes> rows) {
    std::printf("%-7s %-9s %13s %13s %13s %13s %9s %9s %11s %12s\n", "size", "kind",
                "SearchFile us", "read us", "memchr us", "scan us", "SF GB/s", "read GB/s",
                "SF/read", "scan/memchr");
    double worst = 0;
    for (const auto& row : rows) {
        std::printf("%-7s %-9s %13.1f %13.1f %13.1f %13.1f %9.2f %9.2f %11.2f %12.2f\n",
                    row.size.c_str(), row.kind.c_str(), microseconds(row.searchFile),
                    microseconds(row.wholeRead), microseconds(row.memchr),
                    microseconds(row.scanInMemory), gigabytesPerSecond(row.bytes, row.searchFile),
                    gigabytesPerSecond(row.bytes, row.wholeRead), row.searchToRead(),
                    row.scanToMemchr());
        worst = std::max(worst, row.searchToRead());
    }
    std::printf("worst SearchFile/read ratio: %.2f\n", worst);
}

} // namespace vorbel::bench
