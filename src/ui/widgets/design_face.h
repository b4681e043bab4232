// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace vorbel {

// Sets `font` in the design face, DejaVu Sans at its semi-condensed width, slightly narrower than
// the font's own so that most captions fit on their buttons. Linux names the system's font;
// Windows has no DejaVu, so the program brings the face, with its licence, in the fonts folder
// beside it, and loads it from there the first time where the system lacks it. Windows' own font
// list keeps that width as a family of its own; the FreeType list of the offscreen platform keeps
// it as a width of DejaVu Sans.
void setDesignFace(QFont& font);

} // namespace vorbel
