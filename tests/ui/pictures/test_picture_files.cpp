// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files the program is built with against their drawing code: drawn again as
// scripts/draw-pictures draws them, every pixel comes out the same.

#include "ui/pictures/picture_drawing.h"

#include <QGuiApplication>
#include <QTest>

namespace pictures = vorbel::pictures;

namespace {

// How many pixels of `drawn` differ from those of `stored`, which has its size and format.
qsizetype differingPixels(const QImage& drawn, const QImage& stored) {
    qsizetype differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != stored.pixel(x, y);
    return differing;
}

} // namespace

class TestPictureFiles : public QObject {
    Q_OBJECT

private slots:
    // One case: the files come out the same only when drawn in their one order, in a process that
    // has drawn nothing before.
    void drawingAgainChangesNoPixel() {
        QList<std::pair<QString, QImage>> drawings;
        pictures::drawStoredPictures(
            [&drawings](pictures::Picture picture, qreal scale, const QImage& image) {
                drawings.append(
                    {pictures::storedFileName(picture, scale), pictures::storedForm(image)});
            });
        QCOMPARE(drawings.size(),
                 qsizetype(std::size(pictures::AllPictures) * std::size(pictures::StoredScales)));
        for (const auto& [name, drawn] : drawings) {
            const QImage stored(QStringLiteral(":/pictures/") + name);
            QVERIFY2(!stored.isNull(), qPrintable(name + QStringLiteral(" is not built in")));
            QCOMPARE(stored.size(), drawn.size());
            QCOMPARE(stored.format(), drawn.format());
            const auto differing = differingPixels(drawn, stored);
            QVERIFY2(differing == 0,
                     qPrintable(QStringLiteral("%1: %2 pixels differ from the drawing; run "
                                               "scripts/draw-pictures")
                                    .arg(name)
                                    .arg(differing)));
        }
    }
};

int main(int argc, char* argv[]) {
    // As scripts/draw-pictures draws them: a screen of scale 1, on which the captions' glyphs are
    // hinted.
    for (const auto* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        qunsetenv(variable);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPictureFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_picture_files.moc"
