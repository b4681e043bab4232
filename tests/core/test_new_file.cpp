// SPDX-License-Identifier: GPL-3.0-or-later
// A write to a save opened to be changed makes the whole new file beside it and puts it in the
// save's place with one rename: the new file is flushed to the device before the rename, and
// the folder after it. A failure on the way leaves the save as it was and nothing beside it;
// another program's change since the open stops the write before anything is put in place.
#include "core/read_bytes.h"
#include "core/save_file.h"

#include "support/faults/file_faults.h"
#include "support/faults/system_faults.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

const QByteArray Old = SaveBytes(4000, '\x11');
const QByteArray Theirs = SaveBytes(4000, '\x22');
const QByteArray Marker("\xDE\xAD\xBE\xEF", 4);
const QByteArray New = SaveBytes(4000, '\x11').bytes(2000, Marker);

Status writeMarker(SaveFile& file) {
    const PlacedRun run{FilePosition(2000), byteRunOf(Marker)};
    return file.write({&run, 1});
}

std::optional<native::FileIdentity> identity(const TempSave& save) {
    return native::identityOf(save.path());
}

bool needsSystemFaults() {
    return testing::systemFaultsAvailable();
}

TEST(NewFile, TakesTheSavesPlaceAndIsReadFromThen) {
    const TempSave save(Old);
    const auto before = identity(save);
    auto file = SaveFile::open(save.path(), SaveFile::Intent::Change);
    ASSERT_TRUE(file.ok());
    const auto written = writeMarker(file.value());
    ASSERT_TRUE(written.ok()) << written.error().message().toStdString();

    EXPECT_EQ(save.contents(), New);
    EXPECT_FALSE(identity(save)->sameFileAs(*before)) << "the save was written in place";
    EXPECT_EQ(testing::namesBeside(save.path()), QStringList());
    // What is read back is the new file, as the name change shows the name it stored.
    EXPECT_EQ(file.value().read(FilePosition(2000), 4).value(), Marker);
    EXPECT_EQ(file.value().length(), 4000);
}

TEST(NewFile, IsWholeAndFlushedBeforeItHasANameAndTheFolderIsFlushedAfterTheRename) {
    if (!needsSystemFaults())
        GTEST_SKIP() << "the fault library is not preloaded";
    const TempSave save(Old);
    auto file = SaveFile::open(save.path(), SaveFile::Intent::Change);
    ASSERT_TRUE(file.ok());
    testing::startTrace(save.path());
    ASSERT_TRUE(writeMarker(file.value()).ok());
    const auto calls = testing::writeTrace();
    const auto all = calls.join(QLatin1Char('\n')).toStdString();

    // Where the file system makes files without a name, the new file gets one only when it is
    // whole; elsewhere it is made under a name of its own, which no other file has. Windows puts
    // it in the save's place through the system's own replacement, which keeps what the save is,
    // or renames it over the save with write-through.
    const QRegularExpression renameCall(QStringLiteral(
        "^(?:rename|replace) (\\.vorbel-[0-9a-f]{16}\\.new) save\\.dat( write-through)?$"));
    const auto rename = calls.indexOf(renameCall);
    ASSERT_GE(rename, 0) << all;
    const auto newFile = renameCall.match(calls[rename]).captured(1);
    const auto link = calls.indexOf(QStringLiteral("link <unnamed> ") + newFile);
    const auto made = link >= 0 ? QStringLiteral("<unnamed>") : newFile;
    EXPECT_EQ(calls.indexOf(QStringLiteral("create ") + made), 0) << all;
    const auto named = link >= 0 ? link : rename;
    EXPECT_GE(named, 0);
    EXPECT_LT(calls.lastIndexOf(QStringLiteral("fsync ") + made), named) << all;
    // The rename is flushed after it is made: Linux flushes the folder, Windows the new save
    // opened by its name, unless it asked for the rename to be written through.
    if (!calls[rename].endsWith(QStringLiteral("write-through"))) {
        EXPECT_GT(std::max(calls.lastIndexOf(QStringLiteral("fsync <folder>")),
                           calls.lastIndexOf(QStringLiteral("fsync save.dat"))),
                  rename)
            << all;
    }
    // Every call before it had a name went to the new file: the save itself was never written.
    for (qsizetype i = 0; i < named; ++i)
        EXPECT_TRUE(calls[i].endsWith(made)) << calls[i].toStdString();
}

struct Failure {
    const char* what;
    // Makes the write fail on the way to the rename.
    std::shared_ptr<void> (*arrange)(const QString& path);
};

class NewFileFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(NewFileFailure, LeavesTheSaveUntouchedAndNothingBesideIt) {
    if (!needsSystemFaults())
        GTEST_SKIP() << "the fault library is not preloaded";
    const TempSave save(Old);
    const auto before = identity(save);
    auto file = SaveFile::open(save.path(), SaveFile::Intent::Change);
    ASSERT_TRUE(file.ok());
    {
        const auto fault = GetParam().arrange(save.path());
        const auto written = writeMarker(file.value());
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().operation, FileError::Operation::Write);
        EXPECT_EQ(written.error().reason, testing::ioErrorReason());
        EXPECT_EQ(written.error().undoReason, QString()) << "nothing reached the save";
        EXPECT_EQ(written.error().message(),
                  QStringLiteral("Could not write the save file; nothing was written\r") +
                      save.path() + QLatin1Char('\r') + testing::ioErrorReason());
    }
    EXPECT_EQ(save.contents(), Old);
    EXPECT_TRUE(identity(save)->sameFileAs(*before));
    EXPECT_EQ(testing::namesBeside(save.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    OnTheWay, NewFileFailure,
    ::testing::Values(Failure{"ItsFlushFails",
                              [](const QString&) -> std::shared_ptr<void> {
                                  return std::make_shared<testing::FailingFlushes>(1);
                              }},
                      Failure{"ItsWritesFail",
                              [](const QString& path) -> std::shared_ptr<void> {
                                  return std::make_shared<testing::FailingWrites>(path);
                              }}),
    testing::caseNameOf<Failure>);

// Another program writes another save over every byte of it, in place, right before the first
// call that would write: the write stops, and the save is that program's, not a mix of its bytes
// and the command's. Windows keeps that program out while the save is open: there the write goes
// on, and the save is the new one.
TEST(NewFile, AnotherProgramsWriteRightBeforeItStopsIt) {
    if (!needsSystemFaults())
        GTEST_SKIP() << "the fault library is not preloaded";
    const TempSave save(Old);
    auto file = SaveFile::open(save.path(), SaveFile::Intent::Change);
    ASSERT_TRUE(file.ok());
    bool theyWrote = false;
    testing::beforeNextWrite(save.path(), [&] {
        QFile other(save.path());
        theyWrote = other.open(QIODevice::ReadWrite) && other.write(Theirs) == Theirs.size();
    });
    const auto written = writeMarker(file.value());
    testing::forgetPendingFaults();

    if (!theyWrote) {
        ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
        EXPECT_EQ(save.contents(), New);
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().operation, FileError::Operation::Changed);
    EXPECT_EQ(save.contents(), Theirs);
    EXPECT_EQ(testing::namesBeside(save.path()), QStringList());
}

} // namespace
} // namespace vorbel
