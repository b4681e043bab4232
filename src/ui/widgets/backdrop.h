// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace vorbel {

// The colour the window designs lay behind their controls: the main window's back colour is the
// system's window frame colour, the attribute editor's the system colour for window text. Both
// are black in a light colour scheme, but a text colour turns light in a dark one and would light
// up the window; the palette's shadow colour stays dark there. The backdrop is the darker of the
// two.
[[nodiscard]] QColor backdropColour(const QPalette& palette);

// Fills `area` with the backdrop of its window's palette; called again when that changes.
void paintBackdrop(QWidget& area);

} // namespace vorbel
