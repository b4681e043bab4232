// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_drawing.h"

#include <QImageReader>

namespace vorbel::pictures {

namespace {

QPixmap shown(Picture picture, qreal scale) {
    QImageReader file(QStringLiteral(":/pictures/") + storedFileName(picture, scale), "png");
    // Read as the PNG it is: Qt would otherwise load every image format plugin to ask it first.
    file.setAutoDetectImageFormat(false);
    auto image = file.read();
    if (image.isNull())
        image = draw(picture, scale);
    image.setDevicePixelRatio(scale);
    return QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
}

} // namespace

QPixmap wastelandAtDusk(qreal scale) {
    return shown(Picture::WastelandAtDusk, scale);
}

QPixmap bottleCapEmblem(qreal scale) {
    return shown(Picture::BottleCapEmblem, scale);
}

QPixmap surveyMap(qreal scale) {
    return shown(Picture::SurveyMap, scale);
}

} // namespace vorbel::pictures
