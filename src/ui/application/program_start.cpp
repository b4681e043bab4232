// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start, its main window and its event loop.
#include "ui/application/program_start.h"

#include "ui/application/application_identity.h"
#include "ui/application/font_engine.h"
#include "ui/application/font_listing.h"
#include "ui/application/window_system_start.h"
#include "ui/main_window/frm_vorbel.h"

#include <QApplication>

namespace vorbel {

int runProgram(int argc, char* argv[],
               const std::function<void(const QWidget& window)>& beforeShown) {
    chooseFontEngine();
    WindowSystemStart start(argc, argv);
    QApplication app(argc, argv);
    start.started();
    const auto fontListing = listFontsMeanwhile();
    setApplicationIdentity();
    FrmVorbel window;
    showIconAfterFirstFrame(window);
    if (beforeShown)
        beforeShown(window);
    window.show();
    return QApplication::exec();
}

} // namespace vorbel
