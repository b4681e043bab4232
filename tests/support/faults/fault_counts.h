// SPDX-License-Identifier: GPL-3.0-or-later
// The counted faults that both fault libraries keep: the preloaded one on Linux and the
// redirected calls on Windows. Each is touched from whatever thread makes the call.
#pragma once

#include <atomic>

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

} // namespace vorbel::testing
