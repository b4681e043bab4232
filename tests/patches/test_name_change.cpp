// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loaded_save.h"
#include "patches/name_change.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/loaded_fixture.h"
#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorbel {
namespace {

using testing::Box;
using testing::inputBox;
using testing::loadedAt;
using testing::okBox;
using testing::RecordingView;
using testing::SaveBytes;
using testing::ScriptedDialogs;
using testing::TempSave;

// Expected texts are spelled out here, so the boxes are compared word for word. Changed is only
// the start of the success message: the rename test appends the typed answer to it, and the
// unreachable-file test uses it to show that no success was claimed.
const QString Question = QStringLiteral("Are you sure you want to change your name?");
const QString Changed = QStringLiteral("Name successfully changed to ");

Box questionBox() {
    return Box{Box::Kind::Message,
               Question,
               Dialogs::Buttons::YesNo,
               Dialogs::Icon::Question,
               QStringLiteral("Name Change"),
               {}};
}

// The 23 characters of the field, zero bytes included.
QString field(const char* latin1) {
    // fromLatin1 stops at the terminating zero, so the resize supplies the rest: "Bob" becomes 3
    // letters followed by 20 zero characters. A name of 23 letters comes through unpadded.
    auto name = QString::fromLatin1(latin1);
    name.resize(23, QChar(0));
    return name;
}

// The old name appears as the whole field, not cut at its first zero. For "Bob", 20 zero
// characters stand between the name and " Enter your new Name", and a prompt showing only the
// three letters would not match.
Box promptBox(const QString& oldField) {
    return inputBox(QStringLiteral("Your old name is ") + oldField +
                        QStringLiteral(" Enter your new Name"),
                    QStringLiteral("Name Changer"));
}

// A save file with a name and bytes around the field that must not change.
QByteArray saveNamed(const char* name) {
    // Positions count from 1, and the field covers 30 to 52. The marks at 29 and 53 are its direct
    // neighbours and differ from the filler, so a write that is one byte too early or too long
    // changes the comparison.
    return SaveBytes(120, '\x5A').name(name).bytes(29, {0x11}).bytes(53, {0x22});
}

// Offset 29 is position 30. The replacement must be exactly 23 bytes: QByteArray::replace would
// otherwise shift everything after the field and change the file's length.
QByteArray withField(QByteArray file, const QByteArray& fieldBytes) {
    return file.replace(29, 23, fieldBytes);
}

struct RenameCase {
    const char* what;
    const char* oldName;
    QString answer;
    QByteArray fieldAfter; // the 23 bytes of positions 30 to 52
};

class Rename : public ::testing::TestWithParam<RenameCase> {};

TEST_P(Rename, ClearsTheFieldWritesTheAnswerAndShowsTheStoredName) {
    const auto& c = GetParam();
    const auto before = saveNamed(c.oldName);
    const TempSave file(before);
    RecordingView view;
    ScriptedDialogs dialogs;
    // Replies are queued in the order the dialogs come: Yes for the question, then the text for
    // the input box.
    dialogs.answer(Dialogs::Answer::Yes).type(c.answer);

    changeName(loadedAt(file.path()), view, dialogs);

    // A mistyped row would shift the expected file in withField, so the row's length is settled
    // before the file is compared.
    ASSERT_EQ(c.fieldAfter.size(), 23);
    EXPECT_EQ(file.contents(), withField(before, c.fieldAfter));
    // The success box repeats the answer as typed, without the zeros that pad it in the file.
    EXPECT_EQ(dialogs.boxes(), (std::vector<Box>{questionBox(), promptBox(field(c.oldName)),
                                                 okBox(Changed + c.answer)}));
    EXPECT_TRUE(dialogs.allRepliesUsed());
    // The expected entry is built from the 23 stored bytes, not from the answer, and there is
    // exactly one, so the view is updated once.
    EXPECT_EQ(view.shown,
              QStringList{QStringLiteral("name: ") + QString::fromLatin1(c.fieldAfter)});
}

// The first row shows why the field is cleared first: writing only "Al" over "Maximilian" would
// leave "Alximilian". Twenty-three characters fill the field with no zero after them. The empty
// answer counts as a name because it came with OK, unlike Cancel below. In "Zoë" the last letter
// is the single Latin-1 byte EB, so 3 bytes are followed by 20 zeros.
INSTANTIATE_TEST_SUITE_P(
    Answers, Rename,
    ::testing::Values(RenameCase{"two letters over a ten-letter name", "Maximilian",
                                 QStringLiteral("Al"), QByteArray("Al", 2) + QByteArray(21, '\0')},
                      RenameCase{"twenty-three characters fill the field", "Bob",
                                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW"),
                                 "ABCDEFGHIJKLMNOPQRSTUVW"},
                      RenameCase{"an empty answer given with OK clears the field", "Maximilian",
                                 QString(), QByteArray(23, '\0')},
                      RenameCase{"a full field is replaced whole", "ABCDEFGHIJKLMNOPQRSTUVW",
                                 QStringLiteral("Zo\u00EB"),
                                 QByteArray("Zo\xEB", 3) + QByteArray(20, '\0')},
                      RenameCase{"blanks are kept as typed", "Bob", QStringLiteral(" Lee "),
                                 QByteArray(" Lee ", 5) + QByteArray(18, '\0')}));

TEST(NameChange, NotLoadedAsksNothing) {
    const TempSave file(saveNamed("Bob"));
    LoadedSave save;
    // Only the path is set, while the other members keep their defaults: a path alone does not
    // make a save count as loaded. No replies are queued, as no question is expected.
    save.CurrentFile = file.path();
    RecordingView view;
    ScriptedDialogs dialogs;

    changeName(save, view, dialogs);

    EXPECT_EQ(dialogs.boxes(), std::vector<Box>{okBox(testing::SelectFileFirst)});
    EXPECT_EQ(file.contents(), saveNamed("Bob"));
    EXPECT_TRUE(view.shown.isEmpty());
}

// No to the question, or Cancel in the input box: the user changed their mind, and nothing more
// is said or written.
struct ChangedMindCase {
    const char* what;
    // A function rather than a ready-made object, because each test builds its own ScriptedDialogs
    // and has the replies queued on it.
    std::function<void(ScriptedDialogs&)> answers;
    std::vector<Box> boxes;
};

class ChangedMind : public ::testing::TestWithParam<ChangedMindCase> {};

TEST_P(ChangedMind, LeavesEverythingAsItWas) {
    const TempSave file(saveNamed("Bob"));
    RecordingView view;
    ScriptedDialogs dialogs;
    GetParam().answers(dialogs);
    // Counted after the temporary file exists and just before the command, so a difference at the
    // end comes from a file the command left open when it returned early.
    const auto descriptors = testing::openDescriptorCount();

    changeName(loadedAt(file.path()), view, dialogs);

    EXPECT_EQ(dialogs.boxes(), GetParam().boxes);
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_EQ(file.contents(), saveNamed("Bob"));
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(testing::openDescriptorCount(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedMind,
    ::testing::Values(ChangedMindCase{"No to the question",
                                      [](ScriptedDialogs& d) { d.answer(Dialogs::Answer::No); },
                                      {questionBox()}},
                      ChangedMindCase{
                          "Cancel in the input box",
                          [](ScriptedDialogs& d) { d.answer(Dialogs::Answer::Yes).cancel(); },
                          {questionBox(), promptBox(field("Bob"))}}));

struct RefusalCase {
    const char* what;
    QString answer;
    QString message;
};

class RefusedAnswer : public ::testing::TestWithParam<RefusalCase> {};

// The answer is judged after the prompt and before the write. The box list ends with the refusal,
// so the user is not prompted a second time.
TEST_P(RefusedAnswer, IsRefusedBeforeAnythingIsWritten) {
    const auto& c = GetParam();
    const TempSave file(saveNamed("Maximilian"));
    RecordingView view;
    ScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Answer::Yes).type(c.answer);

    changeName(loadedAt(file.path()), view, dialogs);

    EXPECT_EQ(dialogs.boxes(),
              (std::vector<Box>{questionBox(), promptBox(field("Maximilian")), okBox(c.message)}));
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_EQ(file.contents(), saveNamed("Maximilian"));
    EXPECT_TRUE(view.shown.isEmpty());
}

const QString TooLong =
    QStringLiteral("A name can have at most 23 characters. The name was not changed.");
const QString NotLatin1 = QStringLiteral(
    "A name can hold only the letters of Western European languages. The name was not changed.");

// The first answer is one character over the limit of 23. The other two are short enough and fail
// on their letters alone: U+0141 lies above FF, the last Latin-1 code, and U+1F600 takes two
// UTF-16 units, making "Bob" plus it 5 units long.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedAnswer,
    ::testing::Values(
        RefusalCase{"24 characters", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"), TooLong},
        RefusalCase{"a letter beyond Latin-1", QStringLiteral("\u0141ukasz"), NotLatin1},
        RefusalCase{"a character outside the basic plane", QStringLiteral("Bob\U0001F600"),
                    NotLatin1}));

struct FaultCase {
    const char* what;
    std::function<void(const QString&)> breakFile;
};

class UnreachableFile : public ::testing::TestWithParam<FaultCase> {};

TEST_P(UnreachableFile, FailsBeforeTheQuestionWithTheReason) {
    const TempSave file(saveNamed("Bob"));
    GetParam().breakFile(file.path());
    RecordingView view;
    ScriptedDialogs dialogs;
    const auto descriptors = testing::openDescriptorCount();

    changeName(loadedAt(file.path()), view, dialogs);

    // A single box with only an OK button means the question was never reached; no reply is queued
    // for one either. The size is asserted because front() on an empty list is undefined.
    ASSERT_EQ(dialogs.boxes().size(), 1U);
    const auto& box = dialogs.boxes().front();
    EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
    // Only the path is required in the text, so the wording of the reason is left open.
    EXPECT_TRUE(box.text.contains(file.path())) << box.text.toStdString();
    EXPECT_FALSE(box.text.startsWith(Changed));
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(testing::openDescriptorCount(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreachableFile,
                         ::testing::Values(FaultCase{"removed",
                                                     [](const QString& path) {
                                                         QFile::remove(path);
                                                     }},
                                           FaultCase{"a directory in its place",
                                                     &testing::replaceWithDirectory}));

TEST(NameChange, ReadOnlyFileIsNotChanged) {
    const TempSave file(saveNamed("Bob"));
    QString why;
    const auto readOnly = testing::ReadOnlyFile::make(file.path(), why);
    // Where the file cannot be made read-only, the test is skipped with the reason in `why`, since
    // a write that succeeds there would prove nothing.
    if (!readOnly)
        GTEST_SKIP() << why.toStdString();
    RecordingView view;
    ScriptedDialogs dialogs;

    changeName(loadedAt(file.path()), view, dialogs);

    // One box alone shows that the command stops before asking for a name it could not store.
    ASSERT_EQ(dialogs.boxes().size(), 1U);
    EXPECT_TRUE(dialogs.boxes().front().text.contains(file.path()));
    EXPECT_EQ(file.contents(), saveNamed("Bob"));
    EXPECT_TRUE(view.shown.isEmpty());
}

} // namespace
} // namespace vorbel
