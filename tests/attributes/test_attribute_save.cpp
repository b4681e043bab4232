// SPDX-License-Identifier: GPL-3.0-or-later
// "Save Modifications" writes the block as it was read, with the editor's values in it, and only
// into a file that still holds that block as it was read: whatever another program changed there
// since is never undone.
#include "attributes/attribute_sheet.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/attribute_fixture.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace vorbel {
namespace {

using testing::okBox;
using testing::SaveBytes;
using testing::ScriptedDialogs;
using testing::TempSave;

const QString Saved = QStringLiteral("Player Attributes successfully changed.");
const QString Changed =
    QStringLiteral("The save file was changed by another program; nothing was written\r");

// The values 5 6 4 7 5 8 6 at 204, 208, ... 228, with bytes between them that a write of the
// seven values alone would never touch.
SaveBytes blockSave() {
    return testing::attributeSave().bytes(205, {0xA1, 0xA2, 0xA3}).bytes(225, {0xB1});
}

// What another program does to the save between the editor's reading and its Save, and what the
// save holds afterwards; with no other program, the save is the editor's to write.
struct Meanwhile {
    const char* what;
    std::function<QByteArray(const TempSave& save)> act;
};

void writeInPlace(const TempSave& save, std::int64_t position, const QByteArray& bytes) {
    QFile file(save.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(position - 1));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class SaveModifications : public ::testing::TestWithParam<Meanwhile> {};

// ST and LK changed in the editor; a Save that writes them keeps every byte between them.
TEST_P(SaveModifications, WritesTheBlockOnlyIfTheFileStillHoldsItAsRead) {
    const TempSave save(blockSave());
    ScriptedDialogs dialogs;
    auto sheet = readAttributeSheet(save.path(), dialogs);
    ASSERT_TRUE(sheet);
    sheet->AttributeValues[0] = 9;
    sheet->AttributeValues[6] = 0;
    const auto theirs = GetParam().act(save);
    const bool ours = theirs.isEmpty();

    EXPECT_EQ(writeAttributeSheet(*sheet, dialogs), ours);

    EXPECT_EQ(dialogs.boxes().back(), okBox(ours ? Saved : Changed + save.path()));
    EXPECT_EQ(save.contents().toHex(),
              (ours ? blockSave().bytes(204, {9}).bytes(228, {0}).data() : theirs).toHex());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SaveModifications,
    ::testing::Values(Meanwhile{"no other program",
                                [](const TempSave&) {
                                    return QByteArray();
                                }},
                      Meanwhile{"EN and LK changed in place",
                                [](const TempSave& save) {
                                    writeInPlace(save, 212, "\x08");
                                    writeInPlace(save, 228, "\x07");
                                    return blockSave().bytes(212, {8}).bytes(228, {7}).data();
                                }},
                      Meanwhile{"a byte between two values changed in place",
                                [](const TempSave& save) {
                                    writeInPlace(save, 206, "\x55");
                                    return blockSave().bytes(206, {0x55}).data();
                                }},
                      Meanwhile{"another save with EN and LK changed renamed over it",
                                [](const TempSave& save) {
                                    const auto theirs =
                                        blockSave().bytes(212, {8}).bytes(228, {7}).data();
                                    const TempSave other(theirs);
                                    EXPECT_TRUE(testing::renameOver(other.path(), save.path()));
                                    return theirs;
                                }},
                      Meanwhile{"cut short inside the block",
                                [](const TempSave& save) {
                                    EXPECT_TRUE(QFile::resize(save.path(), 220));
                                    return blockSave().data().left(220);
                                }}),
    testing::caseNameOf<Meanwhile>);

} // namespace
} // namespace vorbel
