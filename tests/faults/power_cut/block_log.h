// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the block recorder saw a disk receive, in the order it received it: a write of bytes at an
// offset, a flush (everything written before it is on the medium), or a mark the test set between
// two of them. On file, each entry is its head, followed by the bytes of a write.
namespace vorbel::testing {

enum class BlockEvent : std::uint8_t { Write = 1, Flush = 2, Mark = 3 };

struct BlockLogHead {
    BlockEvent event;
    std::uint8_t unused[7];
    std::uint64_t offset;
    std::uint64_t length;
};

struct BlockLogEntry {
    BlockEvent event;
    std::uint64_t offset = 0;
    std::vector<char> bytes;
};

// The entries of the log at `path`; throws where it cannot be read or ends inside an entry.
[[nodiscard]] std::vector<BlockLogEntry> readBlockLog(const std::string& path);

} // namespace vorbel::testing
