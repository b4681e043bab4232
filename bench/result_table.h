// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorbel::bench {

// The attribute scan's prototype on one file, where the processor runs it: its median time, and
// the medians of each round's ratio of it to the read and of the program's attribute scan to it.
struct PrototypeTimes {
    double scan;
    double toRead;
    double attributeToPrototype;
};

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
    std::optional<PrototypeTimes> prototype;
};

// Prints what each floor is, one row a file, then the closing lines: the worst SearchFile/read
// ratio over the typical kinds from 1 MiB, the worst at 64 KiB, the worst over the adversarial
// kinds, the worst attribute scan/read ratio over every file, and where the prototype ran, its
// worst ratio to the read, the attribute scan's worst over that, and the worst of the attribute
// scan to the prototype on one file; each line names its floor.
void printTable(std::span<const FileTimes> rows);

} // namespace vorbel::bench
