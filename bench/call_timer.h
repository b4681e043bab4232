// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vorbel::bench {

// One operation to time; it answers whether its result was the expected one.
using TimedCall = std::function<bool()>;

// The time of one call of each operation in each round, in seconds (times[operation][round]), or
// nothing when a call gave a wrong result. Each round times `calls` calls of every operation in
// turn, so a disturbance that lasts a while falls on all of them alike.
[[nodiscard]] std::optional<std::vector<std::vector<double>>>
callTimes(std::span<const TimedCall> operations, int calls, int rounds);

[[nodiscard]] double median(std::vector<double> values);

// The median over the rounds of one operation's time over another's in the same round.
[[nodiscard]] double medianRatio(const std::vector<double>& times,
                                 const std::vector<double>& floor);

} // namespace vorbel::bench
