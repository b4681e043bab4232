// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <string_view>

namespace vorbel::testing {

// Sets the offscreen platform up, before QApplication starts, with the screens that `json`
// describes, through its option configfile=. The file lies in a folder made in the working
// directory and is named relative to it, since Qt splits the platform's options at ':', which a
// Windows path holds after its drive. Empty when the file cannot be written; the folder lasts as
// long as the pointer.
[[nodiscard]] std::unique_ptr<QTemporaryDir> useOffscreenScreens(std::string_view json);

} // namespace vorbel::testing
