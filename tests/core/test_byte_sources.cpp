// SPDX-License-Identifier: GPL-3.0-or-later
// One contract for every byte source the reads and scans take: a save file, a file with runs laid
// over it as a command's writes will leave it, and bytes in memory. Each is made to hold the same
// bytes and must give them back alike: its length, and from any position the bytes it holds
// there, as many as asked for and no more than there are, none past the end, in whatever order
// they are asked for.
#include "core/byte_source.h"
#include "core/overlaid_file.h"
#include "core/read_bytes.h"
#include "core/save_file.h"

#include "support/fakes/memory_source.h"
#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vorbel {
namespace {

using testing::MemorySource;
using testing::TempSave;

ByteRun runOf(const QByteArray& bytes) {
    return byteRunOf(bytes);
}

// A save file holding the bytes.
class SaveFileSource {
public:
    explicit SaveFileSource(const QByteArray& contents)
        : m_save(contents)
        , m_file(SaveFile::open(m_save.path()).value()) {}

    [[nodiscard]] const SaveFile& source() const { return m_file; }

private:
    TempSave m_save;
    SaveFile m_file;
};

// The bytes in memory.
class MemoryBytes {
public:
    explicit MemoryBytes(const QByteArray& contents)
        : m_contents(contents)
        , m_source(runOf(m_contents)) {}

    [[nodiscard]] const MemorySource& source() const { return m_source; }

private:
    QByteArray m_contents;
    MemorySource m_source;
};

// A save file whose bytes are others in places, and runs laid over it that make them the bytes
// again: one inside the file, one from its end on, which makes it longer.
class OverlaidSaveFile {
public:
    explicit OverlaidSaveFile(const QByteArray& contents)
        : m_save(garbled(contents))
        , m_file(SaveFile::open(m_save.path()).value()) {
        const auto size = contents.size();
        const auto inside = std::min<qsizetype>(size / 3, 9);
        const auto tail = std::min<qsizetype>(size, 10);
        m_bytes.push_back(contents.mid(size / 3, inside));
        m_bytes.push_back(contents.right(tail));
        m_runs.push_back({FilePosition::fromOffset(size / 3), runOf(m_bytes[0])});
        m_runs.push_back({FilePosition::fromOffset(size - tail), runOf(m_bytes[1])});
        m_overlaid = std::make_unique<Overlaid<SaveFile>>(m_file, m_runs);
    }

    [[nodiscard]] const Overlaid<SaveFile>& source() const { return *m_overlaid; }

private:
    // The bytes without their last ten, and others where the run inside goes.
    static QByteArray garbled(QByteArray contents) {
        const auto inside = contents.size() / 3;
        for (auto i = inside; i < inside + std::min<qsizetype>(inside, 9); ++i)
            contents[i] = static_cast<char>(~contents[i]);
        contents.chop(std::min<qsizetype>(contents.size(), 10));
        return contents;
    }

    TempSave m_save;
    SaveFile m_file;
    std::vector<QByteArray> m_bytes;
    std::vector<PlacedRun> m_runs;
    std::unique_ptr<Overlaid<SaveFile>> m_overlaid;
};

// Bytes that differ from position to position, so that a byte from the wrong place shows.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Sizes around the scans' chunk of 256 KiB, and the smallest ones.
const qsizetype Sizes[] = {0, 1, 52, 4096, 256 * 1024 + 13};

template <class Maker> class ByteSourceContract : public ::testing::Test {};

using Sources = ::testing::Types<SaveFileSource, MemoryBytes, OverlaidSaveFile>;
TYPED_TEST_SUITE(ByteSourceContract, Sources);

TYPED_TEST(ByteSourceContract, GivesBackItsBytesFromAnyPositionInAnyOrder) {
    for (const auto size : Sizes) {
        SCOPED_TRACE(size);
        const auto contents = patterned(size);
        const TypeParam made(contents);
        const auto& source = made.source();
        static_assert(ByteSource<std::decay_t<decltype(source)>>);
        EXPECT_EQ(source.length(), size);

        // Positions are 1-based: none is below 1.
        const std::int64_t positions[] = {1, size / 2 + 1, std::max<std::int64_t>(size, 1),
                                          size + 1, size + 100};
        const std::size_t counts[] = {0, 1, 7, static_cast<std::size_t>(size) + 10};
        // Last position first, so that a source that kept a place of its own would show it.
        for (auto position = std::rbegin(positions); position != std::rend(positions); ++position)
            for (const auto count : counts) {
                std::vector<Byte> buffer(count, 0xEE);
                const auto got = source.readInto(FilePosition(*position), buffer);
                ASSERT_TRUE(got.ok()) << got.error().message().toStdString();
                const auto expected = contents.mid(static_cast<qsizetype>(*position - 1),
                                                   static_cast<qsizetype>(count));
                ASSERT_EQ(got.value(), expected.size()) << "from " << *position << ", " << count;
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin(),
                                       [](char a, Byte b) { return static_cast<Byte>(a) == b; }))
                    << "from " << *position << ", " << count;
                EXPECT_TRUE(std::all_of(buffer.begin() + expected.size(), buffer.end(), [](Byte b) {
                    return b == 0xEE;
                })) << "bytes past what came were touched";
            }
        EXPECT_EQ(readBytes(source, FilePosition(1), size + 1).value(), contents);
    }
}

} // namespace
} // namespace vorbel
