// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from the save file as they are painted.
#include "ui/widgets/painted_text.h"

namespace vorbel {

QString paintedText(const QString& text) {
    QString painted;
    painted.reserve(text.size());
    for (const auto c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c.category() != QChar::Other_Control)
            painted.append(c);
    return painted;
}

} // namespace vorbel
