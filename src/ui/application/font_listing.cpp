// SPDX-License-Identifier: GPL-3.0-or-later
// The system's fonts listed on another thread while the first window is built.
#include "ui/application/font_listing.h"

#include <QFontDatabase>
#include <QStringList>

namespace vorbel {

std::future<void> listFontsMeanwhile() {
    // The font database may be used from any thread. Where no thread can be started, the future
    // is deferred and never run: the window lists the fonts itself, as any Qt program does.
    return std::async(std::launch::async | std::launch::deferred,
                      [] { static_cast<void>(QFontDatabase::families()); });
}

} // namespace vorbel
