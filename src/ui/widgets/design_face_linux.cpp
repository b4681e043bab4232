// SPDX-License-Identifier: GPL-3.0-or-later
// The design face on Linux: the system's default face, DejaVu Sans on Debian, at the semi-condensed
// width that fonts-dejavu-extra brings.
#include "ui/widgets/design_face.h"

namespace vorbel {

void setDesignFace(QFont& font) {
    font.setStretch(QFont::SemiCondensed);
}

} // namespace vorbel
