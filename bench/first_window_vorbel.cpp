// SPDX-License-Identifier: GPL-3.0-or-later
// Vorbel's start-up exactly as src/main.cpp runs it, ending once the main window's first frame is
// on screen.

#include "first_window_probe.h"
#include "ui/application/application_identity.h"
#include "ui/application/font_listing.h"
#include "ui/application/window_system_start.h"
#include "ui/main_window/frm_vorbel.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vorbel::WindowSystemStart start(argc, argv);
    QApplication app(argc, argv);
    start.started();
    const auto fontListing = vorbel::listFontsMeanwhile();
    vorbel::setApplicationIdentity();
    vorbel::FrmVorbel window;
    vorbel::showIconAfterFirstFrame(window);
    vorbel::bench::reportFirstFrame(window);
    window.show();
    return QApplication::exec();
}
