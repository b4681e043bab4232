// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for Vorbel's start-up: an empty Qt Widgets window of the main window's client size,
// ending once its first frame is on screen.

#include "first_window_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(400, 389);
    vorbel::bench::reportFirstFrame(window);
    window.show();
    return QApplication::exec();
}
