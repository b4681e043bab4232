// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_users.h"

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace vorbel::testing {

namespace {

// Gives up root in the child for `uid`, with no supplementary group; the child ends at once
// where the system refuses, so that nothing runs as root by mistake.
void become(uid_t uid) {
    // The order matters: once setuid has given up root, the system would refuse the two group
    // calls.
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0 || geteuid() != uid)
        _exit(125);
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    // A signal handled by the test can interrupt the wait, which is then begun again; any other
    // error, such as no such child, gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // Only the low 8 bits of an exit code come through: work that returns 256 reads as 0, and -1
    // reads as 255. So -1 from here means death by a signal or a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t forked(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    // The child leaves through _exit, so it neither returns into the test's code nor runs the exit
    // handlers and stream flushes it inherited from the test.
    if (pid == 0)
        _exit(work());
    return pid;
}

} // namespace

bool canBeOtherUsers() {
    return geteuid() == 0;
}

int runAs(uid_t uid, const std::function<int()>& work) {
    return exitCodeOf(forked([&] {
        // Runs in the child, so the test itself stays root. Where the change of user is refused,
        // the caller gets 125 and `work` has not run.
        become(uid);
        return work();
    }));
}

int runInChild(const std::function<int()>& work) {
    return exitCodeOf(forked(work));
}

ChildRun::ChildRun(const std::function<int()>& work)
    : m_pid(forked(work)) {}

ChildRun::~ChildRun() {
    // After wait() the id is -1, and kill with -1 would signal every process this one may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        exitCodeOf(m_pid);
    }
}

bool ChildRun::running() const {
    siginfo_t ended{};
    // WNOWAIT leaves an ended child to be collected, so wait() still gets its code. With WNOHANG
    // and no ended child the call succeeds and si_pid stays 0.
    return waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           ended.si_pid == 0;
}

int ChildRun::wait() {
    const int code = exitCodeOf(m_pid);
    // Once collected, the id may go to a new process; forgetting it keeps the destructor from
    // killing that one.
    m_pid = -1;
    return code;
}

OtherUserProcess::OtherUserProcess(
    uid_t uid, const std::function<void(const std::function<void()>& ready)>& work) {
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("no pipe");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot fork");
    if (m_pid == 0) {
        ::close(ends[0]);
        become(uid);
        work([&] {
            const char begun = 'r';
            if (::write(ends[1], &begun, 1) != 1)
                _exit(2);
            ::close(ends[1]);
        });
        _exit(0);
    }
    ::close(ends[1]);
    char begun = 0;
    // One byte means that the work called `ready`. A child that ends earlier closes the last write
    // end, and the read gives 0 instead of blocking; that is why the parent closes its own copy
    // first.
    const bool ready = ::read(ends[0], &begun, 1) == 1;
    ::close(ends[0]);
    if (!ready) {
        // The destructor does not run when the constructor throws, so the child is collected here.
        exitCodeOf(m_pid);
        throw std::runtime_error("the other user's process ended before it was ready");
    }
}

OtherUserProcess::~OtherUserProcess() {
    ::kill(m_pid, SIGKILL);
    // SIGKILL also ends a process held by pause(), so no resume() is needed before.
    exitCodeOf(m_pid);
}

void OtherUserProcess::pause() const {
    ::kill(m_pid, SIGSTOP);
    int status = 0;
    // The signal is only sent above; WUNTRACED makes the wait return once the child has really
    // stopped.
    waitpid(m_pid, &status, WUNTRACED);
}

void OtherUserProcess::resume() const {
    ::kill(m_pid, SIGCONT);
}

SharedCount::SharedCount() {
    // Shared pages stay the same memory across fork, where ordinary memory would be copied and the
    // children's additions lost to the test. Hence the count must exist before they are forked.
    void* room = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        throw std::runtime_error("no shared memory");
    m_count = new (room) std::atomic<int>(0);
}

SharedCount::~SharedCount() {
    munmap(m_count, sizeof(std::atomic<int>));
}

} // namespace vorbel::testing
