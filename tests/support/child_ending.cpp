// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_ending.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#endif

namespace vorbel::testing {

#ifdef Q_OS_WIN

// The fault library ends the process with this status, as Windows has no signals.
ChildEnding endingOf(const QProcess& child) {
    return {child.exitCode() == static_cast<int>(ERROR_PROCESS_ABORTED), child.exitCode()};
}

#else

ChildEnding endingOf(const QProcess& child) {
    if (child.exitStatus() == QProcess::CrashExit)
        return {child.exitCode() == SIGKILL, -child.exitCode()};
    return {false, child.exitCode()};
}

#endif

} // namespace vorbel::testing
