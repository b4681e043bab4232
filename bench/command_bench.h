// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scratch_files.h"

#include <optional>

namespace vorbel::bench {

// What a user waits for after a click of "StimPak to RadAway" on a 64 KiB save, from the click to
// the success box (every box answered at once), over the system's own open, read of the whole
// file, write of the same record, flush and close, in the same folder: the median over `rounds`
// of each round's ratio. Nothing when the command did not say it succeeded.
[[nodiscard]] std::optional<double> commandToSystemRatio(const ScratchDir& dir, int rounds);

} // namespace vorbel::bench
