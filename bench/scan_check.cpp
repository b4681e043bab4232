// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan_check.h"

#include "attribute_prototype.h"
#include "attributes/attribute_scan.h"
#include "bench_bytes.h"
#include "core/record_search.h"
#include "core/save_file.h"
#include "page_bytes.h"
#include "scratch_files.h"
#include "support/fixtures/saved_search.h"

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
    const auto found = testing::searchSaved(path, QByteArrayView(&key, 1), start);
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

// Writes `planted` into `bytes` from `offset` on, and restores the old bytes when it goes out of
// scope.
template <std::size_t Size> class Planted {
public:
    Planted(std::span<Byte> bytes, std::size_t offset, const std::array<Byte, Size>& planted)
        : m_at(bytes.subspan(offset, Size)) {
        std::copy(m_at.begin(), m_at.end(), m_saved.begin());
        std::copy(planted.begin(), planted.end(), m_at.begin());
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    ~Planted() { std::copy(m_saved.begin(), m_saved.end(), m_at.begin()); }

private:
    std::span<Byte> m_at;
    std::array<Byte, Size> m_saved{};
};

// The marker, zeros, then the values 5 as big-endian 32-bit numbers from offset 40 on: their low
// bytes, the block, start at offset 43. The zeros keep any earlier offset from taking the block
// with bytes of the file before it.
constexpr std::size_t PlantedBlockOffset = 43;
constexpr std::array<Byte, 68> PlantedAttributes = [] {
    std::array<Byte, 68> block{};
    block[0] = 70;
    block[1] = 80;
    for (std::size_t k = 0; k < 7; ++k)
        block[PlantedBlockOffset + 4 * k] = 5;
    return block;
}();

std::optional<AttributeBlock> scanFile(const QString& path) {
    const auto file = SaveFile::open(path);
    if (!file)
        return std::nullopt;
    const auto found = findAttributeBlock(file.value());
    return found ? found.value() : std::nullopt;
}

// The prototype's answer for the file, or -1 (none) where the processor does not run it.
std::int64_t prototypeScan(const QString& path) {
    if (!prototypeRuns())
        return -1;
    const PageBytes buffer(PrototypeBuffer);
    return prototypeAttributeScan(QFile::encodeName(path).constData(), buffer.span());
}

} // namespace

bool searchFindsOnlyPlanted(const QString& path, const QString& copyPath, std::span<Byte> bytes) {
    if (searchFile(path) != 0)
        return report(path, "SearchFile did not answer 0 for a file without the pattern");
    if (searchInMemory(bytes))
        return report(path, "findRecordKey matched bytes without the pattern");

    // Near the end, so the search crosses every chunk boundary of the file before it.
    const auto keyOffset = bytes.size() - 64;
    const Planted planted(bytes, keyOffset - KeyInPattern, RecordPattern);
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

bool attributeScanFindsOnlyPlanted(const QString& path, const QString& copyPath,
                                   std::span<Byte> bytes) {
    const auto file = SaveFile::open(path);
    if (!file)
        return report(path, "the file could not be opened");
    const auto none = findAttributeBlock(file.value());
    if (!none || none.value())
        return report(path, "the attribute scan found a block in a file without one");
    if (prototypeScan(path) != -1)
        return report(path, "the prototype found a block in a file without one");

    const auto offset = bytes.size() - PlantedAttributes.size();
    const Planted planted(bytes, offset, PlantedAttributes);
    if (!writeFile(copyPath, bytes))
        return report(copyPath, "the copy could not be written");
    const auto found = scanFile(copyPath);
    const auto prototypeFound = prototypeScan(copyPath);
    QFile::remove(copyPath);
    const auto expected = static_cast<std::int64_t>(offset + PlantedBlockOffset);
    if (!found || found->position != FilePosition::fromOffset(expected))
        return report(copyPath, "the attribute scan missed the block planted near the end");
    if (prototypeRuns() && prototypeFound != expected)
        return report(copyPath, "the prototype missed the block planted near the end");
    return true;
}

} // namespace vorbel::bench
