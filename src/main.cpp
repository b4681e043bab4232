// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_identity.h"
#include "ui/frm_vorbel.h"

#include <QApplication>

#include <cstdio>

namespace {

// Without a display, and with no platform chosen, Qt would abort with advice to reinstall it.
bool noDisplay() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // There the desktop is the display, and always there.
    return false;
#else
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    if (noDisplay()) {
        std::fputs("vorbel: no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY "
                   "is set)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    vorbel::setApplicationIdentity();
    vorbel::FrmVorbel window;
    vorbel::showIconAfterFirstFrame(window);
    window.show();
    return QApplication::exec();
}
