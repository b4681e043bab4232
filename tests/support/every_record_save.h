// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "save_fixture.h"

#include <cstdint>
#include <initializer_list>

namespace vorbel::testing {

// A save of 1800 bytes with a name, an attribute block and a record for every patch command but
// those whose key bytes are left out, for the case to place itself. `shift` moves every record
// and the block, for a second save of the same game that holds them elsewhere.
[[nodiscard]] SaveBytes everyRecordSave(std::initializer_list<std::uint8_t> leftOut = {},
                                        std::int64_t shift = 0);

// The position of the attribute block (its ST byte) in an unshifted save, and its values.
inline constexpr std::int64_t EveryRecordBlock = 1504;
inline constexpr std::uint8_t EveryRecordAttributes[] = {5, 6, 7, 5, 6, 7, 5};

} // namespace vorbel::testing
