// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QTextLayout>

class QPaintDevice;
class QPainter;

namespace vorbel {

// A caption with its access key marks taken out: the text as it is shown, and where in it the
// letters stand that an ampersand marked. Two ampersands stand for one and mark nothing.
struct ShownCaption {
    QString text;
    QList<int> accessKeys;
};
[[nodiscard]] ShownCaption withoutAccessKeyMarks(const QString& caption);

// A caption laid out as it is drawn: broken into lines at word boundaries to fit a width, each
// line centred, the whole centred in its area, and the letter after each ampersand underlined
// where the style shows access keys (two ampersands stand for one). Measuring a caption and
// drawing it use this one layout, so a caption that fits is drawn exactly as it was measured.
class CaptionLayout {
public:
    CaptionLayout(const QString& caption, const QFont& font, const QPaintDevice* device,
                  qreal width, bool underlineAccessKeys);

    // The width of the longest line and the height of all lines.
    [[nodiscard]] QSizeF size() const { return m_size; }
    [[nodiscard]] bool fits(QSizeF area) const;

    // Draws the caption centred in `area` with the painter's pen.
    void draw(QPainter& painter, const QRectF& area) const;

private:
    QTextLayout m_layout;
    QSizeF m_size;
};

} // namespace vorbel
