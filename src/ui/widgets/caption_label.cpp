// SPDX-License-Identifier: GPL-3.0-or-later
// The label that keeps every character of its text.
#include "ui/widgets/caption_label.h"

#include "ui/widgets/painted_text.h"

#include <QPainter>
#include <QStyle>

namespace vorbel {

void CaptionLabel::setCaption(const QString& caption) {
    setText(caption);
    // A screen reader gets no text of the label's own, only its name; the zero bytes of a name
    // would be read out, or cut the name short on the accessibility bus.
    setAccessibleName(paintedText(caption));
}

void CaptionLabel::setElideMode(Qt::TextElideMode mode) {
    m_elideMode = mode;
    update();
}

QString CaptionLabel::shownText() const {
    const auto painted = paintedText(text());
    if (m_elideMode == Qt::ElideNone)
        return painted;
    return fontMetrics().elidedText(painted, m_elideMode, contentsRect().width());
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Text taller than the label, as large fonts make it, reaches out of its top, where the room
    // above the capitals lies, and keeps its descenders.
    auto area = contentsRect();
    const auto shown = shownText();
    const auto height = fontMetrics().boundingRect(area, alignment(), shown).height();
    if (height > area.height())
        area.setTop(area.bottom() + 1 - height);
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace vorbel
