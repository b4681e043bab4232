// SPDX-License-Identifier: GPL-3.0-or-later
// The back colour of the window designs, kept dark in a dark palette.
#include "ui/widgets/backdrop.h"

#include <QPalette>
#include <QWidget>

namespace vorbel {

QColor backdropColour(const QPalette& palette) {
    const auto text = palette.color(QPalette::WindowText);
    const auto shadow = palette.color(QPalette::Shadow);
    return shadow.lightness() < text.lightness() ? shadow : text;
}

void paintBackdrop(QWidget& area) {
    auto colours = area.palette();
    // The window's palette is the new one already when it changes; the area's may not be yet.
    colours.setColor(QPalette::Window, backdropColour(area.window()->palette()));
    area.setPalette(colours);
    area.setAutoFillBackground(true);
}

} // namespace vorbel
