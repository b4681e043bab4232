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
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace vorbel
