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

// The same command on a sparse save of 3 GiB, all one hole but for the 64 KiB of the save above
// at its end, against the command on those 64 KiB alone, taking turns at going first, each round
// started alike: nothing of the sparse save in the cache but its data. Its median time and that
// of the 64 KiB alone, the median of the rounds' ratios, the most the system's cache grew by in a
// round (pages of the old save and of the new one that were not cached before), and the disk
// space the save takes before and after, which shows whether its holes were kept.
struct SparseCommand {
    double milliseconds;
    double dataAloneMilliseconds;
    double ratio;
    std::int64_t cacheGrowth;
    std::int64_t allocatedBefore;
    std::int64_t allocatedAfter;
};

[[nodiscard]] std::optional<SparseCommand> sparseCommand(const ScratchDir& dir, int rounds);

} // namespace vorbel::bench
