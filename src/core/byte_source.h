// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"
#include "result.h"

#include <concepts>
#include <cstdint>
#include <span>

namespace vorbel {

// What the reads and scans need of a file's bytes, whether a save file, the bytes a command's
// runs leave in it, or bytes in memory: the length, and the bytes from a 1-based position on into
// a buffer, as many as the file holds there, with how many came (none past the end). A read
// leaves nothing behind that a later read depends on: any read may come in any order.
template <class Source>
concept ByteSource = requires(const Source& source, FilePosition position, std::span<Byte> buffer) {
    { source.length() } -> std::convertible_to<std::int64_t>;
    { source.readInto(position, buffer) } -> std::same_as<Result<std::int64_t>>;
};

} // namespace vorbel
