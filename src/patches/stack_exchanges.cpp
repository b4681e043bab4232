#include "stack_exchanges.h"

#include "core/record_image.h"
#include "single_record_patch.h"

namespace vorbel::patches {

namespace {

constexpr auto HundredRadAways = recordImage({
    0x00000064, 0x00000014, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x0000000F, 0xA0000008, 0x00000000, 0x00000030, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
});

constexpr auto HundredRadX = recordImage({
    0x00000064, 0x00000016, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x0000000F, 0xA0000008, 0x00000000, 0x0000006D, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
});

constexpr auto ThousandStimPaks = recordImage({
    0x000003E8, 0x000005F6, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
    0x00000000, 0x0000000F, 0x00000008, 0x00000000, 0x00000028, 0xFFFFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
});

} // namespace

const PatchCommand& stimPakToRadAway() {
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
