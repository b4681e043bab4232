// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorbel::bench {

// One start of a probe program.
struct ProbeRun {
    // From just before the process is spawned to its first-frame byte arriving.
    double seconds;
    // The process's maximum resident set size over its whole life.
    double peakMiB;
};

// Starts a probe with `command` (its path, or a launcher such as wine and its path, looked up
// on PATH), its standard output the pipe its first-frame byte comes through, and waits for the
// byte and then for its exit. Nothing when it cannot start, ends without the byte, takes too long
// or exits with a failure; the reason goes to standard error.
[[nodiscard]] std::optional<ProbeRun> runProbe(const std::vector<std::string>& command);

// Drops the file at `path` from the page cache, so that the next start of it reads it from the
// disk. False, with the reason on standard error, when it cannot.
[[nodiscard]] bool dropFromPageCache(const std::string& path);

} // namespace vorbel::bench
