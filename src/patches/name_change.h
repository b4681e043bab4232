#pragma once

#include <QLatin1StringView>
#include <QString>

namespace vorbel {

class Dialogs;
class LoadView;
class LoadedSave;

namespace name_change_messages {
inline constexpr QLatin1StringView Question{"Are you sure you want to change your name?"};
inline constexpr QLatin1StringView QuestionTitle{"Name Change"};
inline constexpr QLatin1StringView PromptBefore{"Your old name is "};
inline constexpr QLatin1StringView PromptAfter{" Enter your new Name"};
inline constexpr QLatin1StringView PromptTitle{"Name Changer"};
inline constexpr QLatin1StringView Changed{"Name successfully changed to "};
inline constexpr QLatin1StringView TooLong{
    "A name can have at most 23 characters. The name was not changed."};
inline constexpr QLatin1StringView NotLatin1{
    "A name can hold only the letters of Western European languages. The name was not changed."};
} // namespace name_change_messages

// Renames the character in the loaded save file: asks first, offers the old name, writes the
// answer into the name field with zero bytes behind it, and shows the name the file now holds.
// An answer that does not fit the field is refused before anything is written.
void changeName(const LoadedSave& save, LoadView& view, Dialogs& dialogs);

} // namespace vorbel
