// SPDX-License-Identifier: GPL-3.0-or-later
// The floor with one line of text: the empty window of first_window_bare with a label in it, so
// the price of the font database and the first font is paid here as well.

#include "first_window_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(400, 389);
    QLabel label(QStringLiteral("Vorbel 1.09"), &window);
    label.move(20, 20);
    vorbel::bench::reportFirstFrame(window);
    window.show();
    return QApplication::exec();
}
