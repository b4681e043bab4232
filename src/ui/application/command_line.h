// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vorbel {

// Answers --help and --version, neither of which needs a window system, before the program
// connects to one: prints the answer to standard output and gives the status to end with, 0.
// Nothing for any other command line; Qt's own options are not taken out yet, so nothing is
// refused here.
[[nodiscard]] std::optional<int> answerWithoutWindow(int argc, char* argv[]);

// What the rest of the command line asks for, once QApplication has taken out Qt's own options.
struct StartRequest {
    // The program ends at once with this status, having said why in one line on standard error:
    // an option it does not know, or more than one save.
    std::optional<int> endStatus;
    // The save to load once the main window is shown.
    std::optional<QString> save;
};

[[nodiscard]] StartRequest readCommandLine(const QStringList& arguments);

} // namespace vorbel
