// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vorbel::bench {

// Names the descriptor a start-up probe writes one byte to once its first window is on screen.
// The benchmark sets it; a probe run by hand without it just ends after the first frame.
inline constexpr const char* FirstFrameFdVariable = "VORBEL_FIRST_FRAME_FD";

} // namespace vorbel::bench
