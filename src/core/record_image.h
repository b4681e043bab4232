// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"

#include <array>
#include <cstdint>

namespace vorbel {

// A record image written as the rows of 4 bytes it is made of, each row a big-endian 32-bit
// value, as the save file stores its numbers. The images list one row a line, with its offset
// from the record position.
template <std::size_t Rows>
[[nodiscard]] constexpr std::array<Byte, Rows * 4> recordImage(const std::uint32_t (&rows)[Rows]) {
    std::array<Byte, Rows * 4> bytes{};
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t i = 0; i < 4; ++i)
            bytes[row * 4 + i] = static_cast<Byte>(rows[row] >> (24 - 8 * i));
    return bytes;
}

} // namespace vorbel
