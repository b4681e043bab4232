// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_change.h"

#include "core/dialogs.h"
#include "core/loaded_save.h"
#include "core/messages.h"
#include "core/name_field.h"
#include "core/read_bytes.h"
#include "core/save_file.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace vorbel {

namespace {

constexpr QLatin1StringView Question{"Are you sure you want to change your name?"};
constexpr QLatin1StringView QuestionTitle{"Name Change"};
constexpr QLatin1StringView PromptBefore{"Your old name is "};
constexpr QLatin1StringView PromptAfter{" Enter your new Name"};
constexpr QLatin1StringView PromptTitle{"Name Changer"};
constexpr QLatin1StringView Changed{"Name successfully changed to "};
constexpr QLatin1StringView TooLong{
    "A name can have at most 23 characters. The name was not changed."};
constexpr QLatin1StringView NotLatin1{
    "A name can hold only the letters of Western European languages. The name was not changed."};

// The 23 bytes of the field for the answer: what clearing the field and then writing the answer
// over it leaves, the answer with zero bytes behind it. Or the message that refuses the answer.
std::variant<QByteArray, QLatin1StringView> nameFieldBytes(const QString& answer) {
    const bool latin1 =
        std::all_of(answer.begin(), answer.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!latin1)
        return NotLatin1;
    if (answer.size() > NameFieldLength)
        return TooLong;
    auto field = answer.toLatin1();
    field.resize(NameFieldLength, '\0');
    return field;
}

Status writeName(SaveFile& file, const QByteArray& field) {
    const PlacedRun run{NameFieldStart, byteRunOf(field)};
    return file.write({&run, 1});
}

// From the open to the close: the question, the old name, the answer written and the stored
// name shown. Returns the message that ends the command, shown once the file is closed; nothing
// when the user answered No or cancelled.
std::optional<QString> renameInFile(const QString& path, LoadView& view, Dialogs& dialogs) {
    auto file = SaveFile::open(path, SaveFile::Intent::Change);
    if (!file)
        return file.error().message();
    if (dialogs.messageBox(Question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question,
                           QuestionTitle) == Dialogs::Answer::No)
        return std::nullopt;

    const auto oldName = readNameField(file.value());
    if (!oldName)
        return oldName.error().message();
    const auto answer =
        dialogs.inputBox(PromptBefore + oldName.value() + PromptAfter, PromptTitle, QString());
    if (!answer)
        return std::nullopt;
    const auto bytes = nameFieldBytes(*answer);
    if (const auto* refusal = std::get_if<QLatin1StringView>(&bytes))
        return *refusal;
    const auto written = writeName(file.value(), std::get<QByteArray>(bytes));
    const auto stored = written ? readNameField(file.value()) : Result<QString>(written.error());
    if (!stored)
        return stored.error().message();
    view.showCharacterName(stored.value());
    return Changed + *answer;
}

} // namespace

void changeName(const LoadedSave& save, LoadView& view, Dialogs& dialogs) {
    if (!save.isLoaded()) {
        dialogs.message(messages::SelectFileFirst);
        return;
    }
    if (const auto last = renameInFile(save.CurrentFile, view, dialogs))
        dialogs.message(*last);
}

} // namespace vorbel
