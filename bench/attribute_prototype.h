// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"

#include <cstdint>
#include <span>

namespace vorbel::bench {

// A second attribute scan, written for the benchmark from the rule alone and sharing no code with
// the program's: the first "FP", then the first offset at or after it whose bytes 0, 4, ... 24 on
// all lie from 1 to 10, by doubling (the range tested once a byte, then OR'd with itself 4, 8 and
// 12 bytes on), one test for four vectors, in AVX-512's registers. It reads the file with the
// system's own calls into `buffer`, which must start on a cache line and hold PrototypeBuffer
// bytes. What the program's scan costs over it is what the program's way of scanning costs.
inline constexpr std::size_t PrototypeChunk = std::size_t{256} * 1024;
inline constexpr std::size_t PrototypeBuffer = PrototypeChunk + 1024;

// Whether the processor runs the prototype.
[[nodiscard]] bool prototypeRuns();

// The 0-based offset of the block in the file named `path` (in the system's encoding), -1 where
// there is none, -2 where a call failed.
[[nodiscard]] std::int64_t prototypeAttributeScan(const char* path, std::span<Byte> buffer);

} // namespace vorbel::bench
