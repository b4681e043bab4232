// SPDX-License-Identifier: GPL-3.0-or-later
#include "every_record_save.h"

#include <algorithm>
#include <iterator>

namespace vorbel::testing {

// Builds the save by placing each kept key 100 positions after the one before, then adds the
// marker and attribute values. A key left out takes no slot: without 0x28, key 4 moves from 500 to
// 400.
SaveBytes everyRecordSave(std::initializer_list<std::uint8_t> leftOut, std::int64_t shift) {
    SaveBytes save(1800);
    save.name(shift == 0 ? "Tester" : "Other");
    std::int64_t at = 200 + shift;
    for (const std::uint8_t key :
         std::initializer_list<std::uint8_t>{0x29, 0x28, 4, 47, 84, 8, 29, 18, 31, 48, 109})
        if (std::find(leftOut.begin(), leftOut.end(), key) == leftOut.end())
            save.record(key, at += 100);
    const auto block = EveryRecordBlock + shift;
    save.bytes(block - 54, {70, 80});
    // Each value fills four bytes, low byte last, so unshifted the first starts at 1501 and ends
    // at 1504.
    for (std::size_t i = 0; i < std::size(EveryRecordAttributes); ++i)
        save.number(block - 3 + 4 * static_cast<std::int64_t>(i), EveryRecordAttributes[i]);
    return save;
}

} // namespace vorbel::testing
