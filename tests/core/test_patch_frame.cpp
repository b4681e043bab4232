// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loaded_save.h"
#include "core/patch_command.h"
#include "patches/count_patches.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/loaded_fixture.h"
#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

namespace vorbel {
namespace {

using testing::Box;
using testing::Busy;
using testing::changedPositions;
using testing::loadedAt;
using testing::okBox;
using testing::SaveBytes;
using testing::ScriptedDialogs;
using testing::TempSave;

const QString BottleCapsDone = QStringLiteral("Bottle caps successfully changed to 50,000");
const QString StimPaksDone = QStringLiteral("StimPaks successfully changed to 1,000");
// The failure texts end in a blank and the raw characters of the search key.
const QString BottleCapsMissing =
    QStringLiteral("Unable to find apropriate data )") + QString(4, QChar(0xFF));
// The key's first byte is shown as its character: 0x28 is "(" here, and 0x29 is ")" in the text
// above, where four 0xFF bytes follow it.
const QString StimPaksMissing = QStringLiteral("Unable to find apropriate data (");

// A command, the file it runs on, and what must come of it. Positions in `changed` count from 1,
// and a failing case leaves both `changed` and `written` empty.
struct CountCase {
    const char* what;
    const PatchCommand& (*command)();
    QByteArray file;
    std::vector<Box> boxes;
    QList<std::int64_t> changed;
    QByteArray written; // the bytes at the first changed position afterwards
};

class CountPatch : public ::testing::TestWithParam<CountCase> {};

// Comparing the whole list of changed positions also catches a stray write elsewhere in the file.
// The busy box comes first whether or not the record is found.
TEST_P(CountPatch, HoldsItsConversationAndChangesOnlyTheCount) {
    const auto& c = GetParam();
    const TempSave file(c.file);
    ScriptedDialogs dialogs;
    runPatchCommand(c.command(), loadedAt(file.path()), dialogs);

    EXPECT_EQ(dialogs.boxes(), c.boxes);
    const auto after = file.contents();
    EXPECT_EQ(changedPositions(c.file, after), c.changed);
    // front() must not be called on an empty list. The position counts from 1 and mid() from 0,
    // hence the subtraction.
    if (!c.changed.isEmpty()) {
        EXPECT_EQ(after.mid(c.changed.front() - 1, c.written.size()), c.written);
    }
}

// The length is given because the bytes start with zeros, where a plain C string would end at
// once. The count is stored high byte first: 50,000 is 0xC350.
const QByteArray FiftyThousand("\x00\x00\xC3\x50", 4);
const QByteArray OneThousand("\x00\x00\x03\xE8", 4);

// The count is the four bytes that start 51 before the key: a key at 200 puts it at 149 to 152.
// Where its two high bytes are zero already, only the low two change, so 151 and 152 are listed
// and mid(2) gives their values; a count of 0xFFFFFFFF changes in all four. A key at 52 puts the
// count at 1 to 4, the very start of the file. A key at 51 would put it at 0, before the first
// byte, and the command then fails without trying the later match at 300.
INSTANTIATE_TEST_SUITE_P(
    Records, CountPatch,
    ::testing::Values(CountCase{"bottle caps at 200",
                                &patches::bottleCapMod,
                                SaveBytes(400).record(0x29, 200).number(149, 5),
                                {okBox(Busy), okBox(BottleCapsDone)},
                                {151, 152},
                                FiftyThousand.mid(2)},
                      CountCase{"the count is replaced whatever it held",
                                &patches::bottleCapMod,
                                SaveBytes(400).record(0x29, 200).number(149, 0xFFFFFFFF),
                                {okBox(Busy), okBox(BottleCapsDone)},
                                {149, 150, 151, 152},
                                FiftyThousand},
                      CountCase{"only the first of two records",
                                &patches::bottleCapMod,
                                SaveBytes(400).record(0x29, 100).record(0x29, 300),
                                {okBox(Busy), okBox(BottleCapsDone)},
                                {51, 52},
                                FiftyThousand.mid(2)},
                      CountCase{"the lowest acceptable key position, 52",
                                &patches::stimPakMod,
                                SaveBytes(200).record(0x28, 52),
                                {okBox(Busy), okBox(StimPaksDone)},
                                {3, 4},
                                OneThousand.mid(2)},
                      CountCase{"a first match at 51 fails although a later one exists",
                                &patches::bottleCapMod,
                                SaveBytes(400).record(0x29, 51).record(0x29, 300),
                                {okBox(Busy), okBox(BottleCapsMissing)},
                                {},
                                {}},
                      CountCase{"no record",
                                &patches::stimPakMod,
                                SaveBytes(400).record(0x29, 200),
                                {okBox(Busy), okBox(StimPaksMissing)},
                                {},
                                {}},
                      CountCase{"an empty file",
                                &patches::bottleCapMod,
                                QByteArray(),
                                {okBox(Busy), okBox(BottleCapsMissing)},
                                {},
                                {}}));

// Only CurrentFile is set here, so a path alone does not count as a loaded file. The command stops
// before its busy box and leaves the file as it was.
TEST(PatchFrame, WithoutALoadedFileOnlyAsksForOne) {
    const TempSave file(SaveBytes(400).record(0x29, 200));
    ScriptedDialogs dialogs;
    LoadedSave save;
    save.CurrentFile = file.path();
    runPatchCommand(patches::bottleCapMod(), save, dialogs);
    EXPECT_EQ(dialogs.boxes(), std::vector({okBox(testing::SelectFileFirst)}));
    EXPECT_EQ(file.contents(), SaveBytes(400).record(0x29, 200).data());
}

// The count lies outside the bytes of the key, so the second run finds the same record again and
// writes the same value over it.
TEST(PatchFrame, RunningTwiceGivesTheSameFileAsOnce) {
    const SaveBytes original = SaveBytes(400).record(0x29, 200);
    // The key at 200 puts the count at 149, which is 200 less 51.
    const SaveBytes patched = SaveBytes(400).record(0x29, 200).number(149, 50000);
    const TempSave once(original);
    const TempSave twice(original);
    ScriptedDialogs dialogs;
    runPatchCommand(patches::bottleCapMod(), loadedAt(once.path()), dialogs);
    // If no run wrote anything, the two files would be equal and the comparison below would prove
    // nothing, so the test ends here in that case.
    ASSERT_NE(once.contents(), original.data()) << "the first run wrote nothing";
    EXPECT_EQ(once.contents(), patched.data());
    runPatchCommand(patches::bottleCapMod(), loadedAt(twice.path()), dialogs);
    runPatchCommand(patches::bottleCapMod(), loadedAt(twice.path()), dialogs);
    EXPECT_EQ(twice.contents(), once.contents());
    // The three runs share one set of dialogs, so three pairs of boxes are expected; the repeated
    // run reports success like the first.
    EXPECT_EQ(dialogs.boxes(),
              std::vector({okBox(Busy), okBox(BottleCapsDone), okBox(Busy), okBox(BottleCapsDone),
                           okBox(Busy), okBox(BottleCapsDone)}));
}

} // namespace
} // namespace vorbel
