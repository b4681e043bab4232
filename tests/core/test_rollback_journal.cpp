// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a write in place: its bytes read back as they were written, a torn or foreign
// one is recognised, and playing it back over the file as a cut-off write left it puts the old
// bytes back wherever they are still the write's, and only there.
#include "core/rollback_journal.h"

#include "support/runs/case_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorbel {
namespace {

const native::FileIdentity Save{7, 4242, 1};

// A file of 64 bytes 'o' whose write puts "NNNN" at 10 and "nnnn" at 40, and grows it by "GG"
// at 64, a run that begins past the end's old bytes.
RollbackJournal twoRunsAndGrowth() {
    return {Save,
            64,
            {{10, QByteArray(4, 'o'), "NNNN"},
             {40, QByteArray(4, 'o'), "nnnn"},
             {62, QByteArray(2, 'o'), "ooGG"}}};
}

QByteArray oldFile() {
    return QByteArray(64, 'o');
}

QByteArray newFile() {
    return QByteArray(oldFile()).replace(10, 4, "NNNN").replace(40, 4, "nnnn") + "GG";
}

// The file after the playback's writes and length.
QByteArray played(const RollbackJournal& journal, QByteArray file) {
    const auto playback =
        playbackOf(journal, file.size(), [&file](std::int64_t at, std::int64_t n) {
            return Result<QByteArray>(file.mid(at, n));
        });
    EXPECT_TRUE(playback.ok());
    for (const auto& write : playback.value().writes)
        file.replace(write.offset, write.bytes.size(), write.bytes);
    if (playback.value().length)
        file.truncate(*playback.value().length);
    return file;
}

struct PlaybackCase {
    const char* what;
    // The file as the cut-off write, and perhaps another program, left it.
    QByteArray (*left)();
    // The file after the playback.
    QByteArray (*expected)();
};

const PlaybackCase PlaybackCases[] = {
    {"AllNew", newFile, oldFile},
    {"AllOld", oldFile, oldFile},
    {"FirstRunNewTheOthersOld", [] { return QByteArray(oldFile()).replace(10, 4, "NNNN"); },
     oldFile},
    {"HalfOfARunNew", [] { return QByteArray(newFile()).replace(12, 2, "oo"); }, oldFile},
    {"GrowthHalfWritten", [] { return QByteArray(oldFile()).replace(10, 4, "NNNN") + "G"; },
     oldFile},
    // The bytes between the old end and a run further on that the system filled with zeros.
    {"GrowthNotYetWritten", [] { return oldFile() + QByteArray(2, '\0'); }, oldFile},
    {"AByteOfAnotherProgramInARun", [] { return QByteArray(newFile()).replace(11, 1, "X"); },
     [] {
         return QByteArray(oldFile()).replace(10, 4, "NXNN");
     }},
    {"AnotherProgramAppended", [] { return newFile() + "theirs"; },
     [] {
         return oldFile() + "GGtheirs";
     }},
    {"AnotherProgramWroteOverTheGrowth", [] { return QByteArray(newFile()).replace(65, 1, "X"); },
     [] {
         return oldFile() + "GX";
     }},
    {"CutShortByAnotherProgram", [] { return newFile().left(42); },
     [] {
         return oldFile().left(42).replace(40, 2, "nn");
     }},
};

class JournalPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(JournalPlayback, PutsBackTheOldBytesWhereTheyAreStillTheWrites) {
    const auto& c = GetParam();
    EXPECT_EQ(played(twoRunsAndGrowth(), c.left()), c.expected());
}

INSTANTIATE_TEST_SUITE_P(Files, JournalPlayback, ::testing::ValuesIn(PlaybackCases),
                         testing::caseNameOf<PlaybackCase>);

TEST(JournalPlayback, AFailedReadIsTheFailure) {
    const auto playback = playbackOf(twoRunsAndGrowth(), 66, [](std::int64_t, std::int64_t) {
        return Result<QByteArray>(FileError{FileError::Operation::Read, QStringLiteral("save.dat"),
                                            QStringLiteral("gone")});
    });
    ASSERT_FALSE(playback.ok());
    EXPECT_EQ(playback.error().reason, QStringLiteral("gone"));
}

TEST(RollbackJournal, ReadsBackAsItWasWritten) {
    const auto journal = twoRunsAndGrowth();
    const auto read = RollbackJournal::fromBytes(journal.bytes());
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->isOf(Save));
    EXPECT_EQ(read->lengthBefore, 64);
    ASSERT_EQ(read->runs.size(), journal.runs.size());
    for (std::size_t i = 0; i < journal.runs.size(); ++i) {
        EXPECT_EQ(read->runs[i].offset, journal.runs[i].offset);
        EXPECT_EQ(read->runs[i].before, journal.runs[i].before);
        EXPECT_EQ(read->runs[i].after, journal.runs[i].after);
    }
}

TEST(RollbackJournal, IsOfTheFileItWasMadeFor) {
    const auto read = RollbackJournal::fromBytes(twoRunsAndGrowth().bytes());
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->isOf({7, 4243, 1}));
    // The same file on its volume mounted again under another number.
    EXPECT_TRUE(read->isOf({8, 4242, 1}));
}

TEST(RollbackJournal, ATornOrForeignOneIsNone) {
    const auto whole = twoRunsAndGrowth().bytes();
    // Every length a kill in the middle of its write can leave.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(RollbackJournal::fromBytes(whole.left(length))) << length << " bytes";
    for (qsizetype at = 0; at < whole.size(); ++at) {
        auto flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        EXPECT_FALSE(RollbackJournal::fromBytes(flipped)) << "a byte changed at " << at;
    }
    EXPECT_FALSE(RollbackJournal::fromBytes(whole + "x"));
    EXPECT_FALSE(RollbackJournal::fromBytes(QByteArray(whole.size(), '\0')));
}

TEST(RollbackJournal, ItsNameIsTheHashOfTheSavesName) {
    // The published test values of the 64-bit FNV-1a hash.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(journalNameFor(""), QStringLiteral(".vorbel-cbf29ce484222325.journal"));
    EXPECT_EQ(journalNameFor("a"), QStringLiteral(".vorbel-af63dc4c8601ec8c.journal"));
    EXPECT_NE(journalNameFor("save.dat"), journalNameFor("save.dat2"));
    // As long for a save of 255 bytes' name as for any.
    EXPECT_EQ(journalNameFor(QByteArray(255, 'x')).size(), 32);
}

} // namespace
} // namespace vorbel
