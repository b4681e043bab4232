// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_command.h"

#include "dialogs.h"
#include "loaded_save.h"
#include "messages.h"
#include "record_search.h"
#include "save_file.h"

#include <optional>

namespace vorbel {

namespace {

// Writes the image over the record whose key byte the search found at `key`, provided the file
// at the path is still one whose record pattern stands there.
Status rewriteRecord(const QString& path, FilePosition key, const PatchTarget& target) {
    auto file = SaveFile::open(path);
    if (!file)
        return file.error();
    const auto pattern = recordPattern(static_cast<Byte>(target.searchKey.front()));
    const auto found = file.value().read(key + -static_cast<std::int64_t>(RecordKeyReach.before),
                                         static_cast<std::int64_t>(pattern.size()));
    if (!found)
        return found.error();
    if (found.value() != QByteArrayView(pattern.data(), static_cast<qsizetype>(pattern.size())))
        return file.value().changed();
    const PlacedRun record{key + -KeyOffsetInRecord, target.image};
    return file.value().write({&record, 1});
}

// Searches and rewrites one record. Returns the message that stops the command, or nothing.
std::optional<QString> patchRecord(const PatchTarget& target, const LoadedSave& save) {
    std::int64_t startOffset = 1;
    const auto keyPosition = save.SearchFile(target.searchKey, startOffset);
    if (keyPosition && keyPosition.value() <= KeyOffsetInRecord)
        return target.failureMessage;
    const auto written =
        keyPosition ? rewriteRecord(save.CurrentFile, FilePosition(keyPosition.value()), target)
                    : Status(keyPosition.error());
    if (written)
        return std::nullopt;
    auto text = written.error().message();
    if (!target.afterFileError.isEmpty())
        text += QLatin1Char('\r') + target.afterFileError;
    return text;
}

} // namespace

void runPatchCommand(const PatchCommand& command, const LoadedSave& save, Dialogs& dialogs) {
    if (!save.isLoaded()) {
        dialogs.message(messages::SelectFileFirst);
        return;
    }
    dialogs.message(messages::BusyNotice);
    for (const auto& target : command.targets) {
        if (const auto stop = patchRecord(target, save)) {
            dialogs.message(*stop);
            return;
        }
    }
    dialogs.message(command.successMessage);
}

} // namespace vorbel
