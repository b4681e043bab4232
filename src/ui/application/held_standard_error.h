// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Standard error held back while Qt connects to the window system. The X and Wayland client
// libraries write their complaints straight to it, and the start-up watch may replace them all by
// one line. Linux holds them in a file in memory; Windows has no such libraries, and holds nothing.
namespace vorbel {

// From now on, what is written to standard error is held back.
void holdStandardError();

// Standard error goes where it went before the hold, and what was held is written to it.
void releaseStandardError();

// Writes `line` where standard error went before the hold, and flushes it; what is held stays
// unwritten.
void sayOnStandardError(const QByteArray& line);

} // namespace vorbel
