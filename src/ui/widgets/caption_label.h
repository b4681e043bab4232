// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace vorbel {

// A label whose text keeps every character it was given, zero bytes of a name included, but
// paints only those a font can show.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Shows `caption` and gives a screen reader what the label shows as its name.
    void setCaption(const QString& caption);

    // A line too wide for the label is shortened on the screen where `mode` says; the label's
    // text stays whole.
    void setElideMode(Qt::TextElideMode mode);

    // The text as it is painted.
    [[nodiscard]] QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
};

} // namespace vorbel
