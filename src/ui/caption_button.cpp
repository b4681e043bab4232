#include "caption_button.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace vorbel {

namespace {

// Below this a caption would no longer be legible; it is then drawn at this size regardless. The
// buttons are laid out in logical pixels, so a caption needs the same pixel size at every font
// setting and never comes near it.
constexpr qreal SmallestPixelSize = 6.0;
constexpr qreal PointSizeStep = 0.25;
constexpr int CaptionMargin = 2;
constexpr qreal PointsPerInch = 72.0;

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

qreal CaptionButton::fittingPointSize() const {
    const auto area = captionRect();
    const Measure measure{.caption = text(),
                          .area = area.size(),
                          .fontKey = font().key(),
                          .dpi = logicalDpiY(),
                          .ratio = devicePixelRatioF()};
    if (measure == m_measuredFor)
        return m_fittingPointSize;

    // Measured as painting lays it out: the same rectangle and flags, the metrics of this
    // button's own paint device, and no rounding, so that what fits here is never clipped there.
    const auto flags = captionFlags();
    const auto fits = [&](const QFont& shown) {
        const auto needed = QFontMetricsF(shown, this).boundingRect(QRectF(area), flags, text());
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    const auto smallest = SmallestPixelSize * PointsPerInch / measure.dpi;
    auto shown = font();
    auto size = shown.pointSizeF();
    while (size > smallest) {
        shown.setPointSizeF(size);
        if (fits(shown))
            break;
        size -= PointSizeStep;
    }
    m_measuredFor = measure;
    m_fittingPointSize = std::max(size, smallest);
    return m_fittingPointSize;
}

QFont CaptionButton::captionFont() const {
    auto size = fittingPointSize();
    if (const auto* parent = parentWidget()) {
        for (const auto* neighbour :
             parent->findChildren<CaptionButton*>(Qt::FindDirectChildrenOnly))
            size = std::min(size, neighbour->fittingPointSize());
    }
    auto shown = font();
    shown.setPointSizeF(size);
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
