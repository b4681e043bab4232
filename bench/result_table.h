// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorbel::bench {

// What one file's measurements came to: the median time of one call of each, in seconds, and
// the median of each round's ratio of a scan to its floor.
struct FileTimes {
    std::string size;
    std::string kind;
    bool adversarial;
    std::int64_t bytes;
    double searchFile;
    double attributeScan;
    double wholeRead;
    double memchr;
    double scanInMemory;
    double searchToRead;
    double attributeToRead;
    double scanToMemchr;
};

// Prints one row a file, then the closing lines: the worst SearchFile/read ratio over the typical
// kinds from 1 MiB, the worst at 64 KiB, the worst over the adversarial kinds, and the worst
// attribute scan/read ratio over every file.
void printTable(std::span<const FileTimes> rows);

} // namespace vorbel::bench
