// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture control of the window designs.

#include <QImage>
#include <QLabel>

#include <future>

namespace vorbel {

// Makes a picture for a screen's device pixel ratio, on any thread.
using PictureSource = QImage (*)(qreal scale);

// A picture control: shows its picture drawn for the device pixel ratio of the screen its window
// is on, and has it drawn again when the window moves to a screen of another ratio, so it stays
// sharp on every screen. It shows a picture once its window is shown.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    PictureBox(PictureSource source, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    void showForScreen();
    void showPicture(QImage picture);

    PictureSource m_source;
    // The picture for the screen the window is most likely shown on, read while it is built.
    std::future<QImage> m_first;
};

} // namespace vorbel
