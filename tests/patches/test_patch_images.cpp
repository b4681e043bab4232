// SPDX-License-Identifier: GPL-3.0-or-later
#include "patches/count_patches.h"
#include "patches/item_swaps.h"
#include "patches/stack_exchanges.h"
#include "patches/weapon_patches.h"

#include "image_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace vorbel {
namespace {

namespace t = testing::tables;

// Holds the images and search keys of the patch commands against the expected item tables, then
// checks how bytes within and between the images relate. The rows of one table drive the first two
// tests through a shared lookup, while the later tests fetch their commands directly. Images are
// copied into byte arrays first, so they can be compared, sliced and shown as hex. Offsets count
// from 0 at the image's first byte, and in images of 52 bytes or more offset 51 holds the new key
// byte.
QByteArray bytesOf(ByteRun image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

// `target` indexes the command's targets: 0 for the weapon or a sole target, 1 for the ammunition.
// `length` counts the bytes of the whole image.
struct TargetRow {
    const char* command;
    const PatchCommand& (*patch)();
    std::size_t target;
    char searchedKey;
    const char* table;
    qsizetype length;
};

const TargetRow Targets[] = {
    {"Bottle Cap Mod", &patches::bottleCapMod, 0, 41, t::FiftyThousandCaps, 4},
    {"StimPak Mod", &patches::stimPakMod, 0, 40, t::ThousandStimPakCount, 4},
    {"Knife to SuperSledge", &patches::knifeToSuperSledge, 0, 4, t::SuperSledge, 52},
    {"First Aid Kit to StealthBoy", &patches::firstAidKitToStealthBoy, 0, 47, t::StealthBoy, 96},
    {"Lockpick to Electronic Lockpick", &patches::lockpickToElectronicLockpick, 0, 84,
     t::ElectronicLockpick, 96},
    {"Pistol, weapon", &patches::pistolToTurboPlasmaRifle, 0, 8, t::TurboPlasmaRifle, 100},
    {"Pistol, ammunition", &patches::pistolToTurboPlasmaRifle, 1, 29, t::TurboPlasmaRifleAmmo, 52},
    {"Desert Eagle, weapon", &patches::desertEagleToAlienBlaster, 0, 18, t::AlienBlaster, 100},
    {"Desert Eagle, ammunition", &patches::desertEagleToAlienBlaster, 1, 31, t::AlienBlasterAmmo,
     96},
    {"StimPak to RadAway", &patches::stimPakToRadAway, 0, 40, t::HundredRadAways, 92},
    {"RadAway to Rad-X", &patches::radAwayToRadX, 0, 48, t::HundredRadX, 92},
    {"Rad-X to StimPak", &patches::radXToStimPak, 0, 109, t::ThousandStimPaks, 92},
};

const PatchTarget& targetOf(const TargetRow& row) {
    return row.patch().targets.at(row.target);
}

TEST(PatchImages, MatchTheItemTablesByteForByte) {
    for (const auto& row : Targets) {
        SCOPED_TRACE(row.command);
        const auto& target = targetOf(row);
        const auto expected = t::bytesOf(row.table);
        // An image and a table cut short alike would still compare equal, so the length is pinned
        // separately.
        EXPECT_EQ(expected.size(), row.length) << "the table itself";
        EXPECT_EQ(bytesOf(target.image).toHex(' '), expected.toHex(' '));
        EXPECT_EQ(target.searchKey.front(), row.searchedKey);
    }
}

// The rewritten record still shows the pattern of a matched record, with the new key byte.
TEST(PatchImages, KeepTheRecordPatternAroundTheNewKeyByte) {
    for (const auto& row : Targets) {
        // The two 4-byte count images have no byte at offset 51 to check.
        if (row.length < 52)
            continue;
        SCOPED_TRACE(row.command);
        const auto image = bytesOf(targetOf(row).image);
        // For a key byte at position 300 the image is laid from index 248, so offsets 48 to 50
        // fall on the three bytes before the key.
        EXPECT_EQ(image.mid(48, 3), QByteArray(3, '\0'));
        EXPECT_NE(image[51], row.searchedKey) << "the item should change";
        // A 52-byte image ends with its key byte, so nothing follows it to compare.
        if (row.length > 52) {
            EXPECT_EQ(image.mid(52, 4), QByteArray(4, '\xFF'));
        }
    }
}

TEST(PatchImages, WeaponImagesEndWithTheirAmmunitionsKeyByte) {
    for (const auto& patch :
         {patches::pistolToTurboPlasmaRifle, patches::desertEagleToAlienBlaster}) {
        const auto& targets = patch().targets;
        ASSERT_EQ(targets.size(), 2u);
        const auto weapon = bytesOf(targets[0].image);
        const auto ammo = bytesOf(targets[1].image);
        // The weapon's last four bytes are three zeros and the key byte that the second target
        // writes, so the new weapon and its new ammunition must change together.
        EXPECT_EQ(weapon.right(4), QByteArray(3, '\0') + ammo[51]);
    }
}

// The offsets at which two images differ, over the bytes both cover.
std::set<int> differingOffsets(const QByteArray& a, const QByteArray& b, int from, int to) {
    std::set<int> offsets;
    for (int i = from; i < to; ++i)
        if (a[i] != b[i])
            offsets.insert(i);
    return offsets;
}

TEST(PatchImages, ItemSwapsDifferOnlyWhereTheirItemsDo) {
    const auto sledge = bytesOf(patches::knifeToSuperSledge().targets[0].image);
    const auto stealth = bytesOf(patches::firstAidKitToStealthBoy().targets[0].image);
    const auto lockpick = bytesOf(patches::lockpickToElectronicLockpick().targets[0].image);
    std::set<int> all;
    for (const auto& [a, b] :
         {std::pair(sledge, stealth), std::pair(sledge, lockpick), std::pair(stealth, lockpick)})
        for (const int offset : differingOffsets(a, b, 0, 52))
            all.insert(offset);
    // These are the offsets that may differ, not ones that must. Both sets are sorted, as
    // std::includes requires.
    const std::set<int> allowed{4,  5,  6,  7,  20, 21, 22, 23, 24, 25,
                                26, 27, 36, 37, 38, 39, 42, 47, 51};
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), all.begin(), all.end()));
    // The sledge image stops at 52 bytes, so only the two 96-byte images are compared beyond it,
    // and they must differ in exactly their last byte.
    EXPECT_EQ(differingOffsets(stealth, lockpick, 52, 96), std::set<int>{95});
}

TEST(PatchImages, StackExchangesDifferOnlyInCountDescriptionAndKey) {
    const auto radAways = bytesOf(patches::stimPakToRadAway().targets[0].image);
    const auto radX = bytesOf(patches::radAwayToRadX().targets[0].image);
    const auto stimPaks = bytesOf(patches::radXToStimPak().targets[0].image);
    const std::set<int> allowed{0, 1, 2, 3, 4, 5, 6, 7, 40, 51};
    for (const auto& [a, b] :
         {std::pair(radAways, radX), std::pair(radAways, stimPaks), std::pair(radX, stimPaks)}) {
        const auto differing = differingOffsets(a, b, 0, 92);
        EXPECT_TRUE(
            std::includes(allowed.begin(), allowed.end(), differing.begin(), differing.end()));
    }
    // Each writes the key byte the next one searches for.
    EXPECT_EQ(radAways[51], patches::radAwayToRadX().targets[0].searchKey.front());
    EXPECT_EQ(radX[51], patches::radXToStimPak().targets[0].searchKey.front());
    // This closes the cycle of key bytes: 40 becomes 48, then 109, then 40 again.
    EXPECT_EQ(stimPaks[51], patches::stimPakToRadAway().targets[0].searchKey.front());
}

} // namespace
} // namespace vorbel
