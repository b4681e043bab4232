// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of Qt's font engine, FreeType under Wine and Qt's default on Windows itself.
#include "ui/application/font_engine.h"

#include <QtGlobal>

namespace vorbel {

QByteArray platformForFontEngine(bool underWine, const QByteArray& chosen) {
    if (!underWine || !chosen.isEmpty())
        return {};
    return QByteArrayLiteral("windows:fontengine=freetype");
}

void chooseFontEngine() {
    const auto platform = platformForFontEngine(runsUnderWine(), qgetenv("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace vorbel
