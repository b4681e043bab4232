// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Vorbel's pictures at build time for the common screen scales, so that the program shows
// them without drawing them first. For each scale it writes one file, named after the scale as
// given with an "x" after it, that holds the pixels of every picture at that scale one after the
// other, in the order of AllPictures, row by row in this machine's byte order, as the program
// built alongside it reads them back.
//
//     prepare_pictures -platform offscreen DIRECTORY SCALE...

#include "picture_drawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writePictures(const QString& path, qreal scale) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto picture : vorbel::pictures::AllPictures) {
        const auto image = vorbel::pictures::draw(picture, scale);
        // Rows of 32-bit pixels have no padding, so the program finds each picture by its size.
        if (file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
            image.sizeInBytes())
            return false;
    }
    return file.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    // Fonts, for the captions in the pictures, need a running application.
    QGuiApplication app(argc, argv);
    const auto arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: prepare_pictures -platform offscreen DIRECTORY SCALE...\n");
        return 2;
    }
    const QDir directory(arguments[1]);
    for (const auto& text : arguments.mid(2)) {
        bool isNumber = false;
        const auto scale = text.toDouble(&isNumber);
        if (!isNumber || scale <= 0) {
            std::fprintf(stderr, "prepare_pictures: %s is not a scale\n", qPrintable(text));
            return 2;
        }
        const auto path = directory.filePath(text + QLatin1Char('x'));
        if (!writePictures(path, scale)) {
            std::fprintf(stderr, "prepare_pictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
