// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_log.h"

#include <fstream>
#include <stdexcept>

namespace vorbel::testing {

std::vector<BlockLogEntry> readBlockLog(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open the block log " + path);
    std::vector<BlockLogEntry> entries;
    BlockLogHead head{};
    // A head is read as raw memory, 24 bytes, so the recorder must write the same struct layout.
    while (file.read(reinterpret_cast<char*>(&head), sizeof head)) {
        BlockLogEntry entry{head.event, head.offset, {}};
        if (head.event == BlockEvent::Write) {
            // Exactly these bytes must be consumed, or the next head would be read from the middle
            // of a write.
            entry.bytes.resize(head.length);
            if (!file.read(entry.bytes.data(), static_cast<std::streamsize>(head.length)))
                throw std::runtime_error("the block log " + path + " ends inside a write");
        }
        entries.push_back(std::move(entry));
    }
    // The count is that of the failed head read: 0 at a whole end, 1 to 23 where a head was cut.
    if (file.gcount() != 0)
        throw std::runtime_error("the block log " + path + " ends inside an entry");
    return entries;
}

} // namespace vorbel::testing
