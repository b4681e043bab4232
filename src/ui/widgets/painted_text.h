// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vorbel {

// A text from the save file as it is painted on the screen. The text itself keeps every
// character, but fonts draw zero bytes and other control characters as boxes, so those are left
// out here; line breaks stay.
[[nodiscard]] QString paintedText(const QString& text);

} // namespace vorbel
