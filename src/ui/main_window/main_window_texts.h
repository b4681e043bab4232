// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts of the main window's Help menu, with carriage returns where their lines break.
namespace vorbel::main_window_texts {

[[nodiscard]] QString helpText();
[[nodiscard]] QString aboutText();

} // namespace vorbel::main_window_texts
