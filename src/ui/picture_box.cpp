// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_box.h"

#include <QEvent>

namespace vorbel {

PictureBox::PictureBox(PictureSource source, QWidget* parent)
    : QLabel(parent)
    , m_source(source) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showForScreen();
}

bool PictureBox::event(QEvent* event) {
    // A window is created on its screen only when it is first shown, which may be another screen
    // than the one the picture was first drawn for.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)
        showForScreen();
    return QLabel::event(event);
}

void PictureBox::showForScreen() {
    const auto ratio = devicePixelRatioF();
    if (m_source && (pixmap().isNull() || !qFuzzyCompare(pixmap().devicePixelRatio(), ratio)))
        setPixmap(m_source(ratio));
}

} // namespace vorbel
