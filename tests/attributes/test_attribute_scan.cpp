// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/attribute_scan.h"
#include "core/read_bytes.h"
#include "core/save_file.h"

#include "reference_attribute_scan.h"
#include "support/fakes/holed_source.h"
#include "support/fakes/memory_source.h"
#include "support/fixtures/attribute_fixture.h"
#include "support/runs/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

// The scan's result for the file, read from a save file on disk as the editor reads it. Read from
// memory in chunks of each size in turn, with each set of lanes the processor runs, it must be the
// same, and so with the file's runs of zeros, from a length that depends on the chunk size, as
// holes, of which nothing may be read.
std::optional<AttributeBlock> found(const QByteArray& contents,
                                    std::initializer_list<std::size_t> chunkSizes = {ScanChunk}) {
    const TempSave save(contents);
    const auto file = SaveFile::open(save.path());
    EXPECT_TRUE(file.ok());
    const auto fromDisk = findAttributeBlock(file.value());
    EXPECT_TRUE(fromDisk.ok());
    const testing::MemorySource bytes(byteRunOf(contents));
    for (const auto chunkSize : chunkSizes) {
        for (const auto lanes : runnableLanes()) {
            const auto result = findAttributeBlock(bytes, chunkSize, lanes);
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(result.value(), fromDisk.value())
                << "chunks of " << chunkSize << ", lanes " << static_cast<int>(lanes);
            const testing::HoledSource holed(byteRunOf(contents), 1 + chunkSize % 29);
            const auto aroundHoles = findAttributeBlock(holed, chunkSize, lanes);
            EXPECT_TRUE(aroundHoles.ok());
            EXPECT_EQ(aroundHoles.value(), fromDisk.value())
                << "holes, chunks of " << chunkSize << ", lanes " << static_cast<int>(lanes);
            EXPECT_EQ(holed.holeBytesRead(), 0) << "chunks of " << chunkSize;
        }
    }
    return fromDisk.value();
}

SaveBytes exampleFile(std::int64_t length) {
    return testing::attributeSave({5, 6, 4, 7, 5, 8, 6}, length);
}

const AttributeBlock ExampleBlock{{5, 6, 4, 7, 5, 8, 6}, FilePosition(204)};

TEST(AttributeScan, FindsTheLowBytesOfTheSevenValues) {
    EXPECT_EQ(found(exampleFile(400)), ExampleBlock);
}

TEST(AttributeScan, BlockMayEndAtTheLastByteButNotBeyond) {
    EXPECT_EQ(found(exampleFile(228)), ExampleBlock);
    EXPECT_EQ(found(exampleFile(228).data().chopped(1)), std::nullopt);
}

TEST(AttributeScan, OnlyTheFirstMarkerCounts) {
    // A qualifying run before the first marker is ignored, and so is a later marker.
    auto before = exampleFile(400);
    before.bytes(101, {0, 0}).bytes(300, {70, 80});
    EXPECT_EQ(found(before), std::nullopt);
    auto second = exampleFile(400);
    second.bytes(150, {70, 80});
    EXPECT_EQ(found(second), ExampleBlock);
}

TEST(AttributeScan, NeedsAnUpperCaseMarkerInsideTheFile) {
    auto lowerCase = exampleFile(400);
    lowerCase.bytes(101, {102, 112});
    EXPECT_EQ(found(lowerCase), std::nullopt);
    auto mixed = exampleFile(400);
    mixed.bytes(101, {70, 112});
    EXPECT_EQ(found(mixed), std::nullopt);
    EXPECT_EQ(found(SaveBytes(50, '\x05').bytes(50, {70})), std::nullopt);
    EXPECT_EQ(found(QByteArray()), std::nullopt);
}

TEST(AttributeScan, RejectedCandidateLetsALaterOverlappingOneWin) {
    // 0 or 11 among the seven bytes rejects a candidate; the next position may still qualify.
    for (const Byte bad : {Byte{0}, Byte{11}}) {
        SaveBytes bytes(100);
        bytes.bytes(10, {70, 80});
        for (std::int64_t p = 20; p <= 48; ++p)
            bytes.bytes(p, {static_cast<Byte>(p % 10 + 1)});
        bytes.bytes(36, {bad});
        const auto block = found(bytes);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(block->position, FilePosition(21));
        EXPECT_EQ(block->values, (Attributes{2, 6, 10, 4, 8, 2, 6}));
    }
}

// Files of every kind the rule cares about: markers near the start, in the middle and at the
// end, blocks before and after them and cut off by the end, values just inside and just outside
// the range, lower-case markers, all over a background of such bytes.
QByteArray generatedFile(std::mt19937& random) {
    constexpr Byte Alphabet[] = {0, 1, 2, 5, 10, 11, 70, 80, 102, 112, 255};
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Now and then a file long enough for the middle of a range, where the widest groups are
    // tested four at a time.
    QByteArray file(static_cast<qsizetype>(pick(8) == 0 ? pick(1500) : pick(160)), '\0');
    for (auto& byte : file)
        byte = static_cast<char>(Alphabet[pick(std::size(Alphabet))]);
    const auto place = [&](std::size_t at, Byte value) {
        if (at < static_cast<std::size_t>(file.size()))
            file[static_cast<qsizetype>(at)] = static_cast<char>(value);
    };
    const auto extra = pick(5);
    for (std::size_t n = 0; n < extra && !file.isEmpty(); ++n) {
        const auto at = pick(static_cast<std::size_t>(file.size()));
        if (pick(2) == 0) {
            place(at, pick(4) == 0 ? 102 : 70);
            place(at + 1, pick(4) == 0 ? 112 : 80);
        } else {
            for (std::size_t k = 0; k < 7; ++k)
                place(at + 4 * k, pick(8) == 0 ? Alphabet[pick(std::size(Alphabet))]
                                               : static_cast<Byte>(1 + pick(10)));
        }
    }
    return file;
}

TEST(AttributeScan, AgreesWithThePositionByPositionRule) {
    std::mt19937 random(20240501);
    int foundCount = 0;
    for (int n = 0; n < 2000; ++n) {
        const auto file = generatedFile(random);
        const auto expected = testing::referenceAttributeScan(file);
        foundCount += expected.has_value();
        // Chunks of 1 are raised to the 25 bytes a candidate needs.
        ASSERT_EQ(found(file, {1, 26, 37, 64, ScanChunk}), expected)
            << "file " << n << ": " << file.toHex(' ').toStdString();
    }
    // The generated files must exercise both outcomes.
    EXPECT_GT(foundCount, 200);
    EXPECT_LT(foundCount, 1800);
}

// A file of several chunks of the default size: the marker and the block at the edges of the file
// and across the boundaries between chunks, where the bytes carried over from one chunk meet
// those read for the next, with near misses all through the file. Read in chunks from memory and
// from disk, it must agree with the position by position rule.
constexpr auto Chunk = static_cast<std::int64_t>(ScanChunk);
constexpr std::int64_t LargeSize = 3 * Chunk + 100;

struct LargeScanCase {
    const char* what;
    std::int64_t marker;  // position of the "FP" marker
    std::int64_t block;   // position of the ST byte of seven values from 1 to 10
    std::int64_t present; // how many of the seven values the file holds
    std::optional<std::int64_t> expected;
};

QByteArray largeAttributeFile(const LargeScanCase& c) {
    SaveBytes bytes(LargeSize);
    // In every page half a marker, and a run of seven values 4 bytes apart, one of them 0 or 11.
    for (std::int64_t page = 0; page + 4096 <= LargeSize; page += 4096) {
        const auto index = page / 4096;
        if (index % 2 == 0)
            bytes.bytes(page + 1001, {70, 112});
        else
            bytes.bytes(page + 1001, {102, 80});
        for (std::int64_t k = 0; k < 7; ++k)
            bytes.bytes(page + 2049 + 4 * k,
                        {static_cast<std::uint8_t>(k == index % 7 ? index % 2 * 11 : k + 2)});
    }
    bytes.bytes(c.marker, {70, 80});
    for (std::int64_t k = 0; k < c.present; ++k)
        bytes.bytes(c.block + 4 * k, {static_cast<std::uint8_t>(10 - k)});
    return bytes.data();
}

void PrintTo(const LargeScanCase& c, std::ostream* out) {
    *out << c.what;
}

class LargeFileScan : public ::testing::TestWithParam<LargeScanCase> {};

TEST_P(LargeFileScan, AgreesWithThePositionByPositionRuleAcrossChunks) {
    const auto& c = GetParam();
    const auto file = largeAttributeFile(c);
    const auto expected = testing::referenceAttributeScan(file);
    ASSERT_EQ(expected.has_value(), c.expected.has_value())
        << "the planted file is not what the case says";
    if (expected) {
        ASSERT_EQ(expected->position, FilePosition(*c.expected));
        ASSERT_EQ(expected->values, (Attributes{10, 9, 8, 7, 6, 5, 4}));
    }

    for (const auto lanes : runnableLanes()) {
        const testing::MemorySource chunked(byteRunOf(file));
        const auto inChunks = findAttributeBlock(chunked, ScanChunk, lanes);
        ASSERT_TRUE(inChunks.ok());
        EXPECT_EQ(inChunks.value(), expected) << "lanes " << static_cast<int>(lanes);
        // The bytes carried from one chunk to the next are not read again.
        if (!expected) {
            EXPECT_EQ(chunked.bytesRead(), file.size());
        }
    }

    const TempSave save(file);
    const auto onDisk = SaveFile::open(save.path());
    ASSERT_TRUE(onDisk.ok());
    const auto fromDisk = findAttributeBlock(onDisk.value());
    ASSERT_TRUE(fromDisk.ok());
    EXPECT_EQ(fromDisk.value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LargeFileScan,
    ::testing::Values(
        LargeScanCase{"a marker at the start and the block right after it", 1, 3, 7, 3},
        LargeScanCase{"a marker across the end of the first chunk and a block ending at the last "
                      "byte",
                      Chunk, LargeSize - 24, 7, LargeSize - 24},
        LargeScanCase{"the block one byte short of the end", Chunk, LargeSize - 23, 6,
                      std::nullopt},
        // The second chunk begins 24 bytes before the end of the first.
        LargeScanCase{"a block across the end of the first chunk", 5, Chunk - 20, 7, Chunk - 20},
        LargeScanCase{"a block across the end of the second chunk", 5, 2 * Chunk - 40, 7,
                      2 * Chunk - 40},
        LargeScanCase{"a marker in the carried bytes", Chunk - 10, Chunk + 5000, 7, Chunk + 5000},
        LargeScanCase{"a block before a marker that ends the file", LargeSize - 1, 5000, 7,
                      std::nullopt}),
    testing::caseNameOf<LargeScanCase>);

} // namespace
} // namespace vorbel
