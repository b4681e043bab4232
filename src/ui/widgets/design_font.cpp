// SPDX-License-Identifier: GPL-3.0-or-later
// The font the windows are designed in.
#include "ui/widgets/design_font.h"

#ifdef Q_OS_WIN
#include "ui/widgets/shipped_font.h"
#endif

namespace vorbel {

QFont designFont() {
    QFont font;
    font.setPointSize(8);
    // Slightly narrower than the font's own width, so that most captions fit on their buttons.
#ifdef Q_OS_WIN
    setDesignFace(font);
#else
    font.setStretch(QFont::SemiCondensed);
#endif
    // For the first frame, which these two settings together make more than a millisecond faster:
    // set on the pixel grid, a glyph is drawn once, where one placed between pixels is drawn again
    // at each fraction it falls on; and captions and names are Latin-1, which needs no shaping.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace vorbel
