// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"

#include <QString>

#include <span>

namespace vorbel::bench {

// Whether the search finds nothing in the file at `path`, which holds `bytes`, nor in `bytes` in
// memory, and finds the pattern planted near the end of a copy written to `copyPath`, and in
// memory. `bytes` is restored before it returns; the copy is removed. Prints what went wrong.
[[nodiscard]] bool searchFindsOnlyPlanted(const QString& path, const QString& copyPath,
                                          std::span<Byte> bytes);

// The same for the attribute scan: nothing in the file, and an attribute block planted near the
// end of the copy, behind a marker of its own.
[[nodiscard]] bool attributeScanFindsOnlyPlanted(const QString& path, const QString& copyPath,
                                                 std::span<Byte> bytes);

} // namespace vorbel::bench
