// SPDX-License-Identifier: GPL-3.0-or-later
// How a child process ended on Linux: the fault library kills it with SIGKILL.
#include "child_ending.h"

#include <signal.h>

namespace vorbel::testing {

ChildEnding endingOf(const QProcess& child) {
    if (child.exitStatus() == QProcess::CrashExit)
        return {child.exitCode() == SIGKILL, -child.exitCode()};
    return {false, child.exitCode()};
}

} // namespace vorbel::testing
