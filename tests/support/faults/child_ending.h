// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>

// How a child process of a test ended, in the terms of the test fault library.
namespace vorbel::testing {

struct ChildEnding {
    // The fault library killed it, as a crash or a power cut would stop the program.
    bool killed = false;
    // Its exit status, or the signal that ended it, negated.
    int status = -1;
};

// How `child`, which has finished, ended.
[[nodiscard]] ChildEnding endingOf(const QProcess& child);

} // namespace vorbel::testing
