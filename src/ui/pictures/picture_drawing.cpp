// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of each of Vorbel's pictures at any scale.
#include "ui/pictures/picture_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace vorbel::pictures {

namespace {

// The same scatter on every run, so the pictures never change between starts.
class Scatter {
public:
    // The seed fixes the whole sequence, so each user of a Scatter gets its own repeatable
    // numbers. One more or one fewer call to next() shifts every value drawn after it.
    explicit Scatter(std::uint32_t seed)
        : m_state(seed) {}
    qreal next(qreal low, qreal high) {
        // The unsigned arithmetic wraps at 32 bits, which is the modulus this generator relies on.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so the lowest 8 are dropped.
        // The other 24 give a fraction from 0 up to but not including 1, so the result starts at
        // `low` and stays short of `high`.
        return low + (high - low) * static_cast<qreal>(m_state >> 8) / static_cast<qreal>(1u << 24);
    }

private:
    std::uint32_t m_state;
};

// The face of every caption drawn into a picture, sized in pixels so it keeps its place on the
// picture whatever the screen's font settings.
QFont pictureFont(int pixels, QFont::Weight weight) {
    // If this family is not installed, Qt substitutes another and the captions change their shape
    // and width.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(weight);
    font.setPixelSize(pixels);
    return font;
}

// The line where sky and ground meet, in the unscaled coordinates of the 400 by 300 picture.
// Ridge, mesas and towers all stand on it, so moving it moves them together.
constexpr qreal Horizon = 226;
// The centre lies 12 above Horizon and the disc has a radius of 54, so its lower part falls behind
// the ground. The road and its rocks are laid out around the same x.
const QPointF Sun{216, 214};

void drawSky(QPainter& painter, const QRectF& area) {
    QLinearGradient sky(0, 0, 0, Horizon);
    sky.setColorAt(0.0, QColor(16, 14, 38));
    sky.setColorAt(0.45, QColor(70, 34, 78));
    sky.setColorAt(0.78, QColor(176, 72, 72));
    sky.setColorAt(1.0, QColor(246, 150, 74));
    painter.fillRect(QRectF(0, 0, area.width(), Horizon), sky);

    Scatter stars(1109);
    painter.setPen(Qt::NoPen);
    for (int star = 0; star < 70; ++star) {
        const QPointF at(stars.next(0, area.width()), stars.next(0, Horizon * 0.5));
        const auto size = stars.next(0.4, 1.3);
        painter.setBrush(QColor(255, 244, 220, static_cast<int>(stars.next(90, 230))));
        painter.drawEllipse(at, size, size);
    }
}

void drawSun(QPainter& painter) {
    constexpr qreal radius = 54;
    // The glow fades to full transparency at 129.6, the same radius the ellipse below is drawn
    // with, so it ends without a visible edge.
    QRadialGradient glow(Sun, radius * 2.4);
    glow.setColorAt(0.0, QColor(255, 200, 110, 150));
    glow.setColorAt(1.0, QColor(255, 160, 90, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(Sun, radius * 2.4, radius * 2.4);

    QLinearGradient face(0, Sun.y() - radius, 0, Sun.y() + radius);
    face.setColorAt(0.0, QColor(255, 236, 140));
    face.setColorAt(0.6, QColor(255, 150, 70));
    face.setColorAt(1.0, QColor(230, 80, 70));
    QPainterPath disc;
    disc.addEllipse(Sun, radius, radius);
    // Bands cut out of the lower half, widening towards the horizon.
    QPainterPath bands;
    qreal top = Sun.y() - 4;
    // Each band is 1.4 taller than the last, with 7 of sun between them: they start at 210, 218.5,
    // 228.4 and so on. Only the first two start above Horizon at 226; the ground painted later
    // covers the others.
    for (qreal gap = 1.5; top < Sun.y() + radius; gap += 1.4) {
        bands.addRect(QRectF(Sun.x() - radius, top, 2 * radius, gap));
        top += gap + 7;
    }
    painter.setBrush(face);
    // The bands are holes in the path, so the sky and the glow show through them.
    painter.drawPath(disc.subtracted(bands));
}

void drawRidge(QPainter& painter, qreal width, const QColor& colour, std::uint32_t seed, qreal base,
               qreal rise) {
    Scatter height(seed);
    QPainterPath ridge(QPointF(0, Horizon + 1));
    // Running up to 20 past the width puts a peak at or beyond the right edge, so the ridge does
    // not slope away inside the picture. The outline starts and ends 1 below Horizon, where the
    // ground painted later overlaps it and leaves no seam.
    for (qreal x = 0; x <= width + 20; x += 20)
        ridge.lineTo(x, base - height.next(0, rise));
    ridge.lineTo(width, Horizon + 1);
    ridge.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(ridge);
}

// A flat-topped mesa: steep sides, a table on top.
void drawMesa(QPainter& painter, qreal left, qreal right, qreal height, const QColor& colour) {
    // Sets no pen of its own and counts on the caller having turned it off, as drawRidge does;
    // drawRuins does the same. The table runs from left + 16 to right - 14, so a mesa must be
    // wider than 30.
    QPainterPath mesa(QPointF(left, Horizon + 1));
    mesa.lineTo(left + 10, Horizon - height + 6);
    mesa.lineTo(left + 16, Horizon - height);
    mesa.lineTo(right - 14, Horizon - height);
    mesa.lineTo(right - 8, Horizon - height + 8);
    mesa.lineTo(right, Horizon + 1);
    mesa.closeSubpath();
    painter.setBrush(colour);
    painter.drawPath(mesa);
}

// What is left of a city: towers with broken tops, a few windows still lit.
void drawRuins(QPainter& painter, qreal left, qreal right) {
    // Both calls start from this seed, so the second group of towers repeats the shapes of the
    // first at another place.
    Scatter shape(451);
    const QColor stone(28, 16, 34);
    for (qreal x = left; x < right;) {
        const auto width = shape.next(9, 20);
        const auto height = shape.next(14, 46);
        QPainterPath tower(QPointF(x, Horizon + 1));
        tower.lineTo(x, Horizon - height);
        // The broken top dips by less than 12 at its lowest corner and a tower is at least 14
        // high, so every corner stays above Horizon.
        tower.lineTo(x + width * 0.4, Horizon - height + shape.next(2, 9));
        tower.lineTo(x + width * 0.7, Horizon - height - shape.next(0, 5));
        tower.lineTo(x + width, Horizon - height + shape.next(3, 12));
        tower.lineTo(x + width, Horizon + 1);
        tower.closeSubpath();
        painter.setBrush(stone);
        painter.drawPath(tower);
        for (int light = 0; light < 2; ++light) {
            // Leaves about 55 in 100 windows dark. A dark window uses up one number and a lit one
            // three, so changing this share also changes the towers that follow.
            if (shape.next(0, 1) < 0.55)
                continue;
            painter.setBrush(QColor(255, 190, 90, 200));
            // The range keeps the 1.6 wide window at least 2 from either wall: in a tower 9 wide
            // it starts between 2 and 5.
            painter.drawRect(QRectF(x + shape.next(2, width - 4),
                                    Horizon - shape.next(4, height - 6), 1.6, 1.6));
        }
        // Neighbours overlap by up to 2 or stand less than 4 apart. A tower is at least 9 wide, so
        // x grows by 7 or more and the loop ends; the last tower may reach past `right`.
        x += width + shape.next(-2, 4);
    }
}

void drawGround(QPainter& painter, qreal width, qreal height) {
    QLinearGradient ground(0, Horizon, 0, height);
    ground.setColorAt(0.0, QColor(74, 36, 40));
    ground.setColorAt(0.3, QColor(44, 24, 28));
    ground.setColorAt(1.0, QColor(18, 10, 14));
    painter.fillRect(QRectF(0, Horizon, width, height - Horizon), ground);

    // The road runs from the viewer to the sun.
    const QPointF vanish(Sun.x(), Horizon);
    // The road is 6 wide at Horizon and 240 wide at the bottom edge, which gives the depth.
    QPainterPath road(vanish + QPointF(-3, 0));
    road.lineTo(vanish + QPointF(3, 0));
    road.lineTo(Sun.x() + 120, height);
    road.lineTo(Sun.x() - 120, height);
    road.closeSubpath();
    QLinearGradient asphalt(0, Horizon, 0, height);
    asphalt.setColorAt(0.0, QColor(120, 70, 64));
    asphalt.setColorAt(1.0, QColor(40, 26, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(asphalt);
    painter.drawPath(road);

    painter.setBrush(QColor(255, 196, 110, 210));
    // Here t is the way from Horizon (0) to the bottom edge (1). The steps grow towards the
    // viewer, at about 0.08, 0.17, 0.32, 0.55 and 0.90, so there are five dashes, each wider and
    // longer than the one before.
    for (qreal t = 0.08; t < 1.0; t = t * 1.55 + 0.05) {
        const auto y = Horizon + (height - Horizon) * t;
        const auto halfWidth = 0.4 + 3.0 * t;
        const auto length = 2.0 + 16.0 * t;
        painter.drawRect(QRectF(Sun.x() - halfWidth, y, 2 * halfWidth, length));
    }

    // Rocks and scrub on either side of the road.
    Scatter rocks(77);
    for (int rock = 0; rock < 40; ++rock) {
        const auto t = rocks.next(0.05, 1.0);
        const auto y = Horizon + (height - Horizon) * t;
        const auto side = rocks.next(0, 1) < 0.5 ? -1.0 : 1.0;
        // A rock's centre is at least 134 t + 4 from the middle of the road, whose half width
        // there is 117 t + 3. At the bottom edge that is 138 against 120, so no centre lands on
        // the asphalt.
        const auto x = Sun.x() + side * (130 * t + rocks.next(4, 200) * t + 4);
        painter.setBrush(QColor(12, 6, 10, 170));
        painter.drawEllipse(QPointF(x, y), 1.0 + 5 * t, 0.5 + 2 * t);
    }
}

void drawTitle(QPainter& painter) {
    auto title = pictureFont(28, QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QRectF area(137, 30, 159, 44);
    // As a path, the title can be both stroked and filled with a gradient.
    QPainterPath text;
    const QFontMetricsF metrics(title);
    const auto caption = QStringLiteral("VORBEL");
    // addText() takes the start of the baseline, not a box to centre in, so the left end is worked
    // out from the caption's width.
    const auto left = area.center().x() - metrics.horizontalAdvance(caption) / 2;
    text.addText(QPointF(left, area.bottom() - 6), title, caption);

    // The 5 wide stroke is centred on the letters' edges. The opaque fill drawn afterwards covers
    // its inner half and leaves a rim of 2.5 around them.
    painter.setPen(QPen(QColor(60, 16, 30, 180), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
    QLinearGradient fill(0, area.top() + 6, 0, area.bottom() - 6);
    fill.setColorAt(0.0, QColor(255, 240, 170));
    fill.setColorAt(1.0, QColor(255, 140, 60));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(text);

    auto subtitle = pictureFont(9, QFont::Normal);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(subtitle);
    painter.setPen(QColor(255, 214, 170, 220));
    painter.drawText(QRectF(137, area.bottom() - 2, 159, 14), Qt::AlignCenter,
                     QStringLiteral("ASHVANE SAVE EDITOR"));
}

// Paints from back to front, and the order matters: the ground hides the lower part of the sun and
// the feet of everything on Horizon, and the title lies over it all.
void paintWastelandAtDusk(QPainter& painter, QSize size) {
    drawSky(painter, QRectF(QPointF(), size));
    drawSun(painter);
    drawRidge(painter, size.width(), QColor(96, 40, 70), 5, Horizon - 4, 10);
    drawMesa(painter, 20, 120, 34, QColor(64, 26, 52));
    drawMesa(painter, 292, 372, 26, QColor(64, 26, 52));
    drawRuins(painter, 150, 196);
    drawRuins(painter, 240, 290);
    drawGround(painter, size.width(), size.height());
    drawTitle(painter);
}

void paintBottleCapEmblem(QPainter& painter, QSize size) {
    QLinearGradient plate(0, 0, 0, size.height());
    plate.setColorAt(0.0, QColor(96, 96, 100));
    plate.setColorAt(1.0, QColor(44, 44, 48));
    painter.setPen(QPen(QColor(170, 170, 176), 1));
    painter.setBrush(plate);
    // The half pixel inset puts the 1 wide border on whole pixels at scale 1 and keeps it inside
    // the picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);

    // The crimped rim: 21 teeth around the cap.
    const QPointF centre(30, 30);
    constexpr int teeth = 21;
    QPolygonF rim;
    // Two points a tooth make 42, set 360 / 42 degrees apart: even ones lie at radius 24, odd ones
    // at 21. drawPolygon() joins the last to the first.
    for (int point = 0; point < 2 * teeth; ++point) {
        const auto angle = std::numbers::pi * point / teeth;
        const auto radius = point % 2 == 0 ? 24.0 : 21.0;
        rim << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    QRadialGradient metal(centre - QPointF(7, 8), 30);
    metal.setColorAt(0.0, QColor(255, 226, 150));
    metal.setColorAt(0.6, QColor(214, 138, 52));
    metal.setColorAt(1.0, QColor(130, 70, 30));
    painter.setPen(QPen(QColor(90, 44, 20), 1));
    painter.setBrush(metal);
    painter.drawPolygon(rim);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 60, 24, 160), 1.2));
    painter.drawEllipse(centre, 16, 16);

    painter.setFont(pictureFont(20, QFont::Bold));
    painter.setPen(QColor(110, 30, 24));
    painter.drawText(QRectF(centre.x() - 16, centre.y() - 16, 32, 32), Qt::AlignCenter,
                     QStringLiteral("V"));

    painter.setFont(pictureFont(11, QFont::Bold));
    painter.setPen(QColor(240, 230, 210));
    // The rim reaches down to y = 54, so this line starts clear of it at 56. The text is part of
    // the picture: after a change, stored files show the old one until they are drawn again.
    painter.drawText(QRectF(0, 56, size.width(), 16), Qt::AlignCenter, QStringLiteral("1.09"));
}

void paintSurveyMap(QPainter& painter, QSize size) {
    QRadialGradient screen(QPointF(180, 150), 340);
    screen.setColorAt(0.0, QColor(18, 58, 30));
    screen.setColorAt(1.0, QColor(4, 18, 10));
    painter.fillRect(QRectF(QPointF(), size), screen);

    painter.setPen(QPen(QColor(60, 160, 80, 60), 1));
    // The 0.5 centres each 1 wide line on one column of pixels at scale 1, where a whole number
    // would smear it over two.
    for (int x = 0; x <= size.width(); x += 24)
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, size.height()));
    for (int y = 0; y <= size.height(); y += 24)
        painter.drawLine(QPointF(0, y + 0.5), QPointF(size.width(), y + 0.5));

    // Contour lines of two hills, each ring a little out of round.
    const QPointF hills[] = {{110, 150}, {300, 250}};
    Scatter wobble(2077);
    painter.setBrush(Qt::NoBrush);
    for (const auto& hill : hills) {
        for (int ring = 1; ring <= 9; ++ring) {
            QPainterPath contour;
            const auto radius = 14.0 * ring;
            const auto phase = wobble.next(0, 6.28);
            for (int step = 0; step <= 72; ++step) {
                const auto angle = 2 * std::numbers::pi * step / 72;
                // The angle is multiplied by whole numbers, so step 72 meets step 0 and the ring
                // closes. The two waves move the radius by at most 18 percent, and each ring's own
                // phase turns them differently.
                const auto r = radius * (1 + 0.12 * std::sin(3 * angle + phase) +
                                         0.06 * std::cos(5 * angle - phase));
                // The factor 0.8 flattens the rings, as if the hills were wider than they are
                // deep.
                const QPointF at = hill + QPointF(r * std::cos(angle), 0.8 * r * std::sin(angle));
                step == 0 ? contour.moveTo(at) : contour.lineTo(at);
            }
            painter.setPen(QPen(QColor(90, 230, 120, ring % 3 == 0 ? 150 : 80), 1));
            painter.drawPath(contour);
        }
    }

    // Scan lines, as on the screen of an old terminal.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // Darkens one row in three, last of all, so that the strips also cross the grid and the
    // contours.
    for (int y = 0; y < size.height(); y += 3)
        painter.drawRect(QRectF(0, y, size.width(), 1));
}

// What is needed to draw and store one picture. `size` is in unscaled pixels, and `paint` works in
// those coordinates at every scale; `name` is the stored file's name without scale and ending.
struct Drawing {
    QSize size;
    const char* name;
    void (*paint)(QPainter& painter, QSize size);
};

// In the order of Picture.
constexpr Drawing Drawings[] = {
    {{400, 300}, "wasteland-at-dusk", paintWastelandAtDusk},
    {{60, 75}, "bottle-cap-emblem", paintBottleCapEmblem},
    {{504, 360}, "survey-map", paintSurveyMap},
};

const Drawing& drawing(Picture picture) {
    // The enum value is the index, so SurveyMap, with value 2, finds the third row. A new Picture
    // needs its row at the matching place.
    return Drawings[static_cast<std::size_t>(picture)];
}

} // namespace

QSize pixelSize(Picture picture, qreal scale) {
    // QSize rounds each side to the nearest whole pixel: the 60 by 75 emblem at 1.25 becomes 75 by
    // 94.
    return drawing(picture).size * scale;
}

QImage draw(Picture picture, qreal scale) {
    const auto& [size, name, paint] = drawing(picture);
    // The raster engine's own format for pictures with transparent parts.
    QImage image(pixelSize(picture, scale), QImage::Format_ARGB32_Premultiplied);
    // Has to be set before the painter is made, which takes its scaling from it. At scale 2 the
    // image is 800 by 600 while the drawing code still works in 400 by 300.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory, which would show wherever nothing is painted, such
    // as outside the emblem's rounded corners.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, size);
    return image;
}

QString storedFileName(Picture picture, qreal scale) {
    const auto name = QString::fromLatin1(drawing(picture).name);
    if (scale == 1)
        return name + QStringLiteral(".png");
    return QStringLiteral("%1@%2x.png").arg(name).arg(scale);
}

// `take` gets a temporary image that lives only for the call, so it must copy the image to keep
// it.
void drawStoredPictures(
    const std::function<void(Picture picture, qreal scale, const QImage& image)>& take) {
    for (const auto scale : StoredScales)
        for (const auto picture : AllPictures)
            take(picture, scale, draw(picture, scale));
}

QImage storedForm(const QImage& image) {
    // PNG stores colours not multiplied by alpha, so the premultiplied pixels are converted first.
    auto straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        // One pixel that is not opaque settles it, and the alpha channel stays. The emblem stops
        // here at its first row because of its transparent corners.
        if (!std::all_of(row, row + straight.width(),
                         [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return straight;
    }
    // Reached only when every pixel is opaque, so dropping the alpha channel loses nothing.
    return straight.convertToFormat(QImage::Format_RGB32);
}

} // namespace vorbel::pictures
