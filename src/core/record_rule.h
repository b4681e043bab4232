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
    // a file hold both, even where the key byte, zeros and bytes 255 are everywhere. Lane n is
    // zero where the candidate at + n has both.
    VORBEL_SCAN_INLINE auto mayMatch(const Byte* at) const {
        return Lanes::either(Lanes::differ(Lanes::load(at, Offset<0>{}), key),
                             Lanes::differ(Lanes::load(at, Offset<4>{}), 0xFF));
    }

    // The other six bytes: zeros OR'd, bytes 255 AND'ed.
    VORBEL_SCAN_INLINE std::uint64_t matches(const Byte* at) const {
        const auto zeros = Lanes::either(
            Lanes::either(Lanes::load(at, Offset<-3>{}), Lanes::load(at, Offset<-2>{})),
            Lanes::load(at, Offset<-1>{}));
        const auto fill =
            Lanes::both(Lanes::both(Lanes::load(at, Offset<1>{}), Lanes::load(at, Offset<2>{})),
                        Lanes::load(at, Offset<3>{}));
        return Lanes::zeroBits(
            Lanes::either(Lanes::either(mayMatch(at), zeros), Lanes::differ(fill, 0xFF)));
    }
};

} // namespace vorbel
