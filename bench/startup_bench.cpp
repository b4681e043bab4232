// SPDX-License-Identifier: GPL-3.0-or-later
// Times Vorbel's start-up, from spawning the process to its main window's first frame, and its
// peak memory, against a bare Qt Widgets window built the same way and the same window with one
// line of text, all measured in the same run.

#include "probe_run.h"
#include "startup_table.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vorbel::bench {

namespace {

// The first starts fill the page cache and the font caches; they are not counted.
constexpr int WarmUpRounds = 3;
constexpr int Rounds = 30;

struct Probe {
    std::string path;
    StartupSamples samples;
};

// What the probes will show their windows on, or nothing when they would have no display.
const char* platform() {
    for (const auto* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* value = std::getenv(variable); value && *value)
            return variable;
    }
    return nullptr;
}

int run() {
    const char* shownOn = platform();
    if (!shownOn) {
        std::fprintf(stderr, "no display: set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, or run "
                             "under xvfb-run\n");
        return 1;
    }
    // The probes are built beside the benchmark.
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::array<Probe, 3> probes{{
        {(dir / "first_window_vorbel").string(), {.program = "vorbel", .seconds{}, .peakMiB{}}},
        {(dir / "first_window_bare").string(), {.program = "bare", .seconds{}, .peakMiB{}}},
        {(dir / "first_window_text").string(), {.program = "text", .seconds{}, .peakMiB{}}},
    }};

    std::fprintf(stderr, "%d rounds after %d to warm up\n", Rounds, WarmUpRounds);
    for (int round = -WarmUpRounds; round < Rounds; ++round) {
        // Rotating which goes first cancels whatever the one before leaves behind.
        for (std::size_t step = 0; step < probes.size(); ++step) {
            auto& probe =
                probes[(static_cast<std::size_t>(round + WarmUpRounds) + step) % probes.size()];
            const auto start = runProbe(probe.path);
            if (!start)
                return 1;
            if (round < 0)
                continue;
            probe.samples.seconds.push_back(start->seconds);
            probe.samples.peakMiB.push_back(start->peakMiB);
        }
    }
    std::printf("shown on: %s=%s, %d rounds\n", shownOn, std::getenv(shownOn), Rounds);
    std::vector<StartupSamples> table;
    for (const auto& probe : probes)
        table.push_back(probe.samples);
    printStartupTable(table);
    return 0;
}

} // namespace

} // namespace vorbel::bench

int main() {
    return vorbel::bench::run();
}
