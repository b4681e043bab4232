// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"

#include <QString>

namespace vorbel {

// A value as the window shows it: one blank, then the decimal digits.
[[nodiscard]] QString numberText(Byte value);

// An empty line, then one line per attribute (" ST = " and its number text), each line begun
// with a carriage return and a line feed; no line break after the last.
[[nodiscard]] QString attributeDisplayText(const Attributes& values);

} // namespace vorbel
