// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace vorbel {

// Window layouts are measured in twips; at 96 dpi one logical pixel is 15 twips.
inline constexpr int TwipsPerPixel = 15;

[[nodiscard]] constexpr QRect fromTwips(int left, int top, int width, int height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

} // namespace vorbel
