// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <future>

namespace vorbel {

// Qt reads the system's font configuration and lists its fonts the first time a window measures
// text, several milliseconds in which the first frame waits. Started once the application
// exists, this lists them on another thread while the main window is built, and the window's
// first measurement waits only for what is left. The listing is done, or was never started,
// once the returned future is destroyed; keep it until the event loop has ended.
[[nodiscard]] std::future<void> listFontsMeanwhile();

} // namespace vorbel
