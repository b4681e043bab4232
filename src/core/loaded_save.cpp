// SPDX-License-Identifier: GPL-3.0-or-later
#include "loaded_save.h"

#include "dialogs.h"
#include "messages.h"
#include "name_field.h"
#include "save_file.h"

namespace vorbel {

void LoadedSave::Load_File_For_Edit(const QString& PathAndName, LoadView& view, Dialogs& dialogs) {
    view.showFileName(PathAndName);
    CurrentFile = PathAndName;
    const auto file = SaveFile::open(CurrentFile);
    // A failed open hands its error on as the name's result, so the one test below covers both the
    // open and the read.
    const auto name = file ? readNameField(file.value()) : Result<QString>(file.error());
    if (!name) {
        dialogs.message(messages::ErrorLoadingFile + PathAndName);
        return;
    }
    view.showCharacterName(name.value());
    // Set only after the name was read; a failed load leaves it alone.
    FileLoaded = 1;
}

} // namespace vorbel
