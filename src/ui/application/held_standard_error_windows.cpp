// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error on Windows, which nothing of the window system writes to while Qt connects: it is
// never held.
#include "ui/application/held_standard_error.h"

#include <cstdio>

namespace vorbel {

void holdStandardError() {}

void releaseStandardError() {}

void sayOnStandardError(const QByteArray& line) {
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

} // namespace vorbel
