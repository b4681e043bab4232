// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loaded_save.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/loaded_fixture.h"
#include "support/fixtures/save_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vorbel {
namespace {

using testing::okBox;
using testing::RecordingView;
using testing::SaveBytes;
using testing::ScriptedDialogs;
using testing::TempSave;

// One file and the text its name field must show. The field is the 23 bytes at positions 30 to 52,
// counted from 1, so a file of 52 bytes is the shortest that holds it whole.
struct NameCase {
    const char* what;
    QByteArray file;
    QString name;
};

class LoadNames : public ::testing::TestWithParam<NameCase> {};

// The order in `shown` matters: the path is given to the view first, then the name. An empty or
// cut-off file still counts as a load, with FileLoaded at 1 and no box shown.
TEST_P(LoadNames, ShowsPathThenTheNameFieldAsItIs) {
    const auto& c = GetParam();
    const TempSave save(c.file);
    LoadedSave loaded;
    RecordingView view;
    ScriptedDialogs dialogs;
    loaded.Load_File_For_Edit(save.path(), view, dialogs);

    EXPECT_EQ(view.shown, QStringList({QStringLiteral("file: ") + save.path(),
                                       QStringLiteral("name: ") + c.name}));
    EXPECT_EQ(loaded.FileLoaded, 1);
    EXPECT_EQ(loaded.CurrentFile, save.path());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(save.contents(), c.file) << "loading changed the file";
}

// Three letters and 20 zero characters make up the 23 of the field; the zeros are neither trimmed
// nor taken as the end of the name.
const QString BobAndZeros = QStringLiteral("Bob") + QString(20, QChar(0));

// A file that ends inside the field gives only what is there: with 33 bytes, positions 30 to 33
// hold "Bob" and one zero, so four characters are shown. Bytes above 127 become one character
// each, as 0xE9 becomes U+00E9, which decoding as UTF-8 would not give.
INSTANTIATE_TEST_SUITE_P(
    Names, LoadNames,
    ::testing::Values(
        NameCase{"a short name keeps its zero bytes", SaveBytes(400).name("Bob"), BobAndZeros},
        NameCase{"a file of exactly 52 bytes", SaveBytes(52).name("Bob"), BobAndZeros},
        NameCase{"a full field", SaveBytes(100).name("ABCDEFGHIJKLMNOPQRSTUVW"),
                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW")},
        NameCase{"bytes above 127 are Latin-1", SaveBytes(100).name("Ren\xE9\xFF"),
                 QStringLiteral(u"Ren\u00E9\u00FF") + QString(18, QChar(0))},
        NameCase{"a file too short for the field", SaveBytes(33).bytes(30, {0x42, 0x6F, 0x62}),
                 QStringLiteral("Bob") + QString(1, QChar(0))},
        NameCase{"an empty file", QByteArray(), QString()}));

TEST(Load, ASecondLoadReplacesTheFirst) {
    const TempSave first(SaveBytes(100).name("Ann"));
    const TempSave second(SaveBytes(100).name("Bea"));
    LoadedSave loaded;
    RecordingView view;
    ScriptedDialogs dialogs;
    loaded.Load_File_For_Edit(first.path(), view, dialogs);
    loaded.Load_File_For_Edit(second.path(), view, dialogs);

    EXPECT_EQ(view.fileName, second.path());
    EXPECT_EQ(view.characterName, QStringLiteral("Bea") + QString(20, QChar(0)));
    EXPECT_EQ(loaded.CurrentFile, second.path());
    EXPECT_EQ(loaded.FileLoaded, 1);
}

// The path is shown and stored before the file is read, so a failure leaves the new path in place
// beside the old name and the old FileLoaded.
TEST(Load, AFailedLoadKeepsWhatWasDoneBeforeIt) {
    const TempSave good(SaveBytes(100).name("Ann"));
    const TempSave gone;
    QFile::remove(gone.path());
    const TempSave directory;
    testing::replaceWithDirectory(directory.path());

    // Four runs: a missing file and a directory, each with and without a good load before it. The
    // objects are made anew inside the loops so that no run sees the boxes or state of another.
    for (const bool loadedBefore : {false, true}) {
        for (const auto* bad : {&gone, &directory}) {
            LoadedSave loaded;
            RecordingView view;
            ScriptedDialogs dialogs;
            if (loadedBefore)
                loaded.Load_File_For_Edit(good.path(), view, dialogs);
            const auto nameBefore = view.characterName;

            loaded.Load_File_For_Edit(bad->path(), view, dialogs);
            // A single box is expected even after a good load, since that one opens none.
            EXPECT_EQ(dialogs.boxes(),
                      std::vector({okBox(QStringLiteral("Error Loading File ") + bad->path())}));
            EXPECT_EQ(view.fileName, bad->path());
            EXPECT_EQ(loaded.CurrentFile, bad->path());
            EXPECT_EQ(view.characterName, nameBefore);
            EXPECT_EQ(loaded.FileLoaded, loadedBefore ? 1 : 0);
        }
    }
    // Opening for writing could create the missing file, so this holds the load to reading.
    EXPECT_FALSE(QFile::exists(gone.path())) << "a failed load created the file";
}

} // namespace
} // namespace vorbel
