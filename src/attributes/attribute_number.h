// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"

#include <QStringView>

#include <optional>

namespace vorbel {

// The largest value a Modify command stores; the smallest is 0.
inline constexpr Byte HighestModifiedAttribute = 10;

// The value an answer of a Modify command gives, or nothing when the answer is not a number.
// A number is blanks, an optional sign, decimal digits with an optional fraction after a full
// stop (either side of the point may be empty, but not both: ".5" and "7." are numbers), and
// blanks. It is rounded to the nearest whole number, an exact half to the even one,
// then kept from 0 to 10: more becomes 10, less becomes 0.
[[nodiscard]] std::optional<Byte> attributeFromAnswer(QStringView answer);

} // namespace vorbel
