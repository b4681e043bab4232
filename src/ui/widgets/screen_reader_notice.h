// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace vorbel {

// Tells a screen reader `text` without moving the keyboard focus: as the new description of
// `window`, which a screen reader says when the window holds the focus. Told twice, the same text
// is said twice. The description stays until the next notice, for the screen reader to read again.
void tellScreenReader(QWidget& window, const QString& text);

} // namespace vorbel
