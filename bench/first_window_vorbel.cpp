// SPDX-License-Identifier: GPL-3.0-or-later
// Vorbel's start-up, the same code src/main.cpp runs, ending once the main window's first frame is
// on screen.

#include "first_window_probe.h"
#include "ui/application/program_start.h"

int main(int argc, char* argv[]) {
    return vorbel::runProgram(argc, argv, vorbel::bench::reportFirstFrame);
}
