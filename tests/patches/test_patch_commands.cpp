// SPDX-License-Identifier: GPL-3.0-or-later
// The patch commands on saves made in the test: the record each rewrites, the bytes it writes
// there, and the boxes it shows.
#include "core/loaded_save.h"
#include "core/patch_command.h"
#include "patches/item_swaps.h"
#include "patches/stack_exchanges.h"
#include "patches/weapon_patches.h"

#include "core/reference_search.h"
#include "patch_runs.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

namespace vorbel {
namespace {

using testing::Box;
using testing::Busy;
using testing::Fill;
using testing::NotFound;
using testing::okBox;
using testing::SaveBytes;
using testing::TempSave;

// Shown when the weapon was found and replaced but its ammunition was not; a missing weapon gives
// NotFound instead.
const QString AmmoNotFound = QStringLiteral("Unable to find apropriate data for ammo");

// These three texts are shared by the table of single-record commands and by the exchange cycle,
// so both expect the same wording.
const QString StimPaksToRadAways = QStringLiteral("StimPaks successfully changed to 100 RadAways");
const QString RadAwaysToRadX = QStringLiteral("RadAways successfully changed to 100 Rad-X");
const QString RadXToStimPaks = QStringLiteral("Rad-X successfully changed to 1000 StimPaks");

// Must differ from the key of every command tested with it, or the records meant as bystanders
// would be matched themselves.
constexpr std::uint8_t OtherItem = 0x63;

QByteArray imageOf(const PatchTarget& target) {
    return QByteArray(reinterpret_cast<const char*>(target.image.data()),
                      static_cast<qsizetype>(target.image.size()));
}

// `file` with `image` written from the record position of the key byte at `keyPosition`.
QByteArray patched(QByteArray file, const QByteArray& image, std::int64_t keyPosition) {
    // Positions count from 1 and the key byte is the 52nd byte of its record, so a key at 300 puts
    // the image at offset 248, and a key at 52 puts it at offset 0. Callers must pass 52 or more,
    // as a smaller position gives a negative offset.
    const auto at = static_cast<qsizetype>(keyPosition - 52);
    // The image may reach past the end. As the key lies inside the file, the image begins there
    // too, so it covers each byte that resize adds and none is left undefined.
    if (file.size() < at + image.size())
        file.resize(at + image.size());
    file.replace(at, image.size(), image);
    return file;
}

std::vector<Box> run(const PatchCommand& command, const TempSave& file) {
    return testing::run(command, file.path());
}

struct SingleRecordRow {
    const char* what;
    // A pointer to the function that returns the command, not the command itself, so building the
    // table runs none of them; the call is made when a test asks for its target.
    const PatchCommand& (*patch)();
    QString success;
};

const SingleRecordRow SingleRecordCommands[] = {
    {"Knife", &patches::knifeToSuperSledge,
     QStringLiteral("Knife successfully changed to Super Sledge")},
    {"FirstAidKit", &patches::firstAidKitToStealthBoy,
     QStringLiteral("First Aid Kit successfully changed to Stealth Boy")},
    {"Lockpick", &patches::lockpickToElectronicLockpick,
     QStringLiteral("Lockpick successfully changed to Electronic Lockpick")},
    {"StimPak", &patches::stimPakToRadAway, StimPaksToRadAways},
    {"RadAway", &patches::radAwayToRadX, RadAwaysToRadX},
    {"RadX", &patches::radXToStimPak, RadXToStimPaks},
};

class SingleRecordCommand : public ::testing::TestWithParam<SingleRecordRow> {
protected:
    // The tests take key and image from the command under test, so they check where and how an
    // image is written, not whether its bytes are the right ones.
    const PatchTarget& target() const { return GetParam().patch().targets.at(0); }
    std::uint8_t key() const { return static_cast<std::uint8_t>(target().searchKey.front()); }
};

// Records of other items before, among and after the item's two records: only the first of the
// item's records changes, over exactly the length of the image.
TEST_P(SingleRecordCommand, RewritesExactlyTheFirstRecordOfItsItem) {
    // The helpers look at the first target only; a command with a second one would write more than
    // these tests expect.
    ASSERT_EQ(GetParam().patch().targets.size(), 1u);
    const SaveBytes before = SaveBytes(700, Fill)
                                 .record(OtherItem, 100)
                                 .record(key(), 300)
                                 .record(OtherItem, 420)
                                 .record(key(), 560)
                                 .record(OtherItem, 650);
    const TempSave file(before);
    // The busy box comes first in each run, whatever the outcome, and the second box tells the
    // result.
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(GetParam().success)}));
    // Comparing the whole file covers the later record at 560 and the other items as well. Hex
    // text keeps a failure readable.
    EXPECT_EQ(file.contents().toHex(' '), patched(before, imageOf(target()), 300).toHex(' '));
}

// 52 is the lowest key position that leaves room for the 51 bytes before the key, so the image
// starts at the very first byte of the file.
TEST_P(SingleRecordCommand, WritesFromPositionOneForAKeyAtPosition52) {
    const SaveBytes before = SaveBytes(200, Fill).record(key(), 52);
    const TempSave file(before);
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(GetParam().success)}));
    EXPECT_EQ(file.contents(), patched(before, imageOf(target()), 52));
}

TEST_P(SingleRecordCommand, GrowsTheFileToHoldAnImageReachingPastTheEnd) {
    // With the key at 300 the image starts at offset 248, and 56 bytes remain in a file of 304.
    // The rest of the image has to lengthen the file.
    const SaveBytes before = SaveBytes(304, Fill).record(key(), 300);
    const TempSave file(before);
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(GetParam().success)}));
    EXPECT_EQ(file.contents(), patched(before, imageOf(target()), 300));
}

TEST_P(SingleRecordCommand, WritesNothingWhenTheFirstRecordIsTooEarlyOrMissing) {
    // In the first file the record at 51 is one position too early, and the good one at 300 is not
    // tried in its place: the search stops at the first match. The other two files hold no
    // matching record, the last one no bytes at all. All three end in the same message.
    for (const auto& before : {SaveBytes(400, Fill).record(key(), 51).record(key(), 300),
                               SaveBytes(400, Fill).record(OtherItem, 300), SaveBytes(0)}) {
        const TempSave file(before);
        EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(NotFound)}));
        EXPECT_EQ(file.contents(), before.data());
    }
}

// The row's `what` becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, SingleRecordCommand, ::testing::ValuesIn(SingleRecordCommands),
                         [](const auto& row) { return std::string(row.param.what); });

struct WeaponRow {
    const char* what;
    const PatchCommand& (*patch)();
    QString success;
};

class WeaponCommand : public ::testing::TestWithParam<WeaponRow> {
protected:
    // The order of the targets matters: the weapon is the first and its ammunition the second, the
    // order in which they are searched for and written.
    const PatchTarget& weapon() const { return GetParam().patch().targets.at(0); }
    const PatchTarget& ammo() const { return GetParam().patch().targets.at(1); }
    static std::uint8_t keyOf(const PatchTarget& target) {
        return static_cast<std::uint8_t>(target.searchKey.front());
    }
};

// The ammunition lies before the weapon: the second search starts again from position 1.
TEST_P(WeaponCommand, ReplacesTheWeaponThenItsAmmunition) {
    // A second search going on from the weapon at 400 would take the ammunition at 600. The
    // expected file has the record at 200 rewritten and the one at 600 untouched.
    const SaveBytes before = SaveBytes(700, Fill)
                                 .record(OtherItem, 100)
                                 .record(keyOf(ammo()), 200)
                                 .record(keyOf(weapon()), 400)
                                 .record(keyOf(ammo()), 600);
    const TempSave file(before);
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(GetParam().success)}));
    // The inner call is the weapon's step and the outer one the ammunition's, so where the images
    // overlap the ammunition's bytes win.
    const auto expected = patched(patched(before, imageOf(weapon()), 400), imageOf(ammo()), 200);
    EXPECT_EQ(file.contents().toHex(' '), expected.toHex(' '));

    // Both records now carry new key bytes, so a second run finds no weapon and writes nothing.
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(NotFound)}));
    EXPECT_EQ(file.contents(), expected);
}

// The weapon's step is not undone when the second search fails: the file keeps the weapon image
// although the command reports a failure.
TEST_P(WeaponCommand, KeepsTheNewWeaponWhenNoAmmunitionIsFound) {
    const SaveBytes before = SaveBytes(700, Fill).record(keyOf(weapon()), 400);
    const TempSave file(before);
    EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(AmmoNotFound)}));
    EXPECT_EQ(file.contents(), patched(before, imageOf(weapon()), 400));
}

// Layouts where the weapon's image changes what the ammunition search finds, or where the two
// records lie close together, overlap or lie far apart. Whatever the layout, the command leaves
// the file as the two steps would one after the other: the weapon image at the first weapon
// record, then the ammunition image at the first ammunition record of the file as that leaves it.
TEST_P(WeaponCommand, LeavesTheFileAsItsTwoStepsInTurnWould) {
    const auto weaponKey = keyOf(weapon());
    const auto ammoKey = keyOf(ammo());
    // The weapon image starts at position 349, 51 before its key. An ammunition key at 430 is
    // therefore overwritten, and the next one, if there is one, must be found. One at 470
    // survives, but its record starts at 419, inside the weapon image, so the two writes overlap.
    // In the last layout the ammunition image starts 62 bytes before the end of the file.
    const struct {
        const char* what;
        SaveBytes before;
    } layouts[] = {
        {"a pattern inside the old weapon record, which its image overwrites, and one after it",
         SaveBytes(700, Fill).record(weaponKey, 400).record(ammoKey, 430).record(ammoKey, 600)},
        {"the only pattern inside the old weapon record",
         SaveBytes(700, Fill).record(weaponKey, 400).record(ammoKey, 430)},
        {"a pattern whose zeros the last bytes of the weapon image overwrite",
         SaveBytes(700, Fill).record(weaponKey, 400).record(ammoKey, 449)},
        {"the ammunition record beginning inside the weapon image",
         SaveBytes(700, Fill).record(weaponKey, 400).record(ammoKey, 470)},
        {"the two records 3 MiB apart", SaveBytes(std::int64_t{3} << 20, Fill)
                                            .record(weaponKey, 400)
                                            .record(ammoKey, (3 << 20) - 10)},
    };
    for (const auto& layout : layouts) {
        const QByteArray& before = layout.before;
        // The expected result is worked out with the plain reference search, independent of the
        // search the command uses.
        const auto afterWeapon =
            patched(before, imageOf(weapon()), testing::referenceSearch(before, weaponKey, 1));
        // Searched in the bytes as the weapon's step leaves them. Searching `before` would find
        // the key at 430 that no longer exists by then.
        const auto ammoAt = testing::referenceSearch(afterWeapon, ammoKey, 1);
        const TempSave file(before);

        const auto boxes = run(GetParam().patch(), file);

        EXPECT_EQ(boxes, std::vector(
                             {okBox(Busy), okBox(ammoAt > 51 ? GetParam().success : AmmoNotFound)}))
            << layout.what;
        // A position of 51 or less leaves no room for the record's start and counts as not found;
        // the file then ends as the weapon's step left it.
        const auto expected =
            ammoAt > 51 ? patched(afterWeapon, imageOf(ammo()), ammoAt) : afterWeapon;
        // Compared inside EXPECT_TRUE so that a failure prints the layout's name and not two files
        // of up to 3 MiB.
        EXPECT_TRUE(file.contents() == expected) << layout.what;
    }
}

TEST_P(WeaponCommand, WritesNothingWithoutAWeapon) {
    // Ammunition alone is left as it is, because its step follows only after a weapon was
    // replaced. In the second file the first weapon key, at 40, is too early, and the one at 400
    // is not taken instead.
    for (const auto& before :
         {SaveBytes(700, Fill).record(keyOf(ammo()), 300),
          SaveBytes(700, Fill).record(keyOf(weapon()), 40).record(keyOf(weapon()), 400)}) {
        const TempSave file(before);
        EXPECT_EQ(run(GetParam().patch(), file), std::vector({okBox(Busy), okBox(NotFound)}));
        EXPECT_EQ(file.contents(), before.data());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WeaponCommand,
    ::testing::Values(
        WeaponRow{"Pistol", &patches::pistolToTurboPlasmaRifle,
                  QStringLiteral("Pistol successfully changed to Turbo Plasma Rifle")},
        WeaponRow{"DesertEagle", &patches::desertEagleToAlienBlaster,
                  QStringLiteral(".44 Magnum successfully changed to Alien Blaster")}),
    [](const auto& row) { return std::string(row.param.what); });

struct ExchangeStep {
    const PatchCommand& (*patch)();
    QString success;
};

// The order is part of the test: each step searches for the key that the image of the step before
// put in place, and the last one leads back to StimPaks.
const ExchangeStep ExchangeCycle[] = {{&patches::stimPakToRadAway, StimPaksToRadAways},
                                      {&patches::radAwayToRadX, RadAwaysToRadX},
                                      {&patches::radXToStimPak, RadXToStimPaks}};

// Each exchange rewrites the record the one before it wrote, so the three go round in a cycle.
TEST(StackExchanges, TheCycleOnOneRecordEndsWithAThousandStimPaks) {
    // The record starts with key 40, which the first exchange looks for.
    const SaveBytes before = SaveBytes(500, Fill).record(40, 300);
    const TempSave file(before);
    for (const auto& step : ExchangeCycle) {
        EXPECT_EQ(run(step.patch(), file), std::vector({okBox(Busy), okBox(step.success)}));
        // Each step is compared with its image laid over the original file, not over the previous
        // result. That holds only as long as an image covers all that the one before it wrote. The
        // assertion ends the test at the first mismatch, since later steps build on this one.
        ASSERT_EQ(file.contents(), patched(before, imageOf(step.patch().targets[0]), 300))
            << step.success.toStdString();
    }
}

// The first exchange turns the record at 300 into one with key 48, which the record at 100 already
// has. The second exchange then takes the one at 100, the first in the file, and leaves the
// freshly written one alone.
TEST(StackExchanges, AnEarlierRecordWithTheNextKeyIsTheOneRewritten) {
    const SaveBytes before = SaveBytes(500, Fill).record(48, 100).record(40, 300);
    const TempSave file(before);
    EXPECT_EQ(run(patches::stimPakToRadAway(), file),
              std::vector({okBox(Busy), okBox(StimPaksToRadAways)}));
    const auto first = patched(before, imageOf(patches::stimPakToRadAway().targets[0]), 300);
    EXPECT_EQ(file.contents(), first);
    EXPECT_EQ(run(patches::radAwayToRadX(), file),
              std::vector({okBox(Busy), okBox(RadAwaysToRadX)}));
    EXPECT_EQ(file.contents(), patched(first, imageOf(patches::radAwayToRadX().targets[0]), 100));
}

} // namespace
} // namespace vorbel
