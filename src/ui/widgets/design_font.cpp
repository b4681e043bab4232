// SPDX-License-Identifier: GPL-3.0-or-later
// The font the windows are designed in.
#include "ui/widgets/design_font.h"

#include "ui/widgets/design_face.h"

namespace vorbel {

QFont designFont() {
    QFont font;
    font.setPointSize(8);
    setDesignFace(font);
    // For the first frame, which these two settings together make more than a millisecond faster:
    // set on the pixel grid, a glyph is drawn once, where one placed between pixels is drawn again
    // at each fraction it falls on; and captions and names are Latin-1, which needs no shaping.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace vorbel
