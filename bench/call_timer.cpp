// SPDX-License-Identifier: GPL-3.0-or-later
#include "call_timer.h"

#include <algorithm>
#include <chrono>

namespace vorbel::bench {

std::optional<std::vector<std::vector<double>>> callTimes(std::span<const TimedCall> operations,
                                                          int calls, int rounds) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> times(operations.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t op = 0; op < operations.size(); ++op) {
            bool allRight = true;
            // The clock spans the whole batch, and the results are only checked after it stops;
            // `&=` still makes every call when an earlier one was wrong.
            const auto start = Clock::now();
            for (int call = 0; call < calls; ++call)
                allRight &= operations[op]();
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            if (!allRight)
                return std::nullopt;
            // Stores the mean per call, so `calls` must be above zero.
            times[op].push_back(elapsed.count() / calls);
        }
    }
    return times;
}

// Sorts its own copy, so the caller's times stay in round order, which medianRatio pairs by. Needs
// at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    // For 1, 2, 4, 9 `middle` is 2, giving (2 + 4) / 2 = 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianRatio(const std::vector<double>& times, const std::vector<double>& floor) {
    std::vector<double> ratios;
    // `floor` needs an entry for every round in `times`.
    for (std::size_t round = 0; round < times.size(); ++round)
        ratios.push_back(times[round] / floor[round]);
    return median(ratios);
}

} // namespace vorbel::bench
