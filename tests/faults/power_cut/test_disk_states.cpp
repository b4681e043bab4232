// SPDX-License-Identifier: GPL-3.0-or-later
// The states the power-cut test tries: every flush boundary once, the sets of each epoch's writes,
// and which of them hold all that the command flushed before it ended.
#include "disk_states.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vorbel::testing {
namespace {

// A log from letters: W a write, F a flush, M the mark.
std::vector<BlockLogEntry> logOf(const std::string& letters) {
    std::vector<BlockLogEntry> log;
    for (const char letter : letters)
        log.push_back({letter == 'W'   ? BlockEvent::Write
                       : letter == 'F' ? BlockEvent::Flush
                                       : BlockEvent::Mark,
                       0,
                       {}});
    return log;
}

// Each state as "flushed+writes/after", e.g. "2+3,5/1".
std::vector<std::string> statesFrom(const std::string& letters, int subsets) {
    std::mt19937_64 random(1);
    std::vector<std::string> states;
    for (const auto& state : statesOf(logOf(letters), subsets, random)) {
        std::ostringstream text;
        text << state.flushed << '+';
        for (std::size_t i = 0; i < state.alsoWritten.size(); ++i)
            text << (i == 0 ? "" : ",") << state.alsoWritten[i];
        text << '/' << (state.afterTheCommand ? 1 : 0);
        states.push_back(text.str());
    }
    return states;
}

TEST(DiskStates, EachFlushBoundaryWhoseEpochWroteIsOneState) {
    EXPECT_EQ(statesFrom("FWFMF", 16), (std::vector<std::string>{"0+/0", "3+/1"}));
    EXPECT_EQ(statesFrom("WFFWM", 16), (std::vector<std::string>{"0+/0", "2+/0", "5+/1"}));
    // The mark splits no epoch: the disk may take the writes on either side in any order.
    EXPECT_EQ(statesFrom("WFWMWF", 16),
              (std::vector<std::string>{"0+/0", "2+/1", "2+4/1", "2+2/1", "6+/1"}));
}

TEST(DiskStates, AFewWritesBetweenFlushesGiveEveryProperSubset) {
    EXPECT_EQ(statesFrom("WWWFM", 16),
              (std::vector<std::string>{"0+/0", "0+2/0", "0+1/0", "0+1,2/0", "0+0/0", "0+0,2/0",
                                        "0+0,1/0", "4+/1"}));
}

TEST(DiskStates, ManyWritesGiveAsManyDistinctSubsetsAsAsked) {
    const std::string manyWrites(40, 'W');
    const auto states = statesFrom(manyWrites + "FM", 25);
    ASSERT_EQ(states.size(), 27U);
    EXPECT_EQ(states.front(), "0+/0");
    EXPECT_EQ(states.back(), "41+/1");
    EXPECT_EQ(std::set<std::string>(states.begin(), states.end()).size(), states.size());
}

TEST(DiskStates, ALogWithoutTheMarkIsRefused) {
    EXPECT_THROW(static_cast<void>(statesFrom("WFWF", 16)), std::runtime_error);
}

} // namespace
} // namespace vorbel::testing
