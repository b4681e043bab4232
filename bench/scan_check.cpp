#include "scan_check.h"

#include "bench_bytes.h"
#include "core/record_search.h"
#include "scratch_files.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorbel::bench {

namespace {

// The key position SearchFile returns for the file, 0 for none, or -1 when it failed.
std::int64_t searchFile(const QString& path) {
    const auto key = static_cast<char>(SearchKey);
    std::int64_t start = 1;
    const auto found = SearchFile(path, QByteArrayView(&key, 1), start);
    return found ? found.value() : -1;
}

std::optional<std::size_t> searchInMemory(ByteRun bytes) {
    return findRecordKey(bytes, RecordKeyReach.before, bytes.size() - RecordKeyReach.after,
                         SearchKey);
}

bool report(const QString& path, const char* what) {
    std::fprintf(stderr, "check failed for %s: %s\n", qPrintable(path), what);
    return false;
}

// Writes the pattern into `bytes` with its key byte at `keyOffset`, and restores the old bytes
// when it goes out of scope.
class PlantedPattern {
public:
    PlantedPattern(std::span<Byte> bytes, std::size_t keyOffset)
        : m_at(bytes.subspan(keyOffset - KeyInPattern, RecordPattern.size())) {
        std::copy(m_at.begin(), m_at.end(), m_saved.begin());
        std::copy(RecordPattern.begin(), RecordPattern.end(), m_at.begin());
    }
    PlantedPattern(const PlantedPattern&) = delete;
    PlantedPattern& operator=(const PlantedPattern&) = delete;
    ~PlantedPattern() { std::copy(m_saved.begin(), m_saved.end(), m_at.begin()); }

private:
    std::span<Byte> m_at;
    std::array<Byte, RecordPattern.size()> m_saved{};
};

} // namespace

bool searchFindsOnlyPlanted(const QString& path, const QString& copyPath, std::span<Byte> bytes) {
    if (searchFile(path) != 0)
        return report(path, "SearchFile did not answer 0 for a file without the pattern");
    if (searchInMemory(bytes))
        return report(path, "findRecordKey matched bytes without the pattern");

    // Near the end, so the search crosses every chunk boundary of the file before it.
    const auto keyOffset = bytes.size() - 64;
    const PlantedPattern planted(bytes, keyOffset);
    if (!writeFile(copyPath, bytes))
        return report(copyPath, "the copy could not be written");
    const auto foundInCopy = searchFile(copyPath);
    QFile::remove(copyPath);
    if (foundInCopy != FilePosition::fromOffset(static_cast<std::int64_t>(keyOffset)).value())
        return report(copyPath, "SearchFile missed the pattern planted near the end");
    if (searchInMemory(bytes) != keyOffset)
        return report(copyPath, "findRecordKey missed the pattern planted near the end");
    return true;
}

} // namespace vorbel::bench
