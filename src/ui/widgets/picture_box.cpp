// SPDX-License-Identifier: GPL-3.0-or-later
// The picture control, which reads its picture on another thread and shows it sharp on every
// screen.
#include "ui/widgets/picture_box.h"

#include <QEvent>
#include <QPixmap>

namespace vorbel {

PictureBox::PictureBox(PictureSource source, QWidget* parent)
    : QLabel(parent)
    , m_source(source) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reading a picture takes as long as building the rest of the window does, so another thread
    // reads it meanwhile; where no thread can be started, it is read when the window is shown.
    if (m_source)
        m_first =
            std::async(std::launch::async | std::launch::deferred, m_source, devicePixelRatioF());
}

bool PictureBox::event(QEvent* event) {
    // A window is created on its screen only when it is first shown, which may be another screen
    // than the one the first picture was read for.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)
        showForScreen();
    return QLabel::event(event);
}

void PictureBox::showForScreen() {
    const auto ratio = devicePixelRatioF();
    if (m_first.valid()) {
        auto first = m_first.get();
        if (qFuzzyCompare(first.devicePixelRatio(), ratio))
            return showPicture(std::move(first));
    }
    if (m_source && (pixmap().isNull() || !qFuzzyCompare(pixmap().devicePixelRatio(), ratio)))
        showPicture(m_source(ratio));
}

void PictureBox::showPicture(QImage picture) {
    setPixmap(QPixmap::fromImage(std::move(picture)));
}

} // namespace vorbel
