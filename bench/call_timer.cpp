#include "call_timer.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vorbel::bench {

std::optional<std::vector<double>> fastestCallTimes(std::span<const TimedCall> operations,
                                                    int calls, int rounds) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> fastest(operations.size(), std::numeric_limits<double>::infinity());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t op = 0; op < operations.size(); ++op) {
            bool allRight = true;
            const auto start = Clock::now();
            for (int call = 0; call < calls; ++call)
                allRight &= operations[op]();
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            if (!allRight)
                return std::nullopt;
            fastest[op] = std::min(fastest[op], elapsed.count() / calls);
        }
    }
    return fastest;
}

} // namespace vorbel::bench
