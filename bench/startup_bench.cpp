// SPDX-License-Identifier: GPL-3.0-or-later
// Times Vorbel's start-up, from spawning the process to its main window's first frame, and its
// peak memory, against a bare Qt Widgets window built the same way and the same window with one
// line of text, all measured in the same run: warm, and cold, with each program's binary dropped
// from the page cache before it starts. With --wine FOLDER, the same three programs cross-built
// for Windows, from FOLDER, each started under Wine.

#include "probe_run.h"
#include "startup_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorbel::bench {

namespace {

// How the probes are found, started and counted.
struct Setting {
    std::filesystem::path folder;
    // What starts a probe before its path: nothing, or Wine.
    std::vector<std::string> launcher;
    const char* suffix;
    // The first starts fill the page cache and the font caches; they are not counted.
    int warmUpRounds;
    int rounds;
    bool cold;
    // What heads the table and its ratios: "" and "cold", or "Windows".
    const char* kind;
};

struct Probe {
    std::vector<std::string> command;
    StartupSamples warm;
    StartupSamples cold;
};

// Starts each probe once, a different one first in each round, which cancels whatever the one
// before leaves behind. For cold starts the probes' binaries are all dropped from the page cache
// first, so that the probes then start one after another as they do warm; the libraries they
// share stay there.
bool startEach(std::span<Probe> probes, const Setting& setting, const ProbeEnvironment& environment,
               int round, bool cold) {
    for (const auto& probe : probes) {
        if (cold && !dropFromPageCache(probe.command.back()))
            return false;
    }
    for (std::size_t step = 0; step < probes.size(); ++step) {
        auto& probe =
            probes[(static_cast<std::size_t>(round + setting.warmUpRounds) + step) % probes.size()];
        const auto start = runProbe(probe.command, environment);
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

// The Linux probes, built beside the benchmark, warm and cold in 30 rounds; or, with --wine, the
// Windows ones in six rounds, warm only: Wine's own start is the same for all three, and the
// binaries' reading from the disk is a Windows machine's, which Wine does not show.
std::optional<Setting> settingFrom(int argc, char* argv[]) {
    if (argc == 1)
        return Setting{.folder = std::filesystem::read_symlink("/proc/self/exe").parent_path(),
                       .launcher = {},
                       .suffix = "",
                       .warmUpRounds = 3,
                       .rounds = 30,
                       .cold = true,
                       .kind = ""};
    if (argc == 3 && std::strcmp(argv[1], "--wine") == 0)
        return Setting{.folder = argv[2],
                       .launcher = {"wine"},
                       .suffix = ".exe",
                       .warmUpRounds = 1,
                       .rounds = 6,
                       .cold = false,
                       .kind = "Windows"};
    std::fprintf(stderr, "usage: vorbel_startup_bench [--wine FOLDER]\n");
    return std::nullopt;
}

int run(int argc, char* argv[]) {
    const auto setting = settingFrom(argc, argv);
    if (!setting)
        return 2;
    const char* shownOn = platform();
    if (!shownOn) {
        std::fprintf(stderr, "no display: set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, or run "
                             "under xvfb-run\n");
        return 1;
    }
    std::vector<Probe> probes;
    for (const auto* program : {"vorbel", "bare", "text"}) {
        const StartupSamples none{.program = program, .seconds{}, .peakMiB{}};
        auto command = setting->launcher;
        command.push_back(
            (setting->folder / (std::string("first_window_") + program + setting->suffix))
                .string());
        probes.push_back({command, none, none});
    }

    const ProbeEnvironment environment;
    std::fprintf(stderr, "%d rounds after %d to warm up, each a warm%s start\n", setting->rounds,
                 setting->warmUpRounds, setting->cold ? " and a cold" : "");
    for (int round = -setting->warmUpRounds; round < setting->rounds; ++round) {
        if (!startEach(probes, *setting, environment, round, false) ||
            (setting->cold && round >= 0 && !startEach(probes, *setting, environment, round, true)))
            return 1;
    }
    std::printf("shown on: %s=%s, %d rounds\n", shownOn, std::getenv(shownOn), setting->rounds);
    std::printf("every probe in one environment:");
    for (const auto* name : {"QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                             "FONTCONFIG_FILE", "QT_FONT_DPI"})
        std::printf(" %s=%s", name, environment.value(name).c_str());
    std::printf("\n");
    std::vector<StartupSamples> warm;
    std::vector<StartupSamples> cold;
    for (const auto& probe : probes) {
        warm.push_back(probe.warm);
        cold.push_back(probe.cold);
    }
    printStartupTable(warm, setting->kind);
    if (setting->cold)
        printStartupTable(cold, "cold");
    return 0;
}

} // namespace

} // namespace vorbel::bench

int main(int argc, char* argv[]) {
    return vorbel::bench::run(argc, argv);
}
