// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace vorbel {

// The program from its start to the end of its event loop: the application connected to the
// window system, the fonts listed meanwhile, the main window shown, and its icon once its first
// frame is on screen. `beforeShown` is handed the main window just before it is shown.
int runProgram(int argc, char* argv[],
               const std::function<void(const QWidget& window)>& beforeShown = {});

} // namespace vorbel
