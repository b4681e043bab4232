// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace vorbel {

// The font the window designs are measured for: captions fit their controls in it.
[[nodiscard]] QFont designFont();

} // namespace vorbel
