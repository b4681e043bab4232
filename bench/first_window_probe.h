// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vorbel::bench {

// Once `window` has been painted for the first time and that frame flushed to the window system,
// writes one byte to the descriptor named by FirstFrameFdVariable and ends the event loop.
// Call it before the window is shown.
void reportFirstFrame(const QWidget& window);

} // namespace vorbel::bench
