// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe_run.h"

#include "first_frame_fd.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a probe program with a pipe as its standard output, times it from just before the spawn
// to the first byte it writes, then reaps it for its exit status and peak memory. ProbeEnvironment
// prepares the variables beforehand, and runProbe copies them for the child, so preparing them is
// not part of the time. A ProbeEnvironment has to outlive the runs that use it, because its
// destructor removes the runtime folder its entries may name. dropFromPageCache stands apart from
// this and prepares a start from the disk.
extern char** environ;

namespace vorbel::bench {

namespace {

// A probe that has not shown its window by then is stuck, not slow.
constexpr int TimeoutMs = 30'000;

// A pipe whose write end becomes a spawned process's standard output. Standard output is the
// one descriptor a Windows program under Wine can write to as well.
class FramePipe {
public:
    FramePipe() {
        int fds[2];
        // Both ends are close-on-exec, so the probe keeps only the copy made on its standard
        // output. On failure both members stay -1, which isOpen reports.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_read = fds[0];
        m_write = fds[1];
    }
    FramePipe(const FramePipe&) = delete;
    FramePipe& operator=(const FramePipe&) = delete;
    ~FramePipe() {
        closeWrite();
        if (m_read >= 0)
            ::close(m_read);
    }

    [[nodiscard]] bool isOpen() const { return m_read >= 0 && m_write >= 0; }
    [[nodiscard]] int writeEnd() const { return m_write; }

    // Once the parent's copy of the write end is gone, a probe that dies unblocks the read.
    void closeWrite() {
        if (m_write >= 0)
            ::close(m_write);
        m_write = -1;
    }

    // True only when a byte really arrived. If the probe ends without writing, poll still returns
    // 1 for the hang-up, but read then returns 0 at the end of the pipe. A timeout makes poll
    // return 0. A signal restarts the wait with the full timeout.
    [[nodiscard]] bool awaitByte() const {
        pollfd ready{.fd = m_read, .events = POLLIN, .revents = 0};
        int polled = 0;
        while ((polled = ::poll(&ready, 1, TimeoutMs)) < 0 && errno == EINTR) {
        }
        if (polled != 1)
            return false;
        char byte = 0;
        return ::read(m_read, &byte, 1) == 1;
    }

private:
    int m_read = -1;
    int m_write = -1;
};

// The null-terminated array of C strings that posix_spawn takes.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
    // The pointers lead into the strings' own buffers, so the caller has to keep `strings` alive
    // and unchanged for as long as the result is used.
    std::vector<char*> pointers;
    for (auto& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool hasSessionBus() {
    // A variable that is set but empty counts as unset.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // Where the variable is unset, libdbus connects to the login session's bus there.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

} // namespace

ProbeEnvironment::ProbeEnvironment() {
    const auto frame = std::string(FirstFrameFdVariable) + '=';
    const auto bus = std::string("DBUS_SESSION_BUS_ADDRESS=");
    const auto runtime = std::string("XDG_RUNTIME_DIR=");
    const bool withoutBus = !hasSessionBus();
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder || !*runtimeFolder) {
        // mkdtemp replaces the X's in place, so `folder` then holds the real name. If it fails,
        // m_runtimeFolder stays empty and the inherited entry, if there is one, is passed on as it
        // is.
        std::string folder = "/tmp/vorbel-probe-runtime-XXXXXX";
        if (::mkdtemp(folder.data()))
            m_runtimeFolder = folder;
    }
    // Inherited entries that get a new value below are left out here, since a name listed twice
    // would leave it to the reader which value counts. The prefixes end in '=', so a longer name
    // that merely begins the same way is kept.
    const auto replaced = [&](const char* entry) {
        const auto is = [entry](const std::string& prefix) {
            return std::strncmp(entry, prefix.c_str(), prefix.size()) == 0;
        };
        return is(frame) || (withoutBus && is(bus)) || (!m_runtimeFolder.empty() && is(runtime));
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            m_entries.emplace_back(*entry);
    // The number is the descriptor as the probe sees it, after the dup2 in runProbe: 1, whatever
    // number the pipe has in this process.
    m_entries.push_back(frame + std::to_string(STDOUT_FILENO));
    if (withoutBus)
        m_entries.push_back(bus + "disabled:");
    if (!m_runtimeFolder.empty())
        m_entries.push_back(runtime + m_runtimeFolder);
}

ProbeEnvironment::~ProbeEnvironment() {
    if (!m_runtimeFolder.empty())
        ::rmdir(m_runtimeFolder.c_str());
}

std::string ProbeEnvironment::value(const std::string& name) const {
    const auto prefix = name + '=';
    for (const auto& entry : m_entries)
        if (entry.starts_with(prefix))
            return entry.substr(prefix.size());
    return "(unset)";
}

std::optional<ProbeRun> runProbe(const std::vector<std::string>& command,
                                 const ProbeEnvironment& environment) {
    // The probe's path comes last, after any launcher, and names the probe in messages; what gets
    // spawned is the first element. `command` must not be empty.
    const auto& path = command.back();
    FramePipe pipe;
    posix_spawn_file_actions_t actions;
    if (!pipe.isOpen() || posix_spawn_file_actions_init(&actions) != 0) {
        std::perror("creating the first-frame pipe");
        return std::nullopt;
    }
    // dup2 clears close-on-exec on the copy, and the copy alone.
    if (const int error =
            posix_spawn_file_actions_adddup2(&actions, pipe.writeEnd(), STDOUT_FILENO);
        error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        std::fprintf(stderr, "passing the first-frame pipe: %s\n", std::strerror(error));
        return std::nullopt;
    }
    // Copies, because cStrings needs strings it may point into as mutable; they live until the
    // spawn has returned.
    auto entries = environment.entries();
    const auto envp = cStrings(entries);
    auto arguments = command;
    const auto argv = cStrings(arguments);

    using Clock = std::chrono::steady_clock;
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawnError =
        ::posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Has to come before awaitByte: with this copy still open, a probe that died early would be
    // noticed only after the 30 second timeout.
    pipe.closeWrite();
    if (spawnError != 0) {
        std::fprintf(stderr, "%s could not be started: %s\n", path.c_str(),
                     std::strerror(spawnError));
        return std::nullopt;
    }
    const bool framed = pipe.awaitByte();
    // Taken before the wait for the exit, so the probe's shutdown is not counted.
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    // Without this the wait below would block on a hung probe. One that has already ended is not
    // yet reaped, so its pid cannot belong to another process.
    if (!framed)
        ::kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage for all children would give the
    // largest peak among those reaped so far.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("waiting for a probe");
            return std::nullopt;
        }
    }
    // A first frame alone is not enough: a probe that crashes or exits with a failure afterwards
    // yields no measurement.
    if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s\n", path.c_str(),
                     framed ? "failed after its first frame"
                            : "ended or hung before its first frame");
        return std::nullopt;
    }
    // Linux counts ru_maxrss in KiB.
    return ProbeRun{.seconds = elapsed.count(),
                    .peakMiB = static_cast<double>(usage.ru_maxrss) / 1024};
}

bool dropFromPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path.c_str());
        return false;
    }
    // Pages not yet written back stay in the cache; a freshly built probe still has some.
    int error = ::fdatasync(fd) == 0 ? 0 : errno;
    // posix_fadvise returns its error instead of setting errno, unlike fdatasync above. A length
    // of 0 means up to the end of the file.
    if (error == 0)
        error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (error != 0)
        std::fprintf(stderr, "%s cannot be dropped from the page cache: %s\n", path.c_str(),
                     std::strerror(error));
    return error == 0;
}

} // namespace vorbel::bench
