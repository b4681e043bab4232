// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vorbel {

// Answers --help and --version, and refuses an option it does not know or more than one save,
// before the program connects to a window system, so that it does so whether or not there is
// one: prints the answer to standard output, or why it refuses in one line on standard error, and
// gives the status to end with, 0 or 2. Nothing where the program is to start; Qt's own options
// are passed over, for QApplication to take.
[[nodiscard]] std::optional<int> answerOrRefuse(int argc, char* argv[]);

// The save to load once the main window is shown, from the arguments that QApplication left once
// it took out Qt's own options, in the system's own characters.
[[nodiscard]] std::optional<QString> saveNamed(const QStringList& arguments);

} // namespace vorbel
