// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Vorbel's own pictures, sharp at any display scale: for the common scales the program is built
// with them drawn already, for any other they are drawn when asked for, on whatever thread asks.
// `scale` is the device pixel ratio of the screen they are shown on.
namespace vorbel::pictures {

// The main window's background: a wasteland at dusk, 400 by 300 pixels.
[[nodiscard]] QImage wastelandAtDusk(qreal scale);

// The emblem in the main window's lower right corner: a bottle cap, 60 by 75 pixels.
[[nodiscard]] QImage bottleCapEmblem(qreal scale);

// The file requester's background: a survey map on a green screen, 504 by 360 pixels.
[[nodiscard]] QImage surveyMap(qreal scale);

} // namespace vorbel::pictures
