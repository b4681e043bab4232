// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vorbel {

class Dialogs;
class LoadView;
class LoadedSave;

// Renames the character in the loaded save file: asks first, offers the old name, writes the
// answer into the name field with zero bytes behind it, and shows the name the file now holds.
// An answer that does not fit the field is refused before anything is written.
void changeName(const LoadedSave& save, LoadView& view, Dialogs& dialogs);

} // namespace vorbel
