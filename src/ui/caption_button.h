// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caption_layout.h"

#include <QPushButton>

#include <map>
#include <memory>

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
    // The point size that the captions of this button and the buttons beside it share.
    [[nodiscard]] qreal sharedPointSize() const;
    // Drops the kept layouts if the caption, size, font, screen or style have changed since.
    void forgetStaleLayouts() const;
    // The caption laid out at `pointSize` for the button as it was at forgetStaleLayouts().
    [[nodiscard]] const CaptionLayout& layoutAt(qreal pointSize) const;
    [[nodiscard]] bool fitsAt(qreal pointSize) const;

    // What the kept layouts were made for.
    struct LaidOutFor {
        QString caption;
        QSize area;
        QFont font;
        int dpi = 0;
        qreal ratio = 0;
        bool underlineAccessKeys = false;
        bool operator==(const LaidOutFor&) const = default;
    };

    // Measuring lays a caption out at several sizes; the layout at the size it is drawn in is
    // drawn again on every paint.
    mutable LaidOutFor m_laidOutFor;
    mutable std::map<qreal, std::unique_ptr<CaptionLayout>> m_layouts;
};

} // namespace vorbel
