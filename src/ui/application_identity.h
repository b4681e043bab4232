// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace vorbel {

// Names the program to the desktop: "Vorbel" on the accessibility bus and in the window
// manager's class, the desktop file it is installed with, and its icon, from the icon theme
// where the theme has it.
void setApplicationIdentity();

// Vorbel's icon as built into the program, in the sizes desktops ask for.
[[nodiscard]] QIcon builtInIcon();

} // namespace vorbel
