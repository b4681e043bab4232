#pragma once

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
    // Where the caption is drawn, and the flags it is drawn with.
    [[nodiscard]] QRect captionRect() const;
    [[nodiscard]] int captionFlags() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The largest point size, up to the button's own font's, at which this button's caption fits.
    [[nodiscard]] qreal fittingPointSize() const;

    // What fittingPointSize() last measured for, since measuring lays the text out several times.
    struct Measure {
        QString caption;
        QSize area;
        QString fontKey;
        int dpi = 0;
        qreal ratio = 0;
        bool operator==(const Measure&) const = default;
    };
    mutable Measure m_measuredFor;
    mutable qreal m_fittingPointSize = 0;
};

} // namespace vorbel
