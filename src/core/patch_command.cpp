#include "patch_command.h"

#include "dialogs.h"
#include "loaded_save.h"
#include "messages.h"
#include "save_file.h"

namespace vorbel {

namespace {

// Searches and rewrites one record; false when the command must stop, its message shown.
bool patchRecord(const PatchTarget& target, const LoadedSave& save, Dialogs& dialogs) {
    std::int64_t startOffset = 1;
    const auto keyPosition = save.SearchFile(target.searchKey, startOffset);
    if (!keyPosition) {
        dialogs.message(keyPosition.error().message());
        return false;
    }
    if (keyPosition.value() <= KeyOffsetInRecord) {
        dialogs.message(target.failureMessage);
        return false;
    }
    auto file = SaveFile::open(save.CurrentFile);
    const auto written =
        file ? file.value().write(FilePosition(keyPosition.value() - KeyOffsetInRecord),
                                  target.image)
             : Status(file.error());
    if (!written) {
        dialogs.message(written.error().message());
        return false;
    }
    return true;
}

} // namespace

void runPatchCommand(const PatchCommand& command, const LoadedSave& save, Dialogs& dialogs) {
    if (!save.isLoaded()) {
        dialogs.message(messages::SelectFileFirst);
        return;
    }
    dialogs.message(messages::BusyNotice);
    for (const auto& target : command.targets)
        if (!patchRecord(target, save, dialogs))
            return;
    dialogs.message(command.successMessage);
}

} // namespace vorbel
