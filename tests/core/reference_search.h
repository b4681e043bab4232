// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>

namespace vorbel::testing {

// The record search told position by position, as plainly as it can be said: the fast scan must
// always agree with it.
inline std::int64_t referenceSearch(const QByteArray& file, char key, std::int64_t startOffset) {
    const auto length = static_cast<std::int64_t>(file.size());
    const auto byteAt = [&](std::int64_t position) -> int {
        return position >= 1 && position <= length
                   ? static_cast<unsigned char>(file[static_cast<qsizetype>(position - 1)])
                   : -1;
    };
    for (std::int64_t p = startOffset < 1 ? 1 : startOffset; p <= length; ++p) {
        if (byteAt(p) != static_cast<unsigned char>(key))
            continue;
        if (byteAt(p - 1) == 0 && byteAt(p - 2) == 0 && byteAt(p - 3) == 0 &&
            byteAt(p + 1) == 255 && byteAt(p + 2) == 255 && byteAt(p + 3) == 255 &&
            byteAt(p + 4) == 255)
            return p;
    }
    return 0;
}

} // namespace vorbel::testing
