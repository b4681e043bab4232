// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "block_log.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

// The states a disk can be left in by a power cut during a recorded run. A flush puts on the
// medium every write that came before it; the writes between two flushes (an epoch) may reach it
// in any order, or not at all. So a state is the log up to a flush, whole, plus some of the writes
// of the epoch after it.
namespace vorbel::testing {

struct DiskState {
    // The entries [0, flushed) are on the medium: the log up to a flush, or to its end.
    std::size_t flushed = 0;
    // Writes of the epoch after them that reached it too, in the order of the log.
    std::vector<std::size_t> alsoWritten;
    // Whether the flushed entries hold the last flush before the mark: what the command flushed
    // before it ended is all on the medium.
    bool afterTheCommand = false;

    [[nodiscard]] std::string describe() const;
};

// Every flush boundary of `log` (each once, where an epoch wrote something), and after each,
// `subsetsPerEpoch` distinct proper subsets of the next epoch's writes drawn from `random` (all
// of them where the epoch has fewer). The log must hold a mark.
[[nodiscard]] std::vector<DiskState> statesOf(const std::vector<BlockLogEntry>& log,
                                              int subsetsPerEpoch, std::mt19937_64& random);

} // namespace vorbel::testing
