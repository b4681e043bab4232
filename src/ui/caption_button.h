#pragma once

#include <QPushButton>

namespace vorbel {

// A command button whose caption wraps onto as many lines as the button's height allows and,
// where it still does not fit, is set in a smaller size, so no caption is ever cut off.
class CaptionButton : public QPushButton {
    Q_OBJECT

public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

    // The font the caption is drawn in at the button's present size.
    [[nodiscard]] QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRect captionRect() const;
    [[nodiscard]] int captionFlags() const;
};

} // namespace vorbel
