// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <functional>

// The code that draws Vorbel's pictures. The PNG files the program is built with are drawn by it
// (scripts/draw-pictures), and the program draws the pictures with it at run time for any other
// screen scale, so the pictures have this one source.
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

// The screen scales the program is built with the pictures drawn for.
inline constexpr qreal StoredScales[] = {1, 1.25, 1.5, 2};

// The size in device pixels of `picture` drawn for a screen of device pixel ratio `scale`.
[[nodiscard]] QSize pixelSize(Picture picture, qreal scale);

// `picture` drawn at `scale`, with that device pixel ratio.
[[nodiscard]] QImage draw(Picture picture, qreal scale);

// The name of the PNG file that holds `picture` drawn at `scale`, in Qt's manner: a name of its
// own for the picture, with "@2x" and the like before ".png" for a scale other than 1.
[[nodiscard]] QString storedFileName(Picture picture, qreal scale);

// Draws every picture at every stored scale, scale by scale, and hands each to `take`. A caption
// drawn as an outline comes out a little differently once its face has drawn text at another
// size, so the files are drawn again exactly only in this one order, by a process that has drawn
// nothing before.
void drawStoredPictures(
    const std::function<void(Picture picture, qreal scale, const QImage& image)>& take);

// `image` as its PNG file holds it: with no alpha channel where every pixel is opaque, and with
// straight rather than premultiplied alpha where not.
[[nodiscard]] QImage storedForm(const QImage& image);

} // namespace vorbel::pictures
