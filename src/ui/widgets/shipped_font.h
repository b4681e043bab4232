// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Windows has no DejaVu, so the program brings the face its windows are designed in: the fonts
// folder beside the program holds it, with its licence.
namespace vorbel {

// Sets `font` in the design face, DejaVu Sans at its semi-condensed width, loading the face from
// the program's fonts folder the first time where the system lacks it. Windows' own font list
// keeps that width as a family of its own; the FreeType list of the offscreen platform keeps it
// as a width of DejaVu Sans.
void setDesignFace(QFont& font);

} // namespace vorbel
