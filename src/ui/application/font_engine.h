// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace vorbel {

// Under Wine, Qt's own font engines for Windows (GDI, DirectWrite) leave the captions of the
// buttons blank, since Wine draws neither as Windows does; FreeType draws them as on Linux. On
// Windows itself Qt's default engine draws the text as every other program's is drawn.

// Whether the program runs under Wine: Wine's ntdll exports wine_get_version, Windows' does not.
[[nodiscard]] bool runsUnderWine();

// The platform Qt is to start with (QT_QPA_PLATFORM) for the font engine: the Windows platform
// drawing with FreeType under Wine, unless a platform is chosen already (`chosen`, the
// variable's value); nothing, for Qt's default, on Windows itself or where one is chosen.
[[nodiscard]] QByteArray platformForFontEngine(bool underWine, const QByteArray& chosen);

// Sets QT_QPA_PLATFORM as platformForFontEngine says. Before the QApplication exists.
void chooseFontEngine();

} // namespace vorbel
