// SPDX-License-Identifier: GPL-3.0-or-later
// How a child process ended on Windows, which has no signals: the fault library ends it with the
// status ERROR_PROCESS_ABORTED.
#include "child_ending.h"

#include <windows.h>

namespace vorbel::testing {

ChildEnding endingOf(const QProcess& child) {
    return {child.exitCode() == static_cast<int>(ERROR_PROCESS_ABORTED), child.exitCode()};
}

} // namespace vorbel::testing
