// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux program runs under no Wine.
#include "ui/application/font_engine.h"

namespace vorbel {

bool runsUnderWine() {
    return false;
}

} // namespace vorbel
