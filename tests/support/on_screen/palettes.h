// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QTest>

#include <cstdlib>

namespace vorbel::testing {

// The light colour scheme Qt starts with.
inline QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

// A dark colour scheme as a desktop sets one: light text on dark grey, with a shadow colour of
// its own, so that a window painted from it can be told from one painted black.
inline QPalette darkPalette() {
    QPalette dark(QColor(60, 60, 60), QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Shadow, QColor(10, 12, 20));
    return dark;
}

// The rows of a test of a window's backdrop: the palette, whether it is set after the window
// opened or before, and the backdrop it must give: black in the light scheme, as the windows
// are designed, the dark scheme's shadow colour in the dark one.
inline void addBackdropRows() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("afterOpening");
    QTest::addColumn<QColor>("backdrop");
    const auto light = lightPalette();
    const auto dark = darkPalette();
    QTest::newRow("light") << light << false << QColor(Qt::black);
    QTest::newRow("dark") << dark << false << dark.color(QPalette::Shadow);
    QTest::newRow("dark after the window opened") << dark << true << dark.color(QPalette::Shadow);
}

// Sets a palette on the application for as long as it lives.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette)
        : m_before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(m_before); }

    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette m_before;
};

// Whether a pixel of `area` in `image` has `colour`, give or take the smoothing of text edges.
inline bool shows(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                24)
                return true;
        }
    return false;
}

} // namespace vorbel::testing
