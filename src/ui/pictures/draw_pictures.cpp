// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Vorbel's pictures into the PNG files the program is built with: each picture at each of
// the stored scales, into DIRECTORY under its stored file name. scripts/draw-pictures runs it on
// src/ui/pictures; the build never does.
//
//     draw_pictures -platform offscreen DIRECTORY

#include "ui/pictures/picture_drawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace pictures = vorbel::pictures;

int main(int argc, char* argv[]) {
    // Fonts, for the captions in the pictures, need a running application.
    QGuiApplication app(argc, argv);
    const auto arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: draw_pictures -platform offscreen DIRECTORY\n");
        return 2;
    }
    const QDir directory(arguments[1]);
    bool written = true;
    pictures::drawStoredPictures([&](pictures::Picture picture, qreal scale, const QImage& image) {
        const auto path = directory.filePath(pictures::storedFileName(picture, scale));
        QImageWriter writer(path, "png");
        // The smallest file: the program reads each one once at most.
        writer.setQuality(0);
        if (written && !writer.write(pictures::storedForm(image))) {
            std::fprintf(stderr, "draw_pictures: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(writer.errorString()));
            written = false;
        }
    });
    return written ? 0 : 1;
}
