// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>

// Other users of the machine, as root can be them: each is a child process forked from the test
// that gives up root for a user and group id of its own. The ids need no entry in the user list.
namespace vorbel::testing {

inline constexpr uid_t Alice = 61000;
inline constexpr uid_t Bob = 61001;
inline constexpr uid_t Xavier = 61002;

// Whether this process may become another user: it runs as root.
[[nodiscard]] bool canBeOtherUsers();

// Runs `work` in a child process of user and group `uid`, to its end; returns its exit code, or
// -1 where it ended otherwise.
int runAs(uid_t uid, const std::function<int()>& work);

// Runs `work` in a child process of this process's own user, as the other runs of the program
// that the test stands for; returns its exit code, or -1 where it ended otherwise. What the work
// sets up for itself (a user namespace, the channel of the system's notices) is gone with the
// child.
int runInChild(const std::function<int()>& work);

// The same, begun at once and waited for later, for runs side by side.
class ChildRun {
public:
    explicit ChildRun(const std::function<int()>& work);
    ~ChildRun();

    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // Whether it has not ended yet; it is still waited for.
    [[nodiscard]] bool running() const;
    // Its exit code, or -1.
    int wait();

private:
    pid_t m_pid = -1;
};

// A process of another user that runs `work` beside the test until it is stopped. The work calls
// `ready` once it is in its place (its watch set, its loop begun); the constructor returns then.
class OtherUserProcess {
public:
    OtherUserProcess(uid_t uid,
                     const std::function<void(const std::function<void()>& ready)>& work);
    ~OtherUserProcess();

    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // Holds it between two of its steps, and lets it go on.
    void pause() const;
    void resume() const;

private:
    pid_t m_pid = -1;
};

// A count that the children forked after it add to and the test reads.
class SharedCount {
public:
    SharedCount();
    ~SharedCount();

    SharedCount(const SharedCount&) = delete;
    SharedCount& operator=(const SharedCount&) = delete;

    void add(int n = 1) const { m_count->fetch_add(n); }
    [[nodiscard]] int value() const { return m_count->load(); }

private:
    std::atomic<int>* m_count;
};

} // namespace vorbel::testing
