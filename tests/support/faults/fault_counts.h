// SPDX-License-Identifier: GPL-3.0-or-later
// The counted faults that both fault libraries keep: the preloaded one on Linux and the
// redirected calls on Windows. Each is touched from whatever thread makes the call.
#pragma once

#include <atomic>
#include <cstddef>

namespace vorbel::testing {

// How many of the next flushes fail; a negative count fails them all.
class FlushFailures {
public:
    void set(int count) { m_count = count; }
    // Whether the flush being made now fails, counting it.
    bool next() {
        auto count = m_count.load();
        while (count != 0) {
            if (count < 0 || m_count.compare_exchange_weak(count, count - 1))
                return true;
        }
        return false;
    }

private:
    std::atomic<int> m_count{0};
};

// Counts events down from a number the test sets, to the one event at which its fault comes.
class Countdown {
public:
    void set(long count) { m_left = count; }
    [[nodiscard]] bool running() const { return m_left.load(std::memory_order_relaxed) > 0; }
    // Counts one event; true for the last one, the event the fault comes at.
    bool last() { return m_left.fetch_sub(1) == 1; }
    // Whether the next event counted is the last one, without counting it.
    [[nodiscard]] bool lastOneComes() const { return m_left.load() == 1; }

private:
    std::atomic<long> m_left{0};
};

// The process's death at the k-th write-side call on the save or beside it: right after the call
// returns, or, where it is to come inside the call and the call carries bytes, once half of them
// are written.
class WriteKill {
public:
    void set(long count, bool inside) {
        m_inside = inside;
        m_calls.set(count);
    }
    // Counts a write-side call that has returned; true where the process is to die now.
    bool afterCall() { return m_calls.running() && m_calls.last(); }
    // Whether the call of `count` bytes about to be made is the one to die in the middle of.
    [[nodiscard]] bool inCall(std::size_t count) const {
        return m_inside.load(std::memory_order_relaxed) && count >= 2 && m_calls.running() &&
               m_calls.lastOneComes();
    }

private:
    Countdown m_calls;
    std::atomic<bool> m_inside{false};
};

} // namespace vorbel::testing
