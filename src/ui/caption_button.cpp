#include "caption_button.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vorbel {

namespace {

// Below this a caption would no longer be legible; it is then drawn at this size regardless.
constexpr qreal SmallestPointSize = 6.0;
constexpr qreal PointSizeStep = 0.5;
constexpr int CaptionMargin = 2;

} // namespace

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

QRect CaptionButton::captionRect() const {
    return rect().adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
}

int CaptionButton::captionFlags() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) != 0;
    return Qt::AlignCenter | Qt::TextWordWrap |
           (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QFont CaptionButton::captionFont() const {
    const auto area = captionRect();
    auto shown = font();
    for (auto size = shown.pointSizeF(); size > SmallestPointSize; size -= PointSizeStep) {
        shown.setPointSizeF(size);
        const auto needed = QFontMetrics(shown).boundingRect(area, captionFlags(), text());
        if (needed.width() <= area.width() && needed.height() <= area.height())
            return shown;
    }
    shown.setPointSizeF(SmallestPointSize);
    return shown;
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.setFont(captionFont());
    auto area = captionRect();
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(area, captionFlags(), palette(), isEnabled(), text(),
                         QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace vorbel
