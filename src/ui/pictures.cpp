// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_drawing.h"

namespace vorbel::pictures {

namespace {

// Prefers the picture stored in the program's resources for this scale and draws it only when that
// load gives a null image.
QImage shown(Picture picture, qreal scale) {
    QImage image(QStringLiteral(":/pictures/") + storedFileName(picture, scale));
    if (image.isNull())
        image = draw(picture, scale);
    // Without the ratio, a 630 by 450 survey map made for scale 1.25 would show at that size, not
    // at 504 by 360.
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
