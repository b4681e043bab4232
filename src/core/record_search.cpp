#include "record_search.h"

#include "save_file.h"

#include <algorithm>

namespace vorbel {

namespace {

constexpr Byte Filled = 0xFF;

bool recordKeyAt(const Byte* bytes, std::size_t i, Byte key) {
    return bytes[i] == key && bytes[i - 1] == 0 && bytes[i - 2] == 0 && bytes[i - 3] == 0 &&
           bytes[i + 1] == Filled && bytes[i + 2] == Filled && bytes[i + 3] == Filled &&
           bytes[i + 4] == Filled;
}

// Whether any index of the block could start a match: a loop the compiler turns into a few
// vector compares, so blocks without a candidate cost next to nothing.
constexpr std::size_t Block = 64;

bool blockHasCandidate(const Byte* bytes, Byte key) {
    Byte any = 0;
    for (std::size_t j = 0; j < Block; ++j)
        any |= static_cast<Byte>((bytes[j] == key) & (bytes[j + 1] == Filled));
    return any != 0;
}

} // namespace

std::optional<std::size_t> findRecordKey(ByteRun bytes, std::size_t first, std::size_t last,
                                         Byte key) {
    const Byte* data = bytes.data();
    std::size_t i = first;
    for (; i + Block <= last; i += Block) {
        if (!blockHasCandidate(data + i, key))
            continue;
        for (std::size_t j = i; j < i + Block; ++j)
            if (recordKeyAt(data, j, key))
                return j;
    }
    for (; i < last; ++i)
        if (recordKeyAt(data, i, key))
            return i;
    return std::nullopt;
}

Result<std::int64_t> SearchFile(const QString& path, QByteArrayView SearchString,
                                std::int64_t& StartOffset, std::size_t chunkSize) {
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
                      StartOffset, chunkSize);
}

} // namespace vorbel
