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

// The environment every probe starts in: this process's, the first-frame descriptor named, and
// the same stand-ins for all of them where the session lacks something a Qt program reaches for
// at its start: without a session bus, an address that libdbus neither connects to nor starts a
// bus for (Vorbel sets the same itself; the other probes would try to start a bus); without a
// runtime folder, a private one for the run (Vorbel would keep Qt from making one; the others
// would make one). So no probe pays for what another is spared. The platform, the font
// configuration and everything else are this process's, the same for all.
class ProbeEnvironment {
public:
    ProbeEnvironment();
    ~ProbeEnvironment();

    ProbeEnvironment(const ProbeEnvironment&) = delete;
    ProbeEnvironment& operator=(const ProbeEnvironment&) = delete;

    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }
    // The value the probes see for the variable, or "(unset)".
    [[nodiscard]] std::string value(const std::string& name) const;

private:
    std::vector<std::string> m_entries;
    std::string m_runtimeFolder;
};

// Starts a probe with `command` (its path, or a launcher such as wine and its path, looked up
// on PATH), its standard output the pipe its first-frame byte comes through, and waits for the
// byte and then for its exit. Nothing when it cannot start, ends without the byte, takes too long
// or exits with a failure; the reason goes to standard error.
[[nodiscard]] std::optional<ProbeRun> runProbe(const std::vector<std::string>& command,
                                               const ProbeEnvironment& environment);

// Drops the file at `path` from the page cache, so that the next start of it reads it from the
// disk. False, with the reason on standard error, when it cannot.
[[nodiscard]] bool dropFromPageCache(const std::string& path);

} // namespace vorbel::bench
