// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/read_bytes.h"
#include "core/record_search.h"

#include "reference_search.h"
#include "support/fakes/holed_source.h"
#include "support/fakes/memory_source.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/save_fixture.h"
#include "support/fixtures/saved_search.h"
#include "support/runs/case_names.h"
#include "support/runs/platform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

struct SearchCase {
    const char* what;
    QByteArray file;
    char key;
    std::int64_t startOffset;
    std::int64_t expected;
};

class SearchFileCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchFileCases, FindsTheFirstMatchingKeyPosition) {
    const auto& c = GetParam();
    const TempSave save(c.file);
    auto start = c.startOffset;
    const auto found = testing::searchSaved(save.path(), QByteArrayView(&c.key, 1), start);
    ASSERT_TRUE(found.ok()) << found.error().message().toStdString();
    EXPECT_EQ(found.value(), c.expected);
    EXPECT_EQ(save.contents(), c.file) << "the search changed the file";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SearchFileCases,
    ::testing::Values(
        SearchCase{"first at 200", SaveBytes(400).record(0x29, 200), 0x29, 1, 200},
        SearchCase{"only the first of two", SaveBytes(400).record(0x29, 300).record(0x29, 200),
                   0x29, 1, 200},
        SearchCase{"an early match is still the first",
                   SaveBytes(400).record(0x29, 51).record(0x29, 300), 0x29, 1, 51},
        SearchCase{"another key byte does not match", SaveBytes(400).record(0x28, 200), 0x29, 1, 0},
        SearchCase{"key byte at position 1 is passed over",
                   SaveBytes(400).bytes(1, {0x29, 0xFF, 0xFF, 0xFF, 0xFF}).record(0x29, 100), 0x29,
                   1, 100},
        SearchCase{"pattern starting at position 1", SaveBytes(400).record(0x29, 4), 0x29, 1, 4},
        SearchCase{"pattern ending at the last byte", SaveBytes(400).record(0x29, 396), 0x29, 1,
                   396},
        SearchCase{"too few bytes after the key",
                   SaveBytes(399).bytes(393, {0, 0, 0, 0x29, 0xFF, 0xFF, 0xFF}), 0x29, 1, 0},
        SearchCase{"start offset 0 is raised to 1", SaveBytes(100).record(0x29, 4), 0x29, 0, 4},
        SearchCase{"negative start offset", SaveBytes(100).record(0x29, 60), 0x29, -7, 60},
        SearchCase{"start after a match", SaveBytes(400).record(0x29, 100).record(0x29, 300), 0x29,
                   101, 300},
        SearchCase{"start exactly on a match", SaveBytes(400).record(0x29, 100), 0x29, 100, 100},
        SearchCase{"a fifth 255 before the key breaks the zeros",
                   SaveBytes(400).record(0x29, 100).bytes(97, {0xFF}), 0x29, 1, 0},
        SearchCase{"key byte 255 overlapping its own tail",
                   SaveBytes(400).bytes(100, {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), '\xFF', 1,
                   103},
        SearchCase{"key byte 0 right after three zeros",
                   SaveBytes(400, '\x01').bytes(50, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), '\0', 1,
                   53},
        SearchCase{"an empty file", QByteArray(), 0x29, 1, 0}));

TEST(SearchFile, StartOffsetBelowOneReachesTheCaller) {
    const TempSave save(SaveBytes(100));
    for (const std::int64_t given : {0, -1, -1000}) {
        auto start = given;
        ASSERT_TRUE(testing::searchSaved(save.path(), "\x29", start).ok());
        EXPECT_EQ(start, 1) << "given " << given;
    }
    std::int64_t start = 40;
    ASSERT_TRUE(testing::searchSaved(save.path(), "\x29", start).ok());
    EXPECT_EQ(start, 40);
}

TEST(SearchFile, OnlyTheFirstCharacterOfTheKeyCounts) {
    const TempSave save(SaveBytes(400).record(0x29, 200));
    std::int64_t start = 1;
    EXPECT_EQ(
        testing::searchSaved(save.path(), QByteArray("\x29\xFF\xFF\xFF\xFF", 5), start).value(),
        200);
}

TEST(SearchFile, AnEmptyKeyMatchesNothing) {
    const TempSave save(SaveBytes(400).record(0, 200));
    std::int64_t start = 1;
    EXPECT_EQ(testing::searchSaved(save.path(), QByteArrayView(), start).value(), 0);
}

// Random files with patterns planted where the edges are: the start, the end, overlapping each
// other, around positions 51 and 52, and across every chunk boundary. SearchFile reads these
// files in one chunk of the default size; they are also read in small chunks, to put chunk
// boundaries everywhere.
TEST(SearchFile, AgreesWithThePositionByPositionRule) {
    std::mt19937 random(20261223);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const TempSave save;
    int matches = 0;
    for (int round = 0; round < 3000; ++round) {
        // Now and then a file long enough for the scan's widest blocks.
        const auto size = pick(0, 3) == 0 ? pick(300, 3000) : pick(0, 300);
        // A small alphabet makes near-misses common: zeros, 255s and the key byte.
        const char alphabet[] = {'\0', '\xFF', '\x29', '\x01'};
        QByteArray file(size, '\0');
        for (auto& byte : file)
            byte = alphabet[pick(0, 3)];
        const int plants = pick(0, 3) + size / 1000;
        for (int i = 0; i < plants && size >= 8; ++i) {
            const int anchors[] = {4, 51, 52, size - 4, pick(4, size - 4)};
            const auto keyPosition = std::clamp(anchors[pick(0, 4)] + pick(-2, 2), 4, size - 4);
            const QByteArray pattern("\0\0\0\x29\xFF\xFF\xFF\xFF", 8);
            file.replace(keyPosition - 4, 8, pattern);
        }
        save.write(file);
        const auto startOffset = static_cast<std::int64_t>(pick(-2, size + 2));
        const auto chunk =
            static_cast<std::size_t>(pick(0, 1) == 0 ? pick(8, 40) : pick(256, 1024));
        const auto expected = testing::referenceSearch(file, '\x29', startOffset);
        matches += expected != 0;

        auto start = startOffset;
        const auto found = testing::searchSaved(save.path(), "\x29", start);
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(found.value(), expected) << "size " << size << ", start " << startOffset
                                           << ", file " << file.toHex().toStdString();

        // The zeros, from a run of `shortestHole` on, are holes too, of which nothing is read.
        const auto shortestHole = static_cast<std::size_t>(pick(1, 12));
        for (const auto lanes : runnableLanes()) {
            const testing::MemorySource chunked(byteRunOf(file));
            const testing::HoledSource holed(byteRunOf(file), shortestHole);
            const auto inChunks = findRecord(chunked, size, 0x29, start, chunk, lanes);
            const auto aroundHoles = findRecord(holed, size, 0x29, start, chunk, lanes);
            ASSERT_TRUE(inChunks.ok() && aroundHoles.ok());
            ASSERT_EQ(inChunks.value(), expected)
                << "lanes " << static_cast<int>(lanes) << ", chunk " << chunk << ", size " << size
                << ", start " << startOffset << ", file " << file.toHex().toStdString();
            ASSERT_EQ(aroundHoles.value(), expected)
                << "holes from " << shortestHole << " zeros, lanes " << static_cast<int>(lanes)
                << ", chunk " << chunk << ", size " << size << ", start " << startOffset
                << ", file " << file.toHex().toStdString();
            ASSERT_EQ(holed.holeBytesRead(), 0) << "file " << file.toHex().toStdString();
        }
    }
    EXPECT_GT(matches, 1000) << "the generated files should find many matches";
}

// A record beside a hole: its three zeros the last bytes of the hole, or the hole right after its
// last byte 255, with data or the file's start or end on the other side, for holes shorter and
// longer than the bytes a candidate reaches, in chunks that end everywhere near them. The hole is
// never read, and the record is found.
TEST(SearchFile, FindsARecordBesideAHoleWithoutReadingIt) {
    const QByteArray record("\0\0\0\x29\xFF\xFF\xFF\xFF", 8);
    const QByteArray data("\x01\x02\x03", 3);
    for (const auto hole : {3, 4, 7, 8, 9, 30, 300}) {
        const QByteArray zeros(hole - 3, '\0');
        const struct {
            const char* where;
            QByteArray file;
            std::int64_t expected;
        } cases[] = {
            {"hole first, ending at the key", zeros + record, hole + 1},
            {"hole between data, ending at the key", data + zeros + record + data, hole + 4},
            {"hole after the record", data + record + QByteArray(hole, '\0'), 7},
            {"hole after the record, then data", record + QByteArray(hole, '\0') + data, 4},
        };
        for (const auto& c : cases)
            for (const auto chunk :
                 {std::size_t{8}, std::size_t{9}, std::size_t{13}, std::size_t{40}, ScanChunk})
                for (const auto lanes : runnableLanes()) {
                    const testing::HoledSource holed(byteRunOf(c.file), 3);
                    const auto found = findRecord(holed, holed.length(), 0x29, 1, chunk, lanes);
                    ASSERT_TRUE(found.ok());
                    EXPECT_EQ(found.value(), c.expected)
                        << c.where << ", hole of " << hole << ", chunk " << chunk << ", lanes "
                        << static_cast<int>(lanes);
                    EXPECT_EQ(holed.holeBytesRead(), 0) << c.where << ", hole of " << hole;
                }
    }
}

// Files of several chunks of the default size, with patterns at the first and last positions a
// match can have and across the boundaries between chunks, where the bytes carried over from one
// chunk meet those read for the next. Near misses are spread through the whole file. Each is
// searched on disk and in memory and held against the position by position rule.
constexpr auto Chunk = static_cast<std::int64_t>(ScanChunk);
constexpr std::int64_t LargeSize = 3 * Chunk + 100;

struct LargeSearchCase {
    const char* what;
    std::vector<std::int64_t> records; // key positions of planted records
    std::int64_t startOffset;
    std::int64_t expected;
};

QByteArray largeFile(const std::vector<std::int64_t>& records) {
    SaveBytes bytes(LargeSize);
    // Near misses every 4 KiB, in the middle of each page: a non-zero byte among the three before
    // the key byte, a byte after it that is not 255, and another item's key byte.
    for (std::int64_t page = 0; page + 4096 <= LargeSize; page += 4096) {
        switch (page / 4096 % 3) {
        case 0:
            bytes.bytes(page + 2049, {0, 1, 0, 0x29, 0xFF, 0xFF, 0xFF, 0xFF});
            break;
        case 1:
            bytes.bytes(page + 2049, {0, 0, 0, 0x29, 0xFF, 0xFF, 0xFF, 0xFE});
            break;
        default:
            bytes.record(0x28, page + 2052);
        }
    }
    // A key byte three places from the end, with room for only three bytes 255 after it.
    bytes.bytes(LargeSize - 6, {0, 0, 0, 0x29, 0xFF, 0xFF, 0xFF});
    for (const auto keyPosition : records)
        bytes.record(0x29, keyPosition);
    return bytes.data();
}

void PrintTo(const LargeSearchCase& c, std::ostream* out) {
    *out << c.what;
}

class LargeFileSearch : public ::testing::TestWithParam<LargeSearchCase> {};

TEST_P(LargeFileSearch, AgreesWithThePositionByPositionRuleAcrossChunks) {
    const auto& c = GetParam();
    const auto file = largeFile(c.records);
    const auto expected = testing::referenceSearch(file, '\x29', c.startOffset);
    ASSERT_EQ(expected, c.expected) << "the planted file is not what the case says";

    for (const auto lanes : runnableLanes()) {
        const testing::MemorySource chunked(byteRunOf(file));
        const auto inChunks = findRecord(
            chunked, file.size(), 0x29, std::max<std::int64_t>(c.startOffset, 1), ScanChunk, lanes);
        ASSERT_TRUE(inChunks.ok());
        EXPECT_EQ(inChunks.value(), expected) << "lanes " << static_cast<int>(lanes);
        // The bytes carried from one chunk to the next are not read again.
        if (expected == 0 && c.startOffset <= 1) {
            EXPECT_EQ(chunked.bytesRead(), file.size());
        }
    }

    const TempSave save(file);
    auto start = c.startOffset;
    const auto found = testing::searchSaved(save.path(), "\x29", start);
    ASSERT_TRUE(found.ok()) << found.error().message().toStdString();
    EXPECT_EQ(found.value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LargeFileSearch,
    ::testing::Values(
        LargeSearchCase{"none", {}, 1, 0},
        LargeSearchCase{"at the start", {4, LargeSize - 4}, 1, 4},
        LargeSearchCase{"at the very end", {LargeSize - 4}, 1, LargeSize - 4},
        LargeSearchCase{"started past the one at the start", {4, LargeSize - 4}, 5, LargeSize - 4},
        LargeSearchCase{"started on the last byte a match can have",
                        {LargeSize - 4},
                        LargeSize - 4,
                        LargeSize - 4},
        LargeSearchCase{"started past the last one", {LargeSize - 4}, LargeSize - 3, 0},
        LargeSearchCase{"straddling the end of the first chunk", {Chunk - 1}, 1, Chunk - 1},
        LargeSearchCase{"the key byte last in the first chunk", {Chunk}, 1, Chunk},
        LargeSearchCase{"the key byte first after the carried bytes", {Chunk - 3}, 1, Chunk - 3},
        // The second chunk begins 7 bytes before the end of the first.
        LargeSearchCase{"straddling the end of the second chunk",
                        {2 * Chunk - 9, LargeSize - 4},
                        1,
                        2 * Chunk - 9},
        LargeSearchCase{"started inside the carried bytes", {Chunk - 2}, Chunk - 2, Chunk - 2}),
    testing::caseNameOf<LargeSearchCase>);

void expectSearchRefused(const TempSave& save) {
    std::int64_t start = 1;
    const auto found = testing::searchSaved(save.path(), "\x29", start);
    ASSERT_FALSE(found.ok()) << save.path().toStdString();
    EXPECT_EQ(found.error().path, save.path());
    EXPECT_FALSE(found.error().reason.isEmpty());
}

using testing::InPlaceOfTheFile;

// What lies at the save's path instead of a regular file.
struct NoRegularFile {
    const char* what;
    InPlaceOfTheFile kind;
    // Windows keeps its named pipes out of the file system.
    bool linuxOnly = false;
};

class SearchNoRegularFile : public ::testing::TestWithParam<NoRegularFile> {};

TEST_P(SearchNoRegularFile, IsRefusedAndNothingIsCreated) {
    const auto& c = GetParam();
    const TempSave save(SaveBytes(100));
    QString why;
    if (!testing::putInPlaceOf(save.path(), c.kind, why))
        GTEST_SKIP() << why.toStdString();
    const auto before = testing::whatLiesAt(save.path());
    expectSearchRefused(save);
    EXPECT_EQ(testing::whatLiesAt(save.path()), before);
}

INSTANTIATE_TEST_SUITE_P(InItsPlace, SearchNoRegularFile,
                         ::testing::ValuesIn(testing::rowsHere<NoRegularFile>({
                             {"Nothing", InPlaceOfTheFile::Nothing},
                             {"ADirectory", InPlaceOfTheFile::Directory},
                             {"AFifo", InPlaceOfTheFile::Fifo, true},
                         })),
                         testing::caseNameOf<NoRegularFile>);

} // namespace
} // namespace vorbel
