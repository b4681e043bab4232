// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk_states.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace vorbel::testing {

// The numbers are positions in the log: "the first 2 log entries and the writes 3" means entries 0
// and 1 plus entry 3.
std::string DiskState::describe() const {
    std::ostringstream text;
    text << "the first " << flushed << " log entries";
    if (!alsoWritten.empty()) {
        text << " and the writes";
        for (const auto entry : alsoWritten)
            text << ' ' << entry;
        text << " of the epoch after them";
    }
    text << (afterTheCommand ? ", with all the command flushed"
                             : ", before the command's last flush");
    return text.str();
}

namespace {

// Where each epoch begins: 0 and the entry after each flush, and the log's end.
std::vector<std::size_t> boundariesOf(const std::vector<BlockLogEntry>& log) {
    // For write, flush, write, write, flush, mark the result is 0, 2, 5, 6. A log that ends in a
    // flush already has its end as a boundary, so it is not added twice.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t entry = 0; entry < log.size(); ++entry)
        if (log[entry].event == BlockEvent::Flush)
            boundaries.push_back(entry + 1);
    if (boundaries.back() != log.size())
        boundaries.push_back(log.size());
    return boundaries;
}

// The last flush before the mark, as the boundary after it: a state that holds it holds all that
// the command flushed.
std::size_t commandFlushedBy(const std::vector<BlockLogEntry>& log) {
    const auto mark = std::find_if(log.begin(), log.end(), [](const BlockLogEntry& entry) {
        return entry.event == BlockEvent::Mark;
    });
    if (mark == log.end())
        throw std::runtime_error("the block log holds no mark of the command's end");
    // Stays 0 where nothing was flushed before the mark; then every state counts as one after the
    // command.
    std::size_t boundary = 0;
    for (auto entry = log.begin(); entry != mark; ++entry)
        if (entry->event == BlockEvent::Flush)
            boundary = static_cast<std::size_t>(entry - log.begin()) + 1;
    return boundary;
}

std::vector<std::size_t> writesBetween(const std::vector<BlockLogEntry>& log, std::size_t from,
                                       std::size_t to) {
    std::vector<std::size_t> writes;
    for (auto entry = from; entry < to; ++entry)
        if (log[entry].event == BlockEvent::Write)
            writes.push_back(entry);
    return writes;
}

// Proper, non-empty subsets of `writes`: every one where there are no more than `count`, else
// `count` distinct ones at random.
std::vector<std::vector<std::size_t>> subsetsOf(const std::vector<std::size_t>& writes, int count,
                                                std::mt19937_64& random) {
    const auto wanted = static_cast<std::size_t>(count);
    std::set<std::vector<bool>> masks;
    // One write has no subset other than none and all, and both of those are boundary states
    // already.
    if (writes.size() < 2)
        return {};
    // n writes have 2^n - 2 such subsets: three writes have 6, so a count of 6 or more lists them
    // all. The limit of 20 is tested first and keeps the shift in range.
    if (writes.size() < 20 && (std::size_t{1} << writes.size()) - 2 <= wanted) {
        // Starts past the empty mask and stops before the full one. With three writes bits runs
        // from 1 to 6, and 5 picks the first and the third.
        for (std::size_t bits = 1; bits + 1 < std::size_t{1} << writes.size(); ++bits) {
            std::vector<bool> mask(writes.size());
            for (std::size_t write = 0; write < writes.size(); ++write)
                mask[write] = ((bits >> write) & 1) != 0;
            masks.insert(std::move(mask));
        }
    } else {
        std::bernoulli_distribution reached(0.5);
        // Repeated, empty and full masks add nothing, so the tries are capped, and fewer than the
        // wanted number may come back.
        for (std::size_t tries = 0; masks.size() < wanted && tries < 20 * wanted; ++tries) {
            std::vector<bool> mask(writes.size());
            std::generate(mask.begin(), mask.end(), [&] { return reached(random); });
            const auto in = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true));
            if (in != 0 && in != writes.size())
                masks.insert(std::move(mask));
        }
    }
    std::vector<std::vector<std::size_t>> subsets;
    // Indices are picked in rising order, so replaying a subset keeps the order of the log.
    for (const auto& mask : masks) {
        std::vector<std::size_t> subset;
        for (std::size_t write = 0; write < writes.size(); ++write)
            if (mask[write])
                subset.push_back(writes[write]);
        subsets.push_back(std::move(subset));
    }
    return subsets;
}

} // namespace

// Writes within an epoch may reach the medium in any combination, while those before a flush are
// all there. For write, flush, write, write, flush, mark and at least two subsets per epoch, the
// states are: nothing; the first 2 entries; those with entry 2 or with entry 3; and the first 5,
// the only one after the command.
std::vector<DiskState> statesOf(const std::vector<BlockLogEntry>& log, int subsetsPerEpoch,
                                std::mt19937_64& random) {
    const auto commandFlushed = commandFlushedBy(log);
    const auto boundaries = boundariesOf(log);
    std::vector<DiskState> states;
    for (std::size_t epoch = 0; epoch < boundaries.size(); ++epoch) {
        const auto begins = boundaries[epoch];
        const bool after = begins >= commandFlushed;
        // An epoch without writes leaves the same bytes as the boundary before it, so it adds no
        // state here. The first boundary is the untouched image.
        if (epoch == 0 || !writesBetween(log, boundaries[epoch - 1], begins).empty())
            states.push_back({begins, {}, after});
        // The last boundary is the log's end, with no epoch after it to take subsets from.
        if (epoch + 1 == boundaries.size())
            break;
        for (auto& subset :
             subsetsOf(writesBetween(log, begins, boundaries[epoch + 1]), subsetsPerEpoch, random))
            states.push_back({begins, std::move(subset), after});
    }
    return states;
}

} // namespace vorbel::testing
