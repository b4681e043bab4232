#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vorbel::bench {

// One operation to time; it answers whether its result was the expected one.
using TimedCall = std::function<bool()>;

// The fastest time of one call of each operation, in seconds, or nothing when a call gave a wrong
// result. Each round times `calls` calls of every operation in turn, so a disturbance that lasts
// a while falls on all of them alike, and the fastest of `rounds` rounds counts.
[[nodiscard]] std::optional<std::vector<double>>
fastestCallTimes(std::span<const TimedCall> operations, int calls, int rounds);

} // namespace vorbel::bench
