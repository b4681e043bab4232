// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

class QWidget;

namespace vorbel {

// Names the program to the desktop, before its first window is made: "Vorbel" on the
// accessibility bus and in the window manager's class, and the desktop file it is installed with.
void setApplicationIdentity();

// Gives the program its icon, from the icon theme where the theme has it, once `window` has
// painted its first frame: looking the icon up and decoding its sizes for the window manager
// would otherwise hold that frame back by a tenth of the start.
void showIconAfterFirstFrame(const QWidget& window);

// Vorbel's icon as built into the program, in the sizes desktops ask for.
[[nodiscard]] QIcon builtInIcon();

} // namespace vorbel
