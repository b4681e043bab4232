#include "weapon_patches.h"

#include "core/messages.h"
#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

// The last row of a weapon image holds the key byte its ammunition image writes.
constexpr auto TurboPlasmaRifle = recordImage({
    0x00000001, 0x000015C9, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x00000000, 0x00000018, 0xA0000008, 0x00000000, 0x000000E9, 0xFFFFFFFF,
    0x00000000, 0x00000000, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0x00000000, 0x00000005, 0x00000027,
});

// Up to the key byte: the four bytes 255 after it stay as the file holds them.
constexpr auto TurboPlasmaRifleAmmo = recordImage({
    0x00000019,
    0x00000218,
    0xFFFFFFFF,
    0x00000000,
    0x00000000,
    0x000001A9,
    0x00000104,
    0x00000000,
    0x00000000,
    0x00000004,
    0x00000008,
    0x00000000,
    0x00000027,
});

constexpr auto AlienBlaster = recordImage({
    0x00000001, 0x000001B3, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x00000000, 0x00000022, 0xA0000008, 0x00000000, 0x00000078, 0xFFFFFFFF,
    0x00000000, 0x00000000, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0x00000000, 0x0000001E, 0x00000026,
});

constexpr auto AlienBlasterAmmo = recordImage({
    0x00000019, 0x0000046C, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000159, 0x00000110, 0x00000000,
    0x00000000, 0x00000004, 0x40000008, 0x00000000, 0x00000026, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000028,
});

const QString& ammoNotFound() {
    static const QString text = messages::UnableToFind + QStringLiteral(" for ammo");
    return text;
}

PatchCommand weaponPatch(Byte weaponKey, ByteRun weapon, Byte ammoKey, ByteRun ammo,
                         const char* successMessage) {
    return {{{searchKey(weaponKey), weapon, messages::UnableToFind},
             {searchKey(ammoKey), ammo, ammoNotFound()}},
            QString::fromLatin1(successMessage)};
}

} // namespace

const PatchCommand& pistolToTurboPlasmaRifle() {
    static const PatchCommand command =
        weaponPatch(8, TurboPlasmaRifle, 29, TurboPlasmaRifleAmmo,
                    "Pistol successfully changed to Turbo Plasma Rifle");
    return command;
}

const PatchCommand& desertEagleToAlienBlaster() {
    static const PatchCommand command = weaponPatch(
        18, AlienBlaster, 31, AlienBlasterAmmo, ".44 Magnum successfully changed to Alien Blaster");
    return command;
}

} // namespace vorbel::patches
