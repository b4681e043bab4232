#pragma once

#include <QLabel>

namespace vorbel {

// A label whose text keeps every character it was given, zero bytes of a name included, but
// paints only those a font can show.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorbel
