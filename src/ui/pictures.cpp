// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_drawing.h"

#include <QResource>

#include <cstdint>

// The resource with the pictures the build drew, linked in from this library's archive only
// when something names it.
static void registerPreparedPictures() {
    Q_INIT_RESOURCE(prepared_pictures);
}

namespace vorbel::pictures {

namespace {

qsizetype byteCount(QSize pixels) {
    return qsizetype{pixels.width()} * pixels.height() * 4;
}

// `picture` as the build drew it for `scale`, or a null pixmap if it drew none for that scale.
QPixmap prepared(Picture picture, qreal scale) {
    [[maybe_unused]] static const bool registered = [] {
        registerPreparedPictures();
        return true;
    }();
    const QResource pictures(QStringLiteral(":/pictures/%1x").arg(scale));
    if (!pictures.isValid() || pictures.compressionAlgorithm() != QResource::NoCompression)
        return {};
    qsizetype offset = 0;
    for (const auto before : AllPictures) {
        if (before == picture)
            break;
        offset += byteCount(pixelSize(before, scale));
    }
    const auto pixels = pixelSize(picture, scale);
    const auto* bits = pictures.data() + offset;
    if (offset + byteCount(pixels) > pictures.size() ||
        reinterpret_cast<std::uintptr_t>(bits) % alignof(std::uint32_t) != 0)
        return {};
    // The pixels stay where the program's read-only data holds them: nothing paints on a picture
    // once it is made, so the image is never written to and never copied.
    QImage image(const_cast<uchar*>(bits), pixels.width(), pixels.height(), pixels.width() * 4,
                 PictureFormat);
    image.setDevicePixelRatio(scale);
    return QPixmap::fromImage(image, Qt::NoOpaqueDetection);
}

QPixmap shown(Picture picture, qreal scale) {
    if (auto pixmap = prepared(picture, scale); !pixmap.isNull())
        return pixmap;
    return QPixmap::fromImage(draw(picture, scale), Qt::NoOpaqueDetection);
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
