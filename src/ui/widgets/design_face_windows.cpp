// SPDX-License-Identifier: GPL-3.0-or-later
// The design face loaded from the fonts folder beside the program, where the system lacks it.
#include "ui/widgets/design_face.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace vorbel {

void setDesignFace(QFont& font) {
    static const auto WidthFamily = QStringLiteral("DejaVu Sans Condensed");
    static const bool widthIsAFamily = [] {
        if (!QFontDatabase::hasFamily(WidthFamily))
            QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/fonts/DejaVuSansCondensed.ttf"));
        return QFontDatabase::hasFamily(WidthFamily);
    }();
    if (widthIsAFamily) {
        font.setFamilies({WidthFamily});
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans")});
        font.setStretch(QFont::SemiCondensed);
    }
}

} // namespace vorbel
