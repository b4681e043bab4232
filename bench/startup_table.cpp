// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_table.h"

#include <algorithm>
#include <cstdio>

namespace vorbel::bench {

namespace {

// Prints one row for each program, then compares the first program's medians with those of each of
// the others. Each median sorts its own copy, so the samples keep their order. The span must hold
// at least one program, and each program at least one sample of both kinds.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    // An even count has no middle value: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double milliseconds(double seconds) {
    return seconds * 1e3;
}

void printRow(const StartupSamples& samples) {
    std::printf("%-8s %11.1f %10.1f %13.1f\n", samples.program.c_str(),
                milliseconds(*std::min_element(samples.seconds.begin(), samples.seconds.end())),
                milliseconds(median(samples.seconds)), median(samples.peakMiB));
}

} // namespace

void printStartupTable(std::span<const StartupSamples> programs, const std::string& kind) {
    const auto heading = kind.empty() ? std::string() : kind + ' ';
    std::printf("%-8s %11s %10s %13s\n", kind.empty() ? "program" : kind.c_str(), "fastest ms",
                "median ms", "peak RSS MiB");
    for (const auto& program : programs)
        printRow(program);
    const auto& measured = programs.front();
    for (const auto& floor : programs.subspan(1)) {
        // The seconds need no conversion, since the unit cancels out: 0.30 over 0.20 prints 1.50.
        std::printf("%sstart-up ratio against %s, over its first frame in the same environment: "
                    "%.2f\n",
                    heading.c_str(), floor.program.c_str(),
                    median(measured.seconds) / median(floor.seconds));
        std::printf("%speak memory ratio against %s: %.2f\n", heading.c_str(),
                    floor.program.c_str(), median(measured.peakMiB) / median(floor.peakMiB));
    }
}

} // namespace vorbel::bench
