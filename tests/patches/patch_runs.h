// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/loaded_fixture.h"

#include <vector>

// A patch command run on a save as the main window runs it, for the tests of the commands.
namespace vorbel::testing {

// Background bytes that no image holds, so a stray write always shows.
inline constexpr char Fill = '\x5A';

// The boxes `command` shows, every one answered OK, run on the save at `path`.
inline std::vector<Box> run(const PatchCommand& command, const QString& path) {
    ScriptedDialogs dialogs;
    runPatchCommand(command, loadedAt(path), dialogs);
    return dialogs.boxes();
}

} // namespace vorbel::testing
