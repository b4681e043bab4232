// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_identity.h"
#include "ui/frm_vorbel.h"
#include "ui/window_system_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vorbel::WindowSystemStart start(argc, argv);
    QApplication app(argc, argv);
    start.started();
    vorbel::setApplicationIdentity();
    vorbel::FrmVorbel window;
    vorbel::showIconAfterFirstFrame(window);
    window.show();
    return QApplication::exec();
}
