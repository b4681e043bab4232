// SPDX-License-Identifier: GPL-3.0-or-later
// Notices to a screen reader, through the description of the window that has the focus.
#include "ui/widgets/screen_reader_notice.h"

#include <QString>
#include <QWidget>

namespace vorbel {

void tellScreenReader(QWidget& window, const QString& text) {
    // A screen reader says a description only when it changes, and none that is empty.
    window.setAccessibleDescription(QString());
    window.setAccessibleDescription(text);
}

} // namespace vorbel
