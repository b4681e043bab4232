// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/caption_layout.h"

#include <QPushButton>

namespace vorbel {

// A command button whose caption wraps onto as many lines as the button's height allows and,
// where it still does not fit, is set in a smaller size, so no caption is ever cut off. The
// buttons of one window share that size, the largest at which every one of their captions fits,
// so neighbouring captions never differ in size.
class CaptionButton : public QPushButton {
    Q_OBJECT

public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

    // The font the caption is drawn in at the present size of this button and its neighbours.
    [[nodiscard]] QFont captionFont() const;
    // The area the caption is centred in.
    [[nodiscard]] QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption laid out in `pointSize` for the button as it is now.
    [[nodiscard]] CaptionLayout layoutAt(qreal pointSize) const;
    // The largest point size at which this button's caption fits.
    [[nodiscard]] qreal fittingPointSize() const;
    // The point size that the captions of this button and the buttons beside it share.
    [[nodiscard]] qreal sharedPointSize() const;

    // What the fitting size was measured for.
    struct MeasuredFor {
        QString caption;
        QSize area;
        QFont font;
        int dpi = 0;
        qreal ratio = 0;
        bool underlineAccessKeys = false;
        bool operator==(const MeasuredFor&) const = default;
    };
    [[nodiscard]] MeasuredFor measuredFor() const;

    // Every paint of every button of the window asks for the shared size, so each button keeps
    // its fitting size until the caption, size, font, screen or style change.
    mutable MeasuredFor m_measuredFor;
    mutable qreal m_fittingPointSize = 0;
};

} // namespace vorbel
