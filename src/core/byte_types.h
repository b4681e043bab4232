// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <span>

namespace vorbel {

using Byte = std::uint8_t;
using ByteRun = std::span<const Byte>;

// A 1-based byte position in the save file: position 1 is the first byte.
// Kept apart from 0-based offsets so the two cannot be mixed up silently.
class FilePosition {
public:
    constexpr explicit FilePosition(std::int64_t oneBased)
        : m_value(oneBased) {}

    static constexpr FilePosition fromOffset(std::int64_t zeroBased) {
        return FilePosition(zeroBased + 1);
    }

    [[nodiscard]] constexpr std::int64_t value() const { return m_value; }
    [[nodiscard]] constexpr std::int64_t offset() const { return m_value - 1; }

    [[nodiscard]] constexpr FilePosition operator+(std::int64_t distance) const {
        return FilePosition(m_value + distance);
    }

    constexpr bool operator==(const FilePosition&) const = default;

private:
    std::int64_t m_value;
};

// A byte run and the position its first byte goes to.
struct PlacedRun {
    FilePosition position;
    ByteRun bytes;
};

} // namespace vorbel
