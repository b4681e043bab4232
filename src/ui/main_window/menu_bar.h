// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMainWindow;

namespace vorbel {

// Makes `window`'s menu bar, ready for its menus, such that it adds no work of its own to the
// window's first frame:
// - it is set in the font of the window designs, so the window loads one font, not two;
// - the application's style draws the icon of a menu bar's extension button (the button that
//   holds the menus a narrow menu bar has no room for) instead of reading it from an image file.
//   Qt offers an image file to every image format plugin before it reads it, so that one icon
//   would load them all. The style keeps everything else as it was.
// Call it before anything else makes the menu bar.
void prepareMenuBar(QMainWindow& window);

} // namespace vorbel
