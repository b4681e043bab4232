// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/read_bytes.h"
#include "core/rollback_journal.h"
#include "core/save_file.h"

#include "support/faults/file_faults.h"
#include "support/faults/system_faults.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"
#include "support/runs/platform.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorbel {
namespace {

using testing::changedPositions;
using testing::SaveBytes;
using testing::TempSave;

// Exercises SaveFile on real files: which paths it opens, where reads stop, which bytes a write
// changes and what is left when a write fails. Writes go through writeRuns, which hands a whole
// list of runs to one call, and the result is then read back through the path and compared byte by
// byte. The fault cases first lay down a 16 KiB save with a hole, then make the disk, the flush or
// another program interfere. Positions in a Run count from 1, while the offsets given to QFile
// count from 0.
struct Run {
    std::int64_t position;
    QByteArray bytes;
};

// All runs go into one write call, not one call each, so a failure at a later run also obliges the
// write to take back the earlier ones.
Status writeRuns(SaveFile& file, const std::vector<Run>& runs) {
    std::vector<PlacedRun> placed;
    for (const auto& run : runs)
        placed.push_back({FilePosition(run.position), byteRunOf(run.bytes)});
    return file.write(placed);
}

// None of the four bytes is zero, so over the zero-filled saves used with it each written byte
// shows up as a change.
const QByteArray Marker("\xDE\xAD\xBE\xEF", 4);

// Bytes added behind the old end count as changed too: four bytes at 99 in a file of 100 change 99
// to 102, and sizeAfter is 102.
struct WriteCase {
    const char* what;
    std::int64_t fileSize;
    std::vector<Run> runs;
    QList<std::int64_t> changed;
    std::int64_t sizeAfter;
};

class SaveFileWrite : public ::testing::TestWithParam<WriteCase> {};

// The SaveFile lives in the inner block so that it is closed before the contents are read again
// through the path. Comparing the full list of changed positions catches stray writes between the
// runs, which checking the runs alone would miss.
TEST_P(SaveFileWrite, ChangesExactlyTheRunsBytes) {
    const auto& c = GetParam();
    const TempSave save(SaveBytes(c.fileSize));
    const auto before = save.contents();
    {
        auto file = SaveFile::open(save.path());
        ASSERT_TRUE(file.ok());
        const auto written = writeRuns(file.value(), c.runs);
        ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
    }
    const auto after = save.contents();
    EXPECT_EQ(changedPositions(before, after), c.changed);
    EXPECT_EQ(after.size(), c.sizeAfter);
    for (const auto& run : c.runs)
        EXPECT_EQ(after.mid(run.position - 1, run.bytes.size()), run.bytes);
}

// The end of the file is approached from both sides: 97 fills it exactly, 99 crosses it, and 101
// starts on the first position behind it, leaving no gap. The seven single bytes must leave the
// three bytes between neighbours alone.
INSTANTIATE_TEST_SUITE_P(
    Runs, SaveFileWrite,
    ::testing::Values(
        WriteCase{"inside", 100, {{10, Marker}}, {10, 11, 12, 13}, 100},
        WriteCase{"at the start", 100, {{1, Marker}}, {1, 2, 3, 4}, 100},
        WriteCase{"ending on the last byte", 100, {{97, Marker}}, {97, 98, 99, 100}, 100},
        WriteCase{"reaching past the end", 100, {{99, Marker}}, {99, 100, 101, 102}, 102},
        WriteCase{"right behind the end", 100, {{101, Marker}}, {101, 102, 103, 104}, 104},
        WriteCase{"seven single bytes 4 apart",
                  100,
                  {{20, "\x01"},
                   {24, "\x02"},
                   {28, "\x03"},
                   {32, "\x04"},
                   {36, "\x05"},
                   {40, "\x06"},
                   {44, "\x07"}},
                  {20, 24, 28, 32, 36, 40, 44},
                  100},
        WriteCase{"one inside and one past the end",
                  100,
                  {{5, Marker}, {100, Marker}},
                  {5, 6, 7, 8, 100, 101, 102, 103},
                  103}),
    testing::caseNameOf<WriteCase>);

// Asking for 23 bytes from position 8 of a 10-byte file gives the three that exist. Position 11,
// just behind the end, is a successful read of nothing, not an error.
TEST(SaveFile, ReadsStopAtTheEnd) {
    const TempSave save(SaveBytes(10).bytes(8, {7, 8, 9}));
    const auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().length(), 10);
    EXPECT_EQ(file.value().read(FilePosition(8), 23).value(), QByteArray("\x07\x08\x09"));
    EXPECT_EQ(file.value().read(FilePosition(11), 5).value(), QByteArray());
}

// An empty reason stands for wording that comes from elsewhere, so the error need only give some
// reason; otherwise the text must match exactly. The ASSERT leaves only this helper, and the
// calling test goes on with its next path.
void expectOpenRefused(const TempSave& save, const QString& reason) {
    const auto file = SaveFile::open(save.path());
    ASSERT_FALSE(file.ok()) << save.path().toStdString();
    EXPECT_EQ(file.error().operation, FileError::Operation::Open);
    EXPECT_EQ(file.error().path, save.path());
    if (reason.isEmpty())
        EXPECT_FALSE(file.error().reason.isEmpty());
    else
        EXPECT_EQ(file.error().reason, reason);
}

using testing::InPlaceOfTheFile;

// What lies at the save's path instead of a regular file, and the reason the open gives for it.
struct NoRegularFile {
    const char* what;
    InPlaceOfTheFile kind;
    // Empty: the system's own.
    QString reason;
    // Windows keeps its named pipes out of the file system.
    bool linuxOnly = false;
};

class SaveFileNoRegularFile : public ::testing::TestWithParam<NoRegularFile> {};

// The open makes nothing at the path: no file where there was none, nor one in the place of what
// is there.
TEST_P(SaveFileNoRegularFile, OpenRefusesItAndCreatesNothing) {
    const auto& c = GetParam();
    const TempSave save;
    QString why;
    if (!testing::putInPlaceOf(save.path(), c.kind, why))
        GTEST_SKIP() << why.toStdString();
    const auto before = testing::whatLiesAt(save.path());
    expectOpenRefused(save, c.reason);
    EXPECT_EQ(testing::whatLiesAt(save.path()), before);
}

INSTANTIATE_TEST_SUITE_P(InItsPlace, SaveFileNoRegularFile,
                         ::testing::ValuesIn(testing::rowsHere<NoRegularFile>({
                             {"Nothing", InPlaceOfTheFile::Nothing, QString()},
                             {"ADirectory", InPlaceOfTheFile::Directory,
                              QStringLiteral("It is a directory, not a file.")},
                             {"AFifo", InPlaceOfTheFile::Fifo,
                              QStringLiteral("It is not a regular file."), true},
                         })),
                         testing::caseNameOf<NoRegularFile>);

// Write access is needed from the moment of opening, so a file that cannot be written is refused
// there and not at the first write.
TEST(SaveFile, AReadOnlyFileCannotBeOpenedAndStaysAsItWas) {
    const TempSave save(SaveBytes(100));
    QString why;
    const auto readOnly = testing::ReadOnlyFile::make(save.path(), why);
    if (!readOnly)
        GTEST_SKIP() << why.toStdString();
    const auto file = SaveFile::open(save.path());
    ASSERT_FALSE(file.ok());
    EXPECT_FALSE(file.error().reason.isEmpty());
    EXPECT_EQ(save.contents(), SaveBytes(100).data());
}

// A write into the save itself without a journal (here a save with a second name, which a new
// file in its place would not keep, with a directory where its journal would go, or one on a full
// disk) that fails part of the way, or whose bytes never reach the device, takes back every byte
// it changed and the length it grew, as far as they are still its own: the file is as it was, but
// for what another program did to it meanwhile, which stays. The error says whether new bytes may
// be left in the file.
QByteArray unchanged(QByteArray before) {
    return before;
}

struct WriteFault {
    const char* what;
    // Lays the 16 KiB save down and readies the fault; nothing, with the reason, where it cannot.
    std::function<std::shared_ptr<void>(QString& path, QString& why)> arrange;
    std::vector<Run> runs;
    QString reason;
    bool undone;
    // What the file holds afterwards, made from what it held before.
    QByteArray (*after)(QByteArray before) = unchanged;
    // Another program writes the save while it is open, or a small disk of the test's own is
    // filled: Windows keeps other writers out, and mounts no such disk.
    bool linuxOnly = false;
};

// 16 KiB whose bytes 8193 to 12288 were never written: a hole, which takes disk space only once
// something is written into it.
QByteArray sparseContents() {
    // The stretch never written reads back as zeros, so the expected contents have zeros there and
    // 0x11 everywhere else.
    return SaveBytes(16384, '\x11').bytes(8193, QByteArray(4096, '\0'));
}

// Writes offsets 0 to 8191, jumps to 12288 and writes the last 4096 bytes. Writing zeros into the
// middle instead would take up its disk space beforehand, and a full disk would then have no
// reason to fail there.
void writeSparse(const QString& path) {
    const auto contents = sparseContents();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents.left(8192)), 8192);
    ASSERT_TRUE(file.seek(12288));
    ASSERT_EQ(file.write(contents.mid(12288)), 4096);
}

// The save has to be laid down before the disk is filled, or there would be no room for it. The
// returned pointer keeps the disk mounted for as long as the test holds it.
std::shared_ptr<void> onFullDisk(QString& path, QString& why) {
    std::shared_ptr<testing::TinyDisk> disk = testing::TinyDisk::mount(why);
    if (!disk)
        return nullptr;
    path = disk->filePath(QStringLiteral("save.dat"));
    writeSparse(path);
    disk->fill();
    return disk;
}

struct FlushFault {
    QTemporaryDir dir;
    QTemporaryDir beside;
    std::optional<testing::FailingFlushes> flushes;
};

std::shared_ptr<void> withFailingFlushes(int count, QString& path, QString& why) {
    if (!testing::systemFaultsAvailable()) {
        why = QStringLiteral("the fault library is not preloaded");
        return nullptr;
    }
    auto fault = std::make_shared<FlushFault>();
    path = fault->dir.filePath(QStringLiteral("save.dat"));
    writeSparse(path);
    if (!testing::makeHardLink(path, fault->beside.filePath(QStringLiteral("link.dat")), why))
        return nullptr;
    if (!QDir(fault->dir.path()).mkdir(journalNameFor("save.dat")))
        throw std::runtime_error("no directory in the journal's place");
    fault->flushes.emplace(count);
    return fault;
}

// The first flush fails, and just before it another program does `act` to the file.
auto anotherProgramBeforeAFailingFlush(void (*act)(QFile& file)) {
    return [act](QString& path, QString& why) {
        auto fault = withFailingFlushes(1, path, why);
        // The change falls between the writing of the runs and their undoing, so the undo meets a
        // file that someone else has altered. The path and the action are captured by value
        // because the hook runs long after this function has returned.
        if (fault)
            testing::beforeNextFlush([path, act] {
                QFile file(path);
                if (!file.open(QIODevice::ReadWrite))
                    throw std::runtime_error("the other program cannot open the save");
                // The QFile is closed when the hook ends, which passes on any buffered bytes
                // before the flush goes on to fail.
                act(file);
            });
        return fault;
    };
}

// A device that has stopped taking writes: every write and every flush fails.
std::shared_ptr<void> onADeadDevice(QString& path, QString& why) {
    // The order matters: withFailingFlushes chooses the path and writes the save, which must still
    // work, and only then are writes to that path made to fail. The pair returned holds both
    // faults until the test ends.
    auto flushes = withFailingFlushes(-1, path, why);
    if (!flushes)
        return nullptr;
    auto writes = std::make_shared<testing::FailingWrites>(path);
    return std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(flushes,
                                                                                     writes);
}

// The offset counts from 0, so offset 99 is position 100, where the first run of TwoRuns begins. A
// short write throws, so that a case cannot go on without the interference it is about.
void writeAt(QFile& file, qint64 offset, const QByteArray& bytes) {
    if (!file.seek(offset) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the other program cannot write");
}

// Covers 8150 to 8249: the first 43 bytes fall on written data and the other 57 in the hole, where
// new disk space is needed.
const std::vector<Run> IntoTheHole{{8150, QByteArray(100, '\xAB')}};
// Covers 16300 to 16499, so 85 bytes replace old ones and 115 lengthen the file. Undoing it takes
// both putting bytes back and cutting the length.
const std::vector<Run> PastTheEnd{{16300, QByteArray(200, '\xAB')}};
// The second run covers 16380 to 16387, five bytes inside the file and three behind its end. On a
// full disk the first run still fits, since its place already has space, and must be taken back
// once the second one fails.
const std::vector<Run> TwoRuns{{100, QByteArray(8, '\xAB')}, {16380, QByteArray(8, '\xCD')}};
// Both runs lie within the old length, so undoing them never has to shorten the file.
const std::vector<Run> TwoRunsInside{{100, QByteArray(8, '\xAB')}, {16000, QByteArray(8, '\xCD')}};
// 0x22 differs from the 0x11 around it and from the 0xAB and 0xCD of the runs, so each byte found
// afterwards shows who wrote it.
const QByteArray Theirs(8, '\x22');

const QString NoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
const QString IoError = testing::ioErrorReason();

class SaveFileWriteFault : public ::testing::TestWithParam<WriteFault> {};

// The fault stays in force until the test ends, including while the file is read back. The whole
// contents are compared, so a wrong length fails as well as a wrong byte; hex makes a difference
// readable in the output.
TEST_P(SaveFileWriteFault, TakesBackWhatItChanged) {
    const auto& c = GetParam();
    QString path;
    QString why;
    const auto fault = c.arrange(path, why);
    if (!fault)
        GTEST_SKIP() << why.toStdString();
    {
        auto file = SaveFile::open(path);
        ASSERT_TRUE(file.ok());
        const auto written = writeRuns(file.value(), c.runs);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().operation, FileError::Operation::Write);
        EXPECT_EQ(written.error().reason, c.reason);
        EXPECT_EQ(written.error().undoReason.isEmpty(), c.undone)
            << written.error().message().toStdString();
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll().toHex(), c.after(sparseContents()).toHex());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFileWriteFault,
    ::testing::ValuesIn(testing::rowsHere<WriteFault>(
        {WriteFault{"NoSpaceInsideAHole", onFullDisk, IntoTheHole, NoSpace, true, unchanged, true},
         WriteFault{"NoSpacePastTheEnd", onFullDisk, PastTheEnd, NoSpace, true, unchanged, true},
         WriteFault{"NoSpaceForTheSecondRun", onFullDisk, TwoRuns, NoSpace, true, unchanged, true},
         WriteFault{"FlushFailsOnce",
                    [](QString& path, QString& why) { return withFailingFlushes(1, path, why); },
                    PastTheEnd, IoError, true},
         WriteFault{"FlushFailsAlways",
                    [](QString& path, QString& why) { return withFailingFlushes(-1, path, why); },
                    IntoTheHole, IoError, false},
         // Nothing reached the file, so nothing can be left of it.
         WriteFault{"EveryWriteAndFlushFails", onADeadDevice, TwoRuns, IoError, true},
         WriteFault{"CutShortByAnotherProgram",
                    anotherProgramBeforeAFailingFlush([](QFile& f) { f.resize(500); }), TwoRuns,
                    IoError, true, [](QByteArray before) { return before.left(500); }, true},
         WriteFault{"GrownByAnotherProgram", anotherProgramBeforeAFailingFlush([](QFile& f) {
                        writeAt(f, f.size(), QByteArray(1000, 'G'));
                    }),
                    TwoRunsInside, IoError, true,
                    [](QByteArray before) { return before + QByteArray(1000, 'G'); }, true},
         // The three bytes this write added lie between the old end and another program's bytes:
         // the length can no longer be put back, and they stay.
         WriteFault{
             "GrownByAnotherProgramBehindTheBytesItAdded",
             anotherProgramBeforeAFailingFlush([](QFile& f) {
                 writeAt(f, f.size(), QByteArray(1000, 'G'));
             }),
             TwoRuns, IoError, false,
             [](QByteArray
                    before) { return before + QByteArray(3, '\xCD') + QByteArray(1000, 'G'); },
             true},
         WriteFault{"RewrittenInPlaceByAnotherProgram",
                    anotherProgramBeforeAFailingFlush([](QFile& f) {
                        writeAt(f, 0, QByteArray(16384, '\x22'));
                    }),
                    TwoRunsInside, IoError, true,
                    [](QByteArray) { return QByteArray(16384, '\x22'); }, true},
         WriteFault{"OneRunRewrittenByAnotherProgram",
                    anotherProgramBeforeAFailingFlush([](QFile& f) { writeAt(f, 99, Theirs); }),
                    TwoRunsInside, IoError, true,
                    [](QByteArray before) { return before.replace(99, 8, Theirs); }, true},
         // Half of the run is still this write's: it cannot be told apart from the other
         // program's, so it stays, and the file may be damaged.
         WriteFault{
             "HalfARunRewrittenByAnotherProgram",
             anotherProgramBeforeAFailingFlush([](QFile& f) { writeAt(f, 99, Theirs.left(4)); }),
             TwoRunsInside, IoError, false,
             [](QByteArray
                    before) { return before.replace(99, 8, Theirs.left(4) + QByteArray(4, '\xAB')); },
             true}})),
    testing::caseNameOf<WriteFault>);

TEST(SaveFile, AnUndoneFailureSaysSoAndOneNotUndoneSaysTheFileMayBeDamaged) {
    const QString path = QStringLiteral("/slot/save.dat");
    const FileError undone{FileError::Operation::Write, path, QStringLiteral("Disk full")};
    EXPECT_EQ(undone.message(),
              QStringLiteral("Could not write the save file\r/slot/save.dat\rDisk full"));
    auto notUndone = undone;
    notUndone.undoReason = QStringLiteral("Input/output error");
    EXPECT_EQ(notUndone.message(),
              QStringLiteral("Could not write the save file\r/slot/save.dat\rDisk full\rSome of "
                             "the new bytes could not be taken back, so the save file may be "
                             "damaged: Input/output error"));
    EXPECT_EQ((FileError{FileError::Operation::Changed, path, {}}).message(),
              QStringLiteral("The save file was changed by another program; nothing was "
                             "written\r/slot/save.dat"));
}

// Another program may remove the save, rename it away or save another file over it while
// Vorbel holds it open: a write then goes nowhere, neither into the file held open, which no
// longer is the save, nor into what the path names now. Windows refuses all three while the file
// is open, as Vorbel opens it without FILE_SHARE_DELETE: there the save stays the file held open,
// and the write goes to it.
constexpr bool OpenFilesCanBeReplaced = !testing::OnWindows;

// The marker text keeps a missing file apart from an empty one, which would otherwise both read as
// no bytes.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

struct PathChange {
    const char* what;
    // Whether the system let the change happen.
    bool (*change)(const TempSave& save, const QString& elsewhere);
};

class SaveFileMoved : public ::testing::TestWithParam<PathChange> {};

// The contents under both names are taken after the change and compared after the write, so bytes
// that went into the renamed file or into the one now at the path would show. Where the system
// refuses the change, the same write must succeed in the unchanged save.
TEST_P(SaveFileMoved, WritesNothingOrIsRefused) {
    const TempSave save(SaveBytes(100, '\x11'));
    const auto elsewhere = save.dir() + QStringLiteral("/other.dat");
    auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(GetParam().change(save, elsewhere), OpenFilesCanBeReplaced);
    const auto files = [&] {
        return std::make_pair(contentsOf(save.path()), contentsOf(elsewhere));
    };
    const auto before = files();

    const auto written = writeRuns(file.value(), {{10, Marker}});

    if (!OpenFilesCanBeReplaced) {
        ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
        EXPECT_EQ(files(), std::make_pair(SaveBytes(100, '\x11').bytes(10, Marker).data(),
                                          QByteArray("<none>")));
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().operation, FileError::Operation::Changed);
    EXPECT_EQ(written.error().path, save.path());
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(AfterTheOpen, SaveFileMoved,
                         ::testing::Values(PathChange{"Removed",
                                                      [](const TempSave& s, const QString&) {
                                                          return QFile::remove(s.path());
                                                      }},
                                           PathChange{"RenamedAway",
                                                      [](const TempSave& s, const QString& to) {
                                                          // The file held open lives on under the other name,
                                                          // where a write that reached it would be seen.
                                                          return QFile::rename(s.path(), to);
                                                      }},
                                           PathChange{"AnotherFileRenamedOverIt",
                                                      [](const TempSave& s, const QString&) {
                                                          // The newcomer has the same 100 bytes in length, so
                                                          // the size cannot give the exchange away; only its
                                                          // filling, 0x22 instead of 0x11, differs.
                                                          const TempSave another(
                                                              SaveBytes(100, '\x22'));
                                                          return testing::renameOver(another.path(),
                                                                                     s.path());
                                                      }}),
                         testing::caseNameOf<PathChange>);

// Positions past 2 GiB are reached without overflow, in a sparse file that takes no room.
TEST(SaveFile, HandlesFilesLargerThanTwoGibibytes) {
    const TempSave save;
    constexpr std::int64_t Size = std::int64_t{3} << 30;
    {
        QFile sparse(save.path());
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sparse.resize(Size));
    }
    auto file = SaveFile::open(save.path());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().length(), Size);
    // The size is 3221225472, above the 2147483647 a signed 32-bit number can hold. Four bytes
    // from Size - 1 end at Size + 2, so the file grows by two, and the read of eight then stops
    // after these four.
    ASSERT_TRUE(writeRuns(file.value(), {{Size - 1, Marker}}).ok());
    EXPECT_EQ(file.value().length(), Size + 2);
    EXPECT_EQ(file.value().read(FilePosition(Size - 1), 8).value(), Marker);
}

} // namespace
} // namespace vorbel
