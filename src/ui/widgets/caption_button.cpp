// SPDX-License-Identifier: GPL-3.0-or-later
// The command button whose caption always fits.
#include "ui/widgets/caption_button.h"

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

CaptionButton::MeasuredFor CaptionButton::measuredFor() const {
    // Holds what the fitting size depends on. Anything more that layoutAt comes to use must be
    // added here, or a button would keep a size measured for an earlier state.
    return {.caption = text(),
            .area = captionRect().size(),
            .font = font(),
            .dpi = logicalDpiY(),
            .ratio = devicePixelRatioF(),
            .underlineAccessKeys =
                style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0};
}

CaptionLayout CaptionButton::layoutAt(qreal pointSize) const {
    auto shown = font();
    shown.setPointSizeF(pointSize);
    return {text(), shown, this, static_cast<qreal>(captionRect().width()),
            style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0};
}

qreal CaptionButton::fittingPointSize() const {
    auto now = measuredFor();
    // Before the first measurement the stored dpi is 0, which no real screen has, so the first
    // call measures.
    if (now == m_measuredFor)
        return m_fittingPointSize;
    m_measuredFor = std::move(now);
    // Pixels to points: at 96 dpi, 6 * 72 / 96 = 4.5 points.
    const auto smallest = SmallestPixelSize * PointsPerInch / m_measuredFor.dpi;
    auto size = m_measuredFor.font.pointSizeF();
    // The last step can pass the limit: at 120 dpi the smallest size is 3.6, and from 8 points the
    // steps go 3.75, then 3.5, which std::max lifts back to 3.6.
    while (size > smallest && !layoutAt(size).fits(m_measuredFor.area))
        size -= PointSizeStep;
    m_fittingPointSize = std::max(size, smallest);
    return m_fittingPointSize;
}

qreal CaptionButton::sharedPointSize() const {
    auto size = fittingPointSize();
    if (const auto* parent = parentWidget()) {
        // The list includes this button, whose size is cached by now. Only direct children of the
        // same parent count, so buttons in a nested container share a size of their own.
        for (const auto* button : parent->findChildren<CaptionButton*>(Qt::FindDirectChildrenOnly))
            size = std::min(size, button->fittingPointSize());
    }
    return size;
}

QFont CaptionButton::captionFont() const {
    auto shown = font();
    shown.setPointSizeF(sharedPointSize());
    return shown;
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel alone; its own label drawing would put the caption on the button a
    // second time, unwrapped and in the full font size.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QRectF area(captionRect());
    // A pressed button moves the caption without changing the area's size, so the measured fit
    // still holds.
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setPen(palette().color(isEnabled() ? palette().currentColorGroup() : QPalette::Disabled,
                                   QPalette::ButtonText));
    layoutAt(sharedPointSize()).draw(painter, area);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace vorbel
