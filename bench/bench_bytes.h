// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"
#include "page_bytes.h"

#include <array>
#include <cstdint>
#include <span>

namespace vorbel::bench {

// The StimPak's key byte: the search the patch commands run most.
inline constexpr Byte SearchKey = 40;

// The item record pattern for `SearchKey`; the key byte is its fourth byte.
inline constexpr std::array<Byte, 8> RecordPattern{0, 0, 0, SearchKey, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::size_t KeyInPattern = 3;

// A byte value no generated file holds, so that memchr for it reads every byte.
inline constexpr Byte AbsentByte = 0xA5;

// A kind of file content: its name in the table, whether it is what saves and other files hold
// or bytes made to defeat a scan, and how its bytes are drawn.
struct ByteKind {
    const char* name;
    bool adversarial;
    void (*fill)(std::span<Byte> bytes, std::uint64_t seed);
};

[[nodiscard]] std::span<const ByteKind> byteKinds();

// `size` bytes of the kind that hold neither `AbsentByte`, nor the whole record pattern, nor an
// attribute block after their first marker.
[[nodiscard]] PageBytes makeBytes(const ByteKind& kind, std::size_t size, std::uint64_t seed);

} // namespace vorbel::bench
