#pragma once

namespace vorbel {

// Has the application's style draw the icon of a menu bar's extension button (the button that
// holds the menus a narrow menu bar has no room for) instead of reading it from an image file.
// Qt offers each image format plugin a file before it reads it, so that one icon would load them
// all on the way to the first frame of any window with a menu bar. The style keeps everything
// else as it was. Call it before the first menu bar is made; calling it again does nothing.
void drawMenuBarExtensionIcon();

} // namespace vorbel
