// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attributes/attribute_block.h"

#include <QByteArray>

#include <optional>

namespace vorbel::testing {

// The rule exactly as it reads, one position after the other from position 1, each byte looked
// up on its own; a position past the end holds no byte and matches nothing.
inline std::optional<AttributeBlock> referenceAttributeScan(const QByteArray& file) {
    const auto length = static_cast<std::int64_t>(file.size());
    const auto byteAt = [&](std::int64_t p) -> std::optional<Byte> {
        if (p < 1 || p > length)
            return std::nullopt;
        return static_cast<Byte>(file[static_cast<qsizetype>(p - 1)]);
    };
    bool blockSearch = false;
    for (std::int64_t p = 1; p <= length; ++p) {
        if (!blockSearch && byteAt(p) == Byte{70} && byteAt(p + 1) == Byte{80})
            blockSearch = true;
        if (!blockSearch)
            continue;
        AttributeBlock block{{}, FilePosition(p)};
        bool accepted = true;
        for (std::size_t k = 0; k < 7; ++k) {
            const auto value = byteAt(p + 4 * static_cast<std::int64_t>(k));
            accepted = accepted && value && *value >= 1 && *value <= 10;
            block.values[k] = value.value_or(0);
        }
        if (accepted)
            return block;
    }
    return std::nullopt;
}

} // namespace vorbel::testing
