// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"
#include "result.h"
#include "save_file.h"

#include <QString>

namespace vorbel {

// The character's name: 23 bytes from position 30 on, one character per byte (Latin-1), with
// zero bytes behind a shorter name.
inline constexpr FilePosition NameFieldStart{30};
inline constexpr std::int64_t NameFieldLength = 23;

// Reads the whole field, zero bytes included; a file too short to hold it yields what it has.
[[nodiscard]] Result<QString> readNameField(const SaveFile& file);

} // namespace vorbel
