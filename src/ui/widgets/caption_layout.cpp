// SPDX-License-Identifier: GPL-3.0-or-later
// Captions with their access key marks read once, for their shown text, underlines and names.
#include "ui/widgets/caption_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vorbel {

// "Save && &Quit" gives the text "Save & Quit" with one access key at position 7, the Q.
ShownCaption withoutAccessKeyMarks(const QString& caption) {
    constexpr QChar Mark(u'&');
    ShownCaption shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == Mark) {
            // Steps past the mark before looking at the next character; a single ampersand at the
            // very end is dropped.
            if (++i == caption.size())
                break;
            // The text's length before the append is the position the letter is about to take,
            // counted without the marks.
            if (caption[i] != Mark)
                shown.accessKeys.append(static_cast<int>(shown.text.size()));
        }
        shown.text.append(caption[i]);
    }
    return shown;
}

CaptionLayout::CaptionLayout(const QString& caption, const QFont& font, const QPaintDevice* device,
                             qreal width, bool underlineAccessKeys)
    : m_layout(QString(), font, device) {
    const auto shown = withoutAccessKeyMarks(caption);
    m_layout.setText(shown.text);
    if (underlineAccessKeys) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        QList<QTextLayout::FormatRange> keys;
        for (const auto key : shown.accessKeys)
            keys.append({key, 1, underlined});
        m_layout.setFormats(keys);
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(option);

    // Lines start on whole pixels, one leading apart, as Qt's own text drawing places them.
    const auto leading = QFontMetricsF(font, device).leading();
    qreal height = -leading;
    qreal longest = 0;
    m_layout.beginLayout();
    for (auto line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        longest = std::max(longest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    // With no lines the height would still be minus the leading, hence the lower bound of 0.
    m_size = QSizeF(longest, std::max<qreal>(height, 0));
}

bool CaptionLayout::fits(QSizeF area) const {
    // The width needs checking too, since word wrap leaves a single word wider than the line
    // unbroken.
    return m_size.width() <= area.width() && m_size.height() <= area.height();
}

void CaptionLayout::draw(QPainter& painter, const QRectF& area) const {
    const auto top = area.top() + (area.height() - m_size.height()) / 2;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const auto line = m_layout.lineAt(i);
        // The line adds its own position from the layout to this point, so the same top serves for
        // all lines.
        line.draw(&painter,
                  QPointF(area.left() + (area.width() - line.horizontalAdvance()) / 2, top));
    }
}

} // namespace vorbel
