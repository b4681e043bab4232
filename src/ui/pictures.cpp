// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_drawing.h"

#include <QImageReader>

namespace vorbel::pictures {

namespace {

QImage shown(Picture picture, qreal scale) {
    QImageReader file(QStringLiteral(":/pictures/") + storedFileName(picture, scale), "png");
    // Read as the PNG it is: Qt would otherwise load every image format plugin to ask it first.
    file.setAutoDetectImageFormat(false);
    auto image = file.read();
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
