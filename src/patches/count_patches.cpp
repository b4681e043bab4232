// SPDX-License-Identifier: GPL-3.0-or-later
#include "count_patches.h"

#include "core/messages.h"
#include "core/record_image.h"

namespace vorbel::patches {

namespace {

// The count field alone.
constexpr auto FiftyThousand = recordImage({0x0000C350});
constexpr auto OneThousand = recordImage({0x000003E8});

// The failure text of these two ends in a blank followed by the search key itself.
PatchCommand countPatch(QByteArray searchKey, ByteRun image, const char* successMessage) {
    const auto failure = messages::UnableToFind + QLatin1Char(' ') + QString::fromLatin1(searchKey);
    return {{{std::move(searchKey), image, failure}}, QString::fromLatin1(successMessage)};
}

} // namespace

const PatchCommand& bottleCapMod() {
    static const PatchCommand command =
        countPatch(QByteArray("\x29\xFF\xFF\xFF\xFF", 5), FiftyThousand,
                   "Bottle caps successfully changed to 50,000");
    return command;
}

const PatchCommand& stimPakMod() {
    static const PatchCommand command =
        countPatch(QByteArray("\x28", 1), OneThousand, "StimPaks successfully changed to 1,000");
    return command;
}

} // namespace vorbel::patches
