// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/save_fixture.h"

#include <array>

namespace vorbel::testing {

// A save file with its first marker "FP" at positions 101 and 102, zeros to 200, then seven
// big-endian 32-bit values from 201 on, so the ST byte lies at 204 and the LK byte at 228.
inline SaveBytes attributeSave(std::array<std::uint32_t, 7> values = {5, 6, 4, 7, 5, 8, 6},
                               std::int64_t length = 400) {
    SaveBytes bytes(length);
    bytes.bytes(101, {70, 80});
    for (std::size_t index = 0; index < values.size(); ++index)
        bytes.number(201 + 4 * static_cast<std::int64_t>(index), values[index]);
    return bytes;
}

} // namespace vorbel::testing
