// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/program_start.h"

// Hands the command line to runProgram and exits with its result.
int main(int argc, char* argv[]) {
    return vorbel::runProgram(argc, argv);
}
