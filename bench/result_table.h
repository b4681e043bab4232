#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorbel::bench {

// The fastest time of one call of each measurement on one file, in seconds.
struct FileTimes {
    std::string size;
    std::string kind;
    std::int64_t bytes;
    double searchFile;
    double wholeRead;
    double memchr;
    double scanInMemory;

    [[nodiscard]] double searchToRead() const { return searchFile / wholeRead; }
    [[nodiscard]] double scanToMemchr() const { return scanInMemory / memchr; }
};

// Prints one row a file, then the worst SearchFile to whole-file read ratio.
void printTable(std::span<const FileTimes> rows);

} // namespace vorbel::bench
