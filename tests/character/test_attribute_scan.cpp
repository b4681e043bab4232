#include "attributes/attribute_scan.h"

#include "attribute_fixture.h"
#include "reference_attribute_scan.h"
#include "support/memory_source.h"

#include <gtest/gtest.h>

#include <random>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

// The scan's result for the file, mapped as the editor reads it; read in chunks of each size in
// turn, as a file the system cannot map would be, it must be the same.
std::optional<AttributeBlock> found(const QByteArray& contents,
                                    std::initializer_list<std::size_t> chunkSizes = {
                                        DefaultScanChunk}) {
    const TempSave save(contents);
    const auto file = SaveFile::open(save.path());
    EXPECT_TRUE(file.ok());
    const auto mapped = findAttributeBlock(file.value());
    EXPECT_TRUE(mapped.ok());
    const testing::MemorySource bytes(ByteRun(reinterpret_cast<const Byte*>(contents.constData()),
                                              static_cast<std::size_t>(contents.size())));
    for (const auto chunkSize : chunkSizes) {
        const auto result = findAttributeBlock(bytes, chunkSize);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.value(), mapped.value()) << "chunks of " << chunkSize;
    }
    return mapped.value();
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
    QByteArray file(static_cast<qsizetype>(pick(160)), '\0');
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
        ASSERT_EQ(found(file, {1, 26, 37, 64, DefaultScanChunk}), expected)
            << "file " << n << ": " << file.toHex(' ').toStdString();
    }
    // The generated files must exercise both outcomes.
    EXPECT_GT(foundCount, 200);
    EXPECT_LT(foundCount, 1800);
}

} // namespace
} // namespace vorbel
