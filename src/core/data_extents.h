// SPDX-License-Identifier: GPL-3.0-or-later
// Where an open file keeps its bytes on the disk, so that a scan reads no hole: each system's
// calls are in a file of their own.
#pragma once

#include "byte_source.h"
#include "native_file.h"

#include <cstdint>

namespace vorbel::native {

// The first stretch of the open file's data that ends after the 0-based `offset`, among its first
// `length` bytes; it begins at `offset` where that is data, and is {length, length} where only a
// hole follows. Where the system does not tell where the holes are, the rest of the file is data.
[[nodiscard]] DataExtent dataFrom(const OpenFile& file, std::int64_t offset, std::int64_t length);

} // namespace vorbel::native
