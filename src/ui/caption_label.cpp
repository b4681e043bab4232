/*
 * Draws the label's frame and then its text through the style, filtering with paintedText() only
 * while painting, so text() stays complete.
 */
#include "caption_label.h"

#include "painted_text.h"

#include <QPainter>
#include <QStyle>

namespace vorbel {

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), paintedText(text()), foregroundRole());
}

} // namespace vorbel
