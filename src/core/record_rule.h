// SPDX-License-Identifier: GPL-3.0-or-later
// The item record's pattern as a rule for firstMatch: three zero bytes, the key byte, four
// bytes 255, tested at the key byte.
#pragma once

#include "byte_types.h"
#include "group_scan.h"

#include <cstdint>

namespace vorbel {

template <class Lanes> struct RecordRule {
    Byte key;

    // Two bytes of every match: the key byte, and a byte 255 four places after it. Few groups of
    // a file hold both, even where the key byte, zeros and bytes 255 are everywhere.
    VORBEL_SCAN_INLINE bool mayMatch(const Byte* at) const {
        return !Lanes::noneInBoth(Lanes::equal(Lanes::load(at), key),
                                  Lanes::equal(Lanes::load(at + 4), 0xFF));
    }

    VORBEL_SCAN_INLINE std::uint32_t matches(const Byte* at) const {
        const auto zeros = Lanes::either(Lanes::either(Lanes::load(at - 3), Lanes::load(at - 2)),
                                         Lanes::load(at - 1));
        const auto fill = Lanes::both(Lanes::both(Lanes::load(at + 1), Lanes::load(at + 2)),
                                      Lanes::both(Lanes::load(at + 3), Lanes::load(at + 4)));
        return Lanes::bits(
            Lanes::both(Lanes::both(Lanes::equal(zeros, 0), Lanes::equal(Lanes::load(at), key)),
                        Lanes::equal(fill, 0xFF)));
    }
};

} // namespace vorbel
