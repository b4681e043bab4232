// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scratch_files.h"

#include <optional>

namespace vorbel::bench {

// What a user waits for after a click of "StimPak to RadAway" on a 64 KiB save, from the click to
// the success box (every box answered at once), against the system's own safe save of the same
// bytes in the same folder: open, read of the whole file, a new file created beside it, the whole
// file written into it with the record changed, its flush, the rename over the save, the flush of
// the folder, close.
struct CommandTimes {
    // The median over the rounds of each round's ratio.
    double ratio;
    // The median time of one command.
    double milliseconds;
};

// Nothing when the command did not say it succeeded.
[[nodiscard]] std::optional<CommandTimes> commandAgainstSystem(const ScratchDir& dir, int rounds);

// The same command on a sparse save of 3 GiB whose record lies near its end: how long it takes,
// and the disk space the save takes before and after, which shows whether its holes were kept.
struct SparseCommand {
    double seconds;
    std::int64_t allocatedBefore;
    std::int64_t allocatedAfter;
};

[[nodiscard]] std::optional<SparseCommand> sparseCommand(const ScratchDir& dir);

} // namespace vorbel::bench
