// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_search.h"

namespace vorbel {

namespace {

// Zero exactly where the key byte stands inside its pattern.
struct RecordMiss {
    Byte key;
    VORBEL_SCAN_INLINE Byte operator()(const Byte* at) const {
        return static_cast<Byte>(at[-3] | at[-2] | at[-1] | (at[0] ^ key) |
                                 static_cast<Byte>(~(at[1] & at[2] & at[3] & at[4])));
    }
};

// Zero where the key byte has a byte 255 four places after it, as every match has: two bytes to
// look at instead of eight, which passes over most blocks of a file.
struct CandidateMiss {
    Byte key;
    VORBEL_SCAN_INLINE Byte operator()(const Byte* at) const {
        return static_cast<Byte>((at[0] ^ key) | static_cast<Byte>(~at[4]));
    }
};

} // namespace

VORBEL_SCAN_CLONES std::optional<std::size_t> findRecordKey(ByteRun bytes, std::size_t first,
                                                            std::size_t last, Byte key) {
    return firstZero(bytes.data(), first, last, CandidateMiss{key}, RecordMiss{key});
}

} // namespace vorbel
