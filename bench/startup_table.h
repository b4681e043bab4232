#pragma once

#include <string>
#include <vector>

namespace vorbel::bench {

// Every timed start of one probe program.
struct StartupSamples {
    std::string program;
    std::vector<double> seconds;
    std::vector<double> peakMiB;
};

// Prints a row a program (fastest and median start-up, median peak memory), then Vorbel's median
// start-up and median peak memory over the bare window's.
void printStartupTable(const StartupSamples& vorbel, const StartupSamples& bare);

} // namespace vorbel::bench
