// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a write into the save itself: made and flushed, with its folder, before the first
// new byte goes into the save, and removed after the save's flush; a journal found at an open is
// played back before anything else, whatever the open is for, and a torn one or one of another
// file is removed unplayed; nothing else at its name is followed, played back or removed.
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
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

const QByteArray Old = SaveBytes(4096, 'o');
// A write of two runs far enough apart to go to the save as two writes.
const std::vector<JournalRun> Runs{{100, QByteArray(4, 'o'), "NNNN"},
                                   {3000, QByteArray(4, 'o'), "nnnn"}};

// The old save with the first `count` runs of the write in it.
QByteArray withRuns(std::size_t count) {
    auto file = Old;
    for (std::size_t i = 0; i < count; ++i)
        file.replace(Runs[i].offset, Runs[i].after.size(), Runs[i].after);
    return file;
}

struct LinkedSave;

// A whole journal of the same runs, made for a file of another number.
QByteArray journalOfAnotherFile(const LinkedSave&) {
    return RollbackJournal{{1, 2, 1}, Old.size(), Runs}.bytes();
}

// A save with a second name in another folder, which a command writes in place.
struct LinkedSave {
    TempSave save;
    QTemporaryDir beside;

    explicit LinkedSave(const QByteArray& contents)
        : save(contents) {
        QString why;
        if (!testing::makeHardLink(save.path(), beside.filePath(QStringLiteral("link.dat")), why))
            throw std::runtime_error(why.toStdString());
    }

    [[nodiscard]] QString journalName() const { return journalNameFor("save.dat"); }
    [[nodiscard]] QString journal() const { return save.dir() + QLatin1Char('/') + journalName(); }
    // The journal of the write of `Runs` into the old save.
    [[nodiscard]] QByteArray journalOfTheWrite() const {
        const auto identity = native::identityOf(save.path());
        if (!identity)
            throw std::runtime_error("the save has no identity");
        return RollbackJournal{*identity, Old.size(), Runs}.bytes();
    }
};

Status writeTheRuns(const QString& path) {
    auto file = SaveFile::open(path, SaveFile::Intent::Change);
    if (!file)
        return file.error();
    std::vector<PlacedRun> placed;
    for (const auto& run : Runs)
        placed.push_back({FilePosition::fromOffset(run.offset), byteRunOf(run.after)});
    return file.value().write(placed);
}

struct FoundJournal {
    const char* what;
    // The save as the write that was cut off left it, and the journal it left.
    QByteArray (*left)();
    QByteArray (*journal)(const LinkedSave& save);
    // The save once it has been opened.
    QByteArray (*opened)();
};

QByteArray wholeJournal(const LinkedSave& save) {
    return save.journalOfTheWrite();
}

const FoundJournal FoundJournals[] = {
    {"CutOffAfterItsFirstRun", [] { return withRuns(1); }, wholeJournal,
     [] {
         return Old;
     }},
    {"CutOffInTheMiddleOfARun", [] { return QByteArray(Old).replace(100, 2, "NN"); }, wholeJournal,
     [] {
         return Old;
     }},
    // The journal's removal is the moment the write takes effect.
    {"CutOffBeforeTheJournalsRemoval", [] { return withRuns(2); }, wholeJournal,
     [] {
         return Old;
     }},
    {"TornWhileItWasWritten", [] { return Old; },
     [](const LinkedSave& save) {
         const auto whole = save.journalOfTheWrite();
         return whole.left(whole.size() / 2);
     },
     [] {
         return Old;
     }},
    {"OfAnotherFile", [] { return withRuns(1); }, journalOfAnotherFile,
     [] {
         return withRuns(1);
     }},
};

class JournalAtTheOpen : public ::testing::TestWithParam<FoundJournal> {};

TEST_P(JournalAtTheOpen, IsPlayedBackFirstAndRemoved) {
    const auto& c = GetParam();
    for (const auto intent : {SaveFile::Intent::Read, SaveFile::Intent::Change}) {
        const LinkedSave save(c.left());
        TempSave::write(save.journal(), c.journal(save));
        {
            const auto file = SaveFile::open(save.save.path(), intent);
            ASSERT_TRUE(file.ok()) << file.error().message().toStdString();
            EXPECT_EQ(file.value().length(), c.opened().size());
        }
        EXPECT_EQ(save.save.contents(), c.opened())
            << "opened to change: " << (intent != SaveFile::Intent::Read);
        EXPECT_EQ(testing::namesBeside(save.save.path()), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalAtTheOpen, ::testing::ValuesIn(FoundJournals),
                         testing::caseNameOf<FoundJournal>);

struct InTheWay {
    const char* what;
    // Puts it at the journal's name, the whole journal of the write where it is a file or leads
    // to one; false, with the reason, where it cannot be had here.
    bool (*put)(const LinkedSave& save, QString& why);
    bool linuxOnly = false;
};

const std::vector<InTheWay> ThingsInTheWay{
    {"ADirectory",
     [](const LinkedSave& s, QString&) {
         return QDir().mkdir(s.journal());
     }},
    {"AJournalWithASecondName",
     [](const LinkedSave& s, QString& why) {
         TempSave::write(s.journal(), s.journalOfTheWrite());
         return testing::makeHardLink(s.journal(), s.beside.filePath(QStringLiteral("second")),
                                      why);
     }},
    {"AFifo", [](const LinkedSave& s, QString& why) { return testing::makeFifo(s.journal(), why); },
     true},
    {"ALinkToAJournal",
     [](const LinkedSave& s, QString&) {
         const auto target = s.beside.filePath(QStringLiteral("journal"));
         TempSave::write(target, s.journalOfTheWrite());
         return QFile::link(target, s.journal());
     },
     true},
    {"AnotherUsersJournal",
     [](const LinkedSave& s, QString& why) {
         TempSave::write(s.journal(), s.journalOfTheWrite());
         if (testing::giveToAnotherUser(s.journal()))
             return true;
         why = QStringLiteral("not running as root, so there is no file of another owner to make");
         return false;
     },
     true},
};

// What lies at `path`, and its bytes where it is a file.
QString describe(const QString& path) {
    const auto what = testing::whatLiesAt(path);
    return what == QStringLiteral("a file")
               ? what + QLatin1Char(' ') + QString::fromLatin1(TempSave::read(path).toHex())
               : what;
}

class JournalsName : public ::testing::TestWithParam<InTheWay> {};

TEST_P(JournalsName, WhatElseIsThereIsNeitherPlayedNorRemoved) {
    const LinkedSave save(withRuns(1));
    QString why;
    if (!GetParam().put(save, why))
        GTEST_SKIP() << why.toStdString();
    const auto there = describe(save.journal());
    {
        const auto file = SaveFile::open(save.save.path());
        ASSERT_TRUE(file.ok()) << file.error().message().toStdString();
    }
    EXPECT_EQ(save.save.contents(), withRuns(1));
    // The write goes on without a journal, as where the folder takes none.
    const auto written = writeTheRuns(save.save.path());
    ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
    EXPECT_EQ(save.save.contents(), withRuns(2));
    EXPECT_EQ(describe(save.journal()), there);
    EXPECT_EQ(testing::namesBeside(save.save.path()), QStringList{save.journalName()});
}

INSTANTIATE_TEST_SUITE_P(Things, JournalsName,
                         ::testing::ValuesIn(testing::rowsHere(ThingsInTheWay)),
                         testing::caseNameOf<InTheWay>);

TEST(JournalOfAWriteInPlace, IsOnTheDeviceBeforeTheSaveIsWrittenAndGoneAfterItsFlush) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const LinkedSave save(Old);
    testing::startTrace(save.save.path());
    ASSERT_TRUE(writeTheRuns(save.save.path()).ok());
    const auto calls = testing::writeTrace();
    const auto trace = calls.join(QLatin1Char('\n')).toStdString();

    const auto journal = save.journalName();
    const auto made = calls.indexOf(QStringLiteral("create ") + journal);
    const auto flushed = calls.indexOf(QStringLiteral("fsync ") + journal);
    const auto firstWrite = calls.indexOf(QStringLiteral("pwrite save.dat"));
    const auto saveFlushed = calls.indexOf(QStringLiteral("fsync save.dat"));
    const auto removed = std::max(calls.indexOf(QStringLiteral("unlink ") + journal),
                                  calls.indexOf(QStringLiteral("setinformation ") + journal));
    ASSERT_GE(made, 0) << trace;
    EXPECT_LT(made, flushed) << trace;
    EXPECT_LT(flushed, firstWrite) << trace;
    EXPECT_LT(firstWrite, saveFlushed) << trace;
    EXPECT_LT(saveFlushed, removed) << trace;
    // Windows writes the journal's name through as it makes it.
    if (!testing::OnWindows) {
        const auto folderFlushed = calls.indexOf(QStringLiteral("fsync <folder>"), flushed);
        EXPECT_GT(folderFlushed, flushed) << trace;
        EXPECT_LT(folderFlushed, firstWrite) << trace;
        EXPECT_GT(calls.indexOf(QStringLiteral("fsync <folder>"), removed), removed) << trace;
    }
    EXPECT_EQ(save.save.contents(), withRuns(2));
    EXPECT_EQ(testing::namesBeside(save.save.path()), QStringList());
}

// Keeps the folder append-only while it lives: it takes new names but gives none up.
class AppendOnlyFolder {
public:
    static std::shared_ptr<AppendOnlyFolder> make(const QString& path, QString& why) {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+a"), path}) == 0)
            return std::shared_ptr<AppendOnlyFolder>(new AppendOnlyFolder(path));
        why = QStringLiteral("chattr +a is not possible here (it takes root)");
        return nullptr;
    }
    ~AppendOnlyFolder() {
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-a"), m_path});
    }

private:
    explicit AppendOnlyFolder(QString path)
        : m_path(std::move(path)) {}
    QString m_path;
};

struct FolderWithoutAJournal {
    const char* what;
    std::shared_ptr<void> (*make)(const QString& folder, QString& why);
    bool linuxOnly = false;
};

// Windows makes files in a folder it calls read-only.
const std::vector<FolderWithoutAJournal> FoldersWithoutAJournal{
    // A journal there could never be removed.
    {"AppendOnly",
     [](const QString& folder, QString& why) -> std::shared_ptr<void> {
         return AppendOnlyFolder::make(folder, why);
     },
     true},
    {"TakingNoNewFile",
     [](const QString& folder, QString& why) -> std::shared_ptr<void> {
         return testing::ReadOnlyFile::make(folder, why);
     },
     true},
};

class WriteInPlaceWithoutAJournal : public ::testing::TestWithParam<FolderWithoutAJournal> {};

TEST_P(WriteInPlaceWithoutAJournal, WritesAndLeavesNothing) {
    const LinkedSave save(Old);
    QString why;
    const auto folder = GetParam().make(save.save.dir(), why);
    if (!folder)
        GTEST_SKIP() << why.toStdString();
    const auto written = writeTheRuns(save.save.path());
    ASSERT_TRUE(written.ok()) << written.error().message().toStdString();
    EXPECT_EQ(save.save.contents(), withRuns(2));
    EXPECT_EQ(testing::namesBeside(save.save.path()), QStringList());
}

// Windows has neither folder.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WriteInPlaceWithoutAJournal);
INSTANTIATE_TEST_SUITE_P(Folders, WriteInPlaceWithoutAJournal,
                         ::testing::ValuesIn(testing::rowsHere(FoldersWithoutAJournal)),
                         testing::caseNameOf<FolderWithoutAJournal>);

// Arms the `nth` flush from now on to fail with an input/output error.
void failTheFlush(int nth, std::optional<testing::FailingFlushes>& flushes) {
    testing::beforeNextFlush([nth, &flushes] {
        if (nth == 1)
            flushes.emplace(1);
        else
            failTheFlush(nth - 1, flushes);
    });
}

struct FlushFailure {
    const char* what;
    int nth;
    // Whether the save was never written.
    bool untouched;
};

// The journal's own flush comes first; on Linux the folder's comes next.
const FlushFailure FlushFailures[] = {
    {"TheJournals", 1, true},
    {"TheSaves", testing::OnWindows ? 2 : 3, false},
};

class JournalOfAFailedWrite : public ::testing::TestWithParam<FlushFailure> {};

TEST_P(JournalOfAFailedWrite, IsGoneAndTheSaveAsItWas) {
    if (!testing::systemFaultsAvailable())
        GTEST_SKIP() << "the fault library is not preloaded";
    const auto& c = GetParam();
    const LinkedSave save(Old);
    std::optional<testing::FailingFlushes> flushes;
    Status written;
    {
        auto file = SaveFile::open(save.save.path(), SaveFile::Intent::Change);
        ASSERT_TRUE(file.ok());
        failTheFlush(c.nth, flushes);
        std::vector<PlacedRun> placed;
        for (const auto& run : Runs)
            placed.push_back({FilePosition::fromOffset(run.offset), byteRunOf(run.after)});
        written = file.value().write(placed);
    }
    testing::forgetPendingFaults();
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().operation, FileError::Operation::Write);
    EXPECT_EQ(written.error().reason, testing::ioErrorReason());
    EXPECT_EQ(written.error().saveUntouched, c.untouched);
    EXPECT_EQ(written.error().undoReason, QString());
    EXPECT_EQ(save.save.contents(), Old);
    EXPECT_EQ(testing::namesBeside(save.save.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Flushes, JournalOfAFailedWrite, ::testing::ValuesIn(FlushFailures),
                         testing::caseNameOf<FlushFailure>);

} // namespace
} // namespace vorbel
