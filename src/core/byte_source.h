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

// A stretch of a source's data, from the 0-based offset `begin` to `end`, not included. What lies
// between two stretches is a hole: bytes never written, which read as zeros.
struct DataExtent {
    std::int64_t begin;
    std::int64_t end;
};

// A source that knows where its holes are: dataFrom(offset) is the first stretch of its data that
// ends after `offset`, beginning at `offset` where that is data, or {length, length} where only a
// hole follows. A stretch may hold zeros as well; a hole never holds anything else.
template <class Source>
concept KnowsHoles = ByteSource<Source> && requires(const Source& source, std::int64_t offset) {
    { source.dataFrom(offset) } -> std::same_as<DataExtent>;
};

} // namespace vorbel
