// SPDX-License-Identifier: GPL-3.0-or-later
// Times Vorbel's start-up, from spawning the process to its main window's first frame, and its
// peak memory, against a bare Qt Widgets window built the same way and the same window with one
// line of text, all measured in the same run: warm, and cold, with each program's binary dropped
// from the page cache before it starts.

#include "probe_run.h"
#include "startup_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vorbel::bench {

namespace {

// The first starts fill the page cache and the font caches; they are not counted.
constexpr int WarmUpRounds = 3;
constexpr int Rounds = 30;

struct Probe {
    std::string path;
    StartupSamples warm;
    StartupSamples cold;
};

// Starts each probe once, a different one first in each round, which cancels whatever the one
// before leaves behind. For cold starts the probes' binaries are all dropped from the page cache
// first, so that the probes then start one after another as they do warm; the libraries they
// share stay there.
bool startEach(std::span<Probe> probes, int round, bool cold) {
    for (const auto& probe : probes) {
        if (cold && !dropFromPageCache(probe.path))
            return false;
    }
    for (std::size_t step = 0; step < probes.size(); ++step) {
        auto& probe =
            probes[(static_cast<std::size_t>(round + WarmUpRounds) + step) % probes.size()];
        const auto start = runProbe(probe.path);
        if (!start)
            return false;
        if (round < 0)
            continue;
        auto& samples = cold ? probe.cold : probe.warm;
        samples.seconds.push_back(start->seconds);
        samples.peakMiB.push_back(start->peakMiB);
    }
    return true;
}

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
    std::vector<Probe> probes;
    for (const auto* program : {"vorbel", "bare", "text"}) {
        const StartupSamples none{.program = program, .seconds{}, .peakMiB{}};
        probes.push_back({(dir / (std::string("first_window_") + program)).string(), none, none});
    }

    std::fprintf(stderr, "%d rounds after %d to warm up, each a warm and a cold start\n", Rounds,
                 WarmUpRounds);
    for (int round = -WarmUpRounds; round < Rounds; ++round) {
        if (!startEach(probes, round, false) || (round >= 0 && !startEach(probes, round, true)))
            return 1;
    }
    std::printf("shown on: %s=%s, %d rounds\n", shownOn, std::getenv(shownOn), Rounds);
    std::vector<StartupSamples> warm;
    std::vector<StartupSamples> cold;
    for (const auto& probe : probes) {
        warm.push_back(probe.warm);
        cold.push_back(probe.cold);
    }
    printStartupTable(warm, "");
    printStartupTable(cold, "cold");
    return 0;
}

} // namespace

} // namespace vorbel::bench

int main() {
    return vorbel::bench::run();
}
