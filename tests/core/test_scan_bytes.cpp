/*
 * Checks that searching a mapped save whose pages have vanished ends in a read error naming the
 * file. The test maps the save at full length, empties it through a second handle, then gives
 * scanBytes a source that still offers the old mapping.
 */
#include "core/record_search.h"
#include "core/save_file.h"

#include "support/save_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vorbel {
namespace {

// A file mapped before another program cut it short: its pages past the new end are gone.
struct CutShortSource {
    ByteRun bytes;
    QString filePath;

    [[nodiscard]] std::optional<ByteRun> mapped(std::int64_t) const { return bytes; }
    [[nodiscard]] const QString& path() const { return filePath; }
    // Zero bytes at every position, as from a file now empty, so no key can be found through plain
    // reads.
    [[nodiscard]] Result<std::int64_t> readInto(FilePosition, std::span<Byte>) const {
        return std::int64_t{0};
    }
};

TEST(ScanBytes, AFileCutShortWhileMappedIsAnErrorNotACrash) {
    constexpr std::int64_t Size = MapThreshold + 4096;
    const testing::TempSave save{testing::SaveBytes(Size)};
    const auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    const auto bytes = file.value().mapped(Size);
    ASSERT_TRUE(bytes.has_value());
    QFile cutter(save.path());
    // Must follow the mapping: touching a mapped page past the file's new end raises SIGBUS on
    // POSIX systems.
    ASSERT_TRUE(cutter.resize(0));

    // Size is still the length before the cut, so the range covers the lost pages.
    const auto found = scanBytes(CutShortSource{*bytes, save.path()}, 0, Size, RecordKeyReach,
                                 [](ByteRun chunk, std::size_t first, std::size_t last) {
                                     return findRecordKey(chunk, first, last, 0x29);
                                 });
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error().operation, FileError::Operation::Read);
    EXPECT_EQ(found.error().path, save.path());
    EXPECT_TRUE(found.error().reason.contains(QStringLiteral("cut the file short")));
}

} // namespace
} // namespace vorbel
