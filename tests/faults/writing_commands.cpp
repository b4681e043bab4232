// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing_commands.h"

#include "attributes/attribute_sheet.h"
#include "core/patch_command.h"
#include "patches/count_patches.h"
#include "patches/item_swaps.h"
#include "patches/name_change.h"
#include "patches/stack_exchanges.h"
#include "patches/weapon_patches.h"

#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/loaded_fixture.h"

namespace vorbel::testing {

namespace {

QString lastBox(const ScriptedDialogs& dialogs) {
    return dialogs.boxes().empty() ? QString() : dialogs.boxes().back().text;
}

// The command is a template argument, not a parameter, so that each instantiation is a plain
// function that fits the pointer in WritingCommand::run.
template <const PatchCommand& (*command)()> QString patch(const QString& path) {
    ScriptedDialogs dialogs;
    runPatchCommand(command(), loadedAt(path), dialogs);
    return lastBox(dialogs);
}

QString nameChange(const QString& path) {
    RecordingView view;
    ScriptedDialogs dialogs;
    // Both replies are queued before changeName runs, since nothing can answer a box once it is
    // open.
    dialogs.answer(Dialogs::Answer::Yes).type(QStringLiteral("Renamed"));
    changeName(loadedAt(path), view, dialogs);
    return lastBox(dialogs);
}

QString saveModifications(const QString& path) {
    ScriptedDialogs dialogs;
    auto sheet = readAttributeSheet(path, dialogs);
    // Without a sheet nothing is written, and the text returned is that of the last box the read
    // showed, if any.
    if (!sheet)
        return lastBox(dialogs);
    sheet->AttributeValues.front() = 9;
    sheet->AttributeValues.back() = 1;
    // The result is dropped because callers judge the run by the text of its last box.
    static_cast<void>(writeAttributeSheet(*sheet, dialogs));
    return lastBox(dialogs);
}

// The order counts: the test of two runs takes entry 0 for the caps and entry 1 for the StimPaks,
// and the random tests seed from the index. The names become test names, so they must be unique
// and hold no spaces.
const WritingCommand Commands[] = {
    {"BottleCapMod", patch<patches::bottleCapMod>},
    {"StimPakMod", patch<patches::stimPakMod>},
    {"KnifeToSuperSledge", patch<patches::knifeToSuperSledge>},
    {"FirstAidKitToStealthBoy", patch<patches::firstAidKitToStealthBoy>},
    {"LockpickToElectronicLockpick", patch<patches::lockpickToElectronicLockpick>},
    {"PistolToTurboPlasmaRifle", patch<patches::pistolToTurboPlasmaRifle>},
    {"DesertEagleToAlienBlaster", patch<patches::desertEagleToAlienBlaster>},
    {"StimPakToRadAway", patch<patches::stimPakToRadAway>},
    {"RadAwayToRadX", patch<patches::radAwayToRadX>},
    {"RadXToStimPak", patch<patches::radXToStimPak>},
    {"NameChange", nameChange},
    {"SaveModifications", saveModifications},
};

} // namespace

std::span<const WritingCommand> writingCommands() {
    return Commands;
}

QByteArray recordsFarApartSave() {
    constexpr std::int64_t Size = 1'200'000;
    // The small save fills the start of the 1,200,000 bytes; record 29 then goes to 1,100,000 and
    // record 31 to 1,150,000.
    auto save = SaveBytes(Size).bytes(1, everyRecordSave({29, 31}).data());
    return save.record(29, Size - 100'000).record(31, Size - 50'000).data();
}

} // namespace vorbel::testing
