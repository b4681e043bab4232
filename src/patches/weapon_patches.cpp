// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_patches.h"

#include "core/messages.h"
#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

// The last row of a weapon image holds the key byte its ammunition image writes.
constexpr auto TurboPlasmaRifle = recordImage({
    0x00000001, // 0
    0x000015C9, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000018, // 36
    0xA0000008, // 40
    0x00000000, // 44
    0x000000E9, // 48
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
    0x00000005, // 92
    0x00000027, // 96
});

// Up to the key byte: the four bytes 255 after it stay as the file holds them.
constexpr auto TurboPlasmaRifleAmmo = recordImage({
    0x00000019, // 0
    0x00000218, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x000001A9, // 20
    0x00000104, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000004, // 36
    0x00000008, // 40
    0x00000000, // 44
    0x00000027, // 48
});

// The 25 rows of four bytes cover offsets 0 to 99. The last one, 0x26 (38), must equal the value
// at offset 48 of AlienBlasterAmmo: change both together, or the weapon names a key its ammunition
// image does not write.
constexpr auto AlienBlaster = recordImage({
    0x00000001, // 0
    0x000001B3, // 4
    0x00000000, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000000, // 20
    0x00000000, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000022, // 36
    0xA0000008, // 40
    0x00000000, // 44
    0x00000078, // 48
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
    0x0000001E, // 92
    0x00000026, // 96
});

// Unlike TurboPlasmaRifleAmmo, which ends with the key at offset 48 and so covers 52 bytes, this
// image runs on to offset 92 and covers 96, including the 0xFFFFFFFF row right after the key.
constexpr auto AlienBlasterAmmo = recordImage({
    0x00000019, // 0
    0x0000046C, // 4
    0xFFFFFFFF, // 8
    0x00000000, // 12
    0x00000000, // 16
    0x00000159, // 20
    0x00000110, // 24
    0x00000000, // 28
    0x00000000, // 32
    0x00000004, // 36
    0x40000008, // 40
    0x00000000, // 44
    0x00000026, // 48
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
    0x00000028, // 92
});

// Gives the second search its own text, "Unable to find apropriate data for ammo", so that a
// missing ammunition record can be told from a missing weapon.
const QString& ammoNotFound() {
    static const QString text = messages::UnableToFind + QStringLiteral(" for ammo");
    return text;
}

// The ammunition is looked for in the file as the weapon's image leaves it; when it is missing,
// the weapon is changed alone.
PatchCommand weaponPatch(Byte weaponKey, ByteRun weapon, Byte ammoKey, ByteRun ammo,
                         const char* successMessage) {
    // The weapon step has to stay first: with the two swapped, the ammunition search would no
    // longer see the bytes the weapon image writes.
    return {{{searchKey(weaponKey), weapon, messages::UnableToFind},
             {searchKey(ammoKey), ammo, ammoNotFound()}},
            QString::fromLatin1(successMessage)};
}

} // namespace

// Searches with key 8 for the weapon and 29 for the ammunition; the two images then share the new
// key 0x27 (39), at offset 96 of the first and offset 48 of the second.
const PatchCommand& pistolToTurboPlasmaRifle() {
    static const PatchCommand command =
        weaponPatch(8, TurboPlasmaRifle, 29, TurboPlasmaRifleAmmo,
                    "Pistol successfully changed to Turbo Plasma Rifle");
    return command;
}

// Searches with keys 18 and 31; the key the two images share is 0x26 (38).
const PatchCommand& desertEagleToAlienBlaster() {
    static const PatchCommand command = weaponPatch(
        18, AlienBlaster, 31, AlienBlasterAmmo, ".44 Magnum successfully changed to Alien Blaster");
    return command;
}

} // namespace vorbel::patches
