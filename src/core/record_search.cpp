#include "record_search.h"

#include "save_file.h"

#include <algorithm>

// Where the loader can choose between versions of a function, the scan is built for processors
// with AVX2 as well as for every x86-64 one, and the machine runs the faster it supports.
#if defined(__x86_64__) && defined(__gnu_linux__)
#define SCAN_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SCAN_CLONES
#endif

namespace vorbel {

namespace {

constexpr Byte Filled = 0xFF;

bool recordKeyAt(const Byte* bytes, std::size_t i, Byte key) {
    return bytes[i] == key && bytes[i - 1] == 0 && bytes[i - 2] == 0 && bytes[i - 3] == 0 &&
           bytes[i + 1] == Filled && bytes[i + 2] == Filled && bytes[i + 3] == Filled &&
           bytes[i + 4] == Filled;
}

// Whether any of the `Length` indices from `bytes` on holds the key byte with a byte 255 four
// places after it, as a match must. The byte computed for an index is zero exactly when both hold,
// and the least of them is found without a branch, in a loop that compilers turn into vector
// minimums.
template <std::size_t Length> bool hasCandidate(const Byte* bytes, Byte key) {
    Byte least = Filled;
    for (std::size_t j = 0; j < Length; ++j)
        least =
            std::min(least, static_cast<Byte>((bytes[j] ^ key) | static_cast<Byte>(~bytes[j + 4])));
    return least == 0;
}

// A long block makes the test of a block without a candidate cheap; a block that has one is
// tested again in parts, so only the bytes of a part with a candidate are examined one by one.
constexpr std::size_t Block = 256;
constexpr std::size_t Part = 32;

} // namespace

SCAN_CLONES std::optional<std::size_t> findRecordKey(ByteRun bytes, std::size_t first,
                                                     std::size_t last, Byte key) {
    const Byte* data = bytes.data();
    std::size_t i = first;
    for (; i + Block <= last; i += Block) {
        if (!hasCandidate<Block>(data + i, key))
            continue;
        for (std::size_t part = i; part < i + Block; part += Part) {
            if (!hasCandidate<Part>(data + part, key))
                continue;
            for (std::size_t j = part; j < part + Part; ++j)
                if (recordKeyAt(data, j, key))
                    return j;
        }
    }
    for (; i < last; ++i)
        if (recordKeyAt(data, i, key))
            return i;
    return std::nullopt;
}

Result<std::int64_t> SearchFile(const QString& path, QByteArrayView SearchString,
                                std::int64_t& StartOffset) {
    const auto file = SaveFile::open(path);
    if (!file)
        return file.error();
    StartOffset = std::max<std::int64_t>(StartOffset, 1);
    const auto length = file.value().length();
    if (!length)
        return length.error();
    if (SearchString.isEmpty())
        return std::int64_t{0};

    return findRecord(file.value(), length.value(), static_cast<Byte>(SearchString.front()),
                      StartOffset);
}

} // namespace vorbel
