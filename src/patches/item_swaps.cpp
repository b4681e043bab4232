#include "item_swaps.h"

#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

// Up to the key byte: the four bytes 255 after it stay as the file holds them.
constexpr auto SuperSledge = recordImage({
    0x00000001,
    0x00000163,
    0xFFFFFFFF,
    0x00000000,
    0x00000000,
    0x00000102,
    0x000000FE,
    0x00000000,
    0x00000000,
    0x00000028,
    0xA0000008,
    0x00000000,
    0x00000073,
});

constexpr auto StealthBoy = recordImage({
    0x00000001, 0x0000001C, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x0000000E, 0xA0002008, 0x00000000, 0x00000036, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000052,
});

constexpr auto ElectronicLockpick = recordImage({
    0x00000001, 0x00001189, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x00000076, 0xA0000008, 0x00000001, 0x0000004D, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
});

} // namespace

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

const PatchCommand& lockpickToElectronicLockpick() {
    static const PatchCommand command = singleRecordPatch(
        84, ElectronicLockpick, "Lockpick successfully changed to Electronic Lockpick");
    return command;
}

} // namespace vorbel::patches
