// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// The code that draws Vorbel's pictures. The program draws them with it at start-up for a
// screen scale the build did not prepare, and the build draws the prepared ones with it, so the
// pictures have this one source.
namespace vorbel::pictures {

enum class Picture {
    // The main window's background: a wasteland at dusk, 400 by 300 pixels.
    WastelandAtDusk,
    // The emblem in the main window's lower right corner: a bottle cap, 60 by 75 pixels.
    BottleCapEmblem,
    // The file requester's background: a survey map on a green screen, 504 by 360 pixels.
    SurveyMap,
};

inline constexpr Picture AllPictures[] = {Picture::WastelandAtDusk, Picture::BottleCapEmblem,
                                          Picture::SurveyMap};

// The pixel format the pictures are drawn and shown in: the raster engine's own for pictures
// with transparent parts, so showing one converts nothing.
inline constexpr QImage::Format PictureFormat = QImage::Format_ARGB32_Premultiplied;

// The size in device pixels of `picture` drawn for a screen of device pixel ratio `scale`.
[[nodiscard]] QSize pixelSize(Picture picture, qreal scale);

// `picture` drawn at `scale`, with that device pixel ratio.
[[nodiscard]] QImage draw(Picture picture, qreal scale);

} // namespace vorbel::pictures
