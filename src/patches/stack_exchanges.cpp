// SPDX-License-Identifier: GPL-3.0-or-later
#include "stack_exchanges.h"

#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

// Three record images, each paired with a one-byte search key, form a ring of patches. The value
// at offset 48 of each image is the key the next patch searches for: key 40 leads to an image
// holding 0x30 (48), key 48 to one holding 0x6D (109), and key 109 to one holding 0x28 (40) again.
// If one of these values changes, the key passed for the next patch must change with it.
constexpr auto HundredRadAways = recordImage({
    0x00000064, // 0
    0x00000014, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x0000000F, // 36
    0xA0000008, // 40
    0x00000000, // 44
    0x00000030, // 48
    0xFFFFFFFF, // 52
    0x00000000, // 56
    0x00000000, // 60
    0x00000000, // 64
    0xFFFFFFFF, // 68
    0xFFFFFFFF, // 72
    0x00000000, // 76
    0x00000000, // 80
    0x00000000, // 84
    0x00000000, // 88
});

// Differs from HundredRadAways only at offsets 4 and 48.
constexpr auto HundredRadX = recordImage({
    0x00000064, // 0
    0x00000016, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x0000000F, // 36
    0xA0000008, // 40
    0x00000000, // 44
    0x0000006D, // 48
    0xFFFFFFFF, // 52
    0x00000000, // 56
    0x00000000, // 60
    0x00000000, // 64
    0xFFFFFFFF, // 68
    0xFFFFFFFF, // 72
    0x00000000, // 76
    0x00000000, // 80
    0x00000000, // 84
    0x00000000, // 88
});

// The amount at offset 0 is 0x3E8 (1000) instead of 0x64 (100), and offset 40 lacks the high bits
// 0xA0000000 that the other two images set.
constexpr auto ThousandStimPaks = recordImage({
    0x000003E8, // 0
    0x000005F6, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x0000000F, // 36
    0x00000008, // 40
    0x00000000, // 44
    0x00000028, // 48
    0xFFFFFFFF, // 52
    0x00000000, // 56
    0x00000000, // 60
    0x00000000, // 64
    0xFFFFFFFF, // 68
    0xFFFFFFFF, // 72
    0x00000000, // 76
    0x00000000, // 80
    0x00000000, // 84
    0x00000000, // 88
});

} // namespace

const PatchCommand& stimPakToRadAway() {
    // Built on the first call and kept until the program exits, so callers may hold on to the
    // reference.
    static const PatchCommand command =
        singleRecordPatch(40, HundredRadAways, "StimPaks successfully changed to 100 RadAways");
    return command;
}

const PatchCommand& radAwayToRadX() {
    static const PatchCommand command =
        singleRecordPatch(48, HundredRadX, "RadAways successfully changed to 100 Rad-X");
    return command;
}

const PatchCommand& radXToStimPak() {
    static const PatchCommand command =
        singleRecordPatch(109, ThousandStimPaks, "Rad-X successfully changed to 1000 StimPaks");
    return command;
}

} // namespace vorbel::patches
