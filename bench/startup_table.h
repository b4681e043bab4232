// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vorbel::bench {

// Every timed start of one probe program.
struct StartupSamples {
    std::string program;
    std::vector<double> seconds;
    std::vector<double> peakMiB;
};

// Prints a row for each program (fastest and median start-up, median peak memory), then the
// first program's median start-up and median peak memory over those of each of the others, each
// line headed by `kind` ("cold" for the starts read from the disk, or empty).
void printStartupTable(std::span<const StartupSamples> programs, const std::string& kind);

} // namespace vorbel::bench
