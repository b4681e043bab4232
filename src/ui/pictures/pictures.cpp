// SPDX-License-Identifier: GPL-3.0-or-later
// Vorbel's pictures at a screen's scale: from the files the program is built with, or drawn.
#include "ui/pictures/pictures.h"

#include "ui/pictures/picture_drawing.h"

namespace vorbel::pictures {

namespace {

QImage shown(Picture picture, qreal scale) {
    QImage image(QStringLiteral(":/pictures/") + storedFileName(picture, scale));
    if (image.isNull())
        image = draw(picture, scale);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

QImage wastelandAtDusk(qreal scale) {
    return shown(Picture::WastelandAtDusk, scale);
}

QImage bottleCapEmblem(qreal scale) {
    return shown(Picture::BottleCapEmblem, scale);
}

QImage surveyMap(qreal scale) {
    return shown(Picture::SurveyMap, scale);
}

} // namespace vorbel::pictures
