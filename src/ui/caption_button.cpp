// SPDX-License-Identifier: GPL-3.0-or-later
#include "caption_button.h"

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

void CaptionButton::forgetStaleLayouts() const {
    LaidOutFor now{.caption = text(),
                   .area = captionRect().size(),
                   .font = font(),
                   .dpi = logicalDpiY(),
                   .ratio = devicePixelRatioF(),
                   .underlineAccessKeys =
                       style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0};
    if (now == m_laidOutFor)
        return;
    m_laidOutFor = std::move(now);
    m_layouts.clear();
}

const CaptionLayout& CaptionButton::layoutAt(qreal pointSize) const {
    auto& layout = m_layouts[pointSize];
    if (!layout) {
        auto shown = m_laidOutFor.font;
        shown.setPointSizeF(pointSize);
        layout = std::make_unique<CaptionLayout>(m_laidOutFor.caption, shown, this,
                                                 m_laidOutFor.area.width(),
                                                 m_laidOutFor.underlineAccessKeys);
    }
    return *layout;
}

bool CaptionButton::fitsAt(qreal pointSize) const {
    return layoutAt(pointSize).fits(m_laidOutFor.area);
}

qreal CaptionButton::sharedPointSize() const {
    QList<const CaptionButton*> neighbours{this};
    if (const auto* parent = parentWidget()) {
        neighbours.clear();
        for (const auto* button : parent->findChildren<CaptionButton*>(Qt::FindDirectChildrenOnly))
            neighbours.append(button);
    }
    for (const auto* button : neighbours)
        button->forgetStaleLayouts();
    const auto smallest = SmallestPixelSize * PointsPerInch / logicalDpiY();
    // From the largest size down, so a caption is laid out at sizes above the shared one only
    // until the first caption that does not fit there.
    for (auto size = font().pointSizeF(); size > smallest; size -= PointSizeStep) {
        if (std::all_of(neighbours.cbegin(), neighbours.cend(),
                        [size](const auto* button) { return button->fitsAt(size); }))
            return size;
    }
    return smallest;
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
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QRectF area(captionRect());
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
