// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_swaps.h"

#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

// Up to the key byte: the four bytes 255 after it stay as the file holds them.
constexpr auto SuperSledge = recordImage({
    0x00000001, // 0
    0x00000163, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000102, // 20
    0x000000FE, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000028, // 36
    0xA0000008, // 40
    0x00000000, // 44
    0x00000073, // 48
});

// Unlike SuperSledge, these 24 rows (96 bytes) run past the key byte, so the image must carry the
// four bytes 255 itself, in row 52. Row 48 is written as 00 00 00 36, which puts the key at byte
// 51; without row 52 right behind it, findRecordKey would no longer match the record.
constexpr auto StealthBoy = recordImage({
    0x00000001, // 0
    0x0000001C, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x0000000E, // 36
    0xA0002008, // 40
    0x00000000, // 44
    0x00000036, // 48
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
    0x00000052, // 92
});

// The same 96-byte layout, with key byte 0x4D at byte 51. Row 4 comes out as the bytes 00 00 11
// 89, high byte first.
constexpr auto ElectronicLockpick = recordImage({
    0x00000001, // 0
    0x00001189, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000076, // 36
    0xA0000008, // 40
    0x00000001, // 44
    0x0000004D, // 48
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
    0x00000000, // 92
});

} // namespace

// The command is built on the first call and kept until the program ends, so callers may hold the
// reference. The 52-byte image stops at its key byte, 0x73.
const PatchCommand& knifeToSuperSledge() {
    static const PatchCommand command =
        singleRecordPatch(4, SuperSledge, "Knife successfully changed to Super Sledge");
    return command;
}

const PatchCommand& firstAidKitToStealthBoy() {
    static const PatchCommand command =
        singleRecordPatch(47, StealthBoy, "First Aid Kit successfully changed to Stealth Boy");
    return command;
}

// As with the other swaps, the image is a constant at namespace scope, so it lives as long as the
// command built from it.
const PatchCommand& lockpickToElectronicLockpick() {
    static const PatchCommand command = singleRecordPatch(
        84, ElectronicLockpick, "Lockpick successfully changed to Electronic Lockpick");
    return command;
}

} // namespace vorbel::patches
