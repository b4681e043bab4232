// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vorbel {

// Watches QApplication connect to the window system. Where no platform plugin Qt tries can start,
// Qt and the libraries below it print several lines and Qt aborts; the watch says instead in one
// line what is wrong (no display set, no X server or Wayland compositor answering, or Qt's plugin
// for it missing) and ends the program with status 1. Where Qt starts, what was printed on the way
// goes to standard error after all. One at a time, around QApplication's constructor.
class WindowSystemStart {
public:
    // The command line QApplication is given, before it takes Qt's options out of it.
    WindowSystemStart(int argc, char** argv);
    ~WindowSystemStart();

    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

    // QApplication has connected: the watch ends.
    void started();
};

} // namespace vorbel
