// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Faults of the system's own calls, for tests that run with the fault library preloaded
// (vorbel_fault_shim): a flush to the device that fails, and another file renamed over the save
// the moment the program closes a handle on it, as when another program saves the slot.
namespace vorbel::testing {

// Whether the fault library is loaded into this process; the other calls need it.
[[nodiscard]] bool systemFaultsAvailable();

// While it lives, the next `count` flushes to the device fail with an input/output error; -1
// fails them all.
class FailingFlushes {
public:
    explicit FailingFlushes(int count);
    ~FailingFlushes();

    FailingFlushes(const FailingFlushes&) = delete;
    FailingFlushes& operator=(const FailingFlushes&) = delete;
};

// The reason the system gives for a flush that fails here: an input/output error.
[[nodiscard]] QString flushFailureReason();

// When a handle on the file at `path` is next closed, `replacement` is renamed over it.
void swapOnClose(const QString& path, const QString& replacement);

} // namespace vorbel::testing
