// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"

#include <QLatin1StringView>

#include <array>

namespace vorbel {

// What the window calls each attribute, and the input box of its Modify command.
struct AttributeName {
    QLatin1StringView abbreviation;
    // modifyAttribute passes this and the title to the input box, in that order.
    QLatin1StringView prompt;
    QLatin1StringView title;
};

// Indexed like Attributes: entry 0 goes with the byte at offset 0 of the block, entry 6 with the
// one at offset 24. Reordering the entries would make a Modify command ask about one attribute and
// change another. The array size rejects an extra entry at compile time, but a missing one would
// just leave empty texts at the end.
inline constexpr std::array<AttributeName, AttributeCount> AttributeNames{{
    {QLatin1StringView("ST"), QLatin1StringView("Enter a number for new Strength:"),
     QLatin1StringView("Strength Change")},
    {QLatin1StringView("PE"), QLatin1StringView("Enter a number for new Perception:"),
     QLatin1StringView("Perception Change")},
    {QLatin1StringView("EN"), QLatin1StringView("Enter a number for new Endurance:"),
     QLatin1StringView("Endurance Change")},
    {QLatin1StringView("CH"), QLatin1StringView("Enter a number for new Charisma:"),
     QLatin1StringView("Charisma Change")},
    {QLatin1StringView("IN"), QLatin1StringView("Enter a number for new Intelegence:"),
     QLatin1StringView("Intelegence Change")},
    {QLatin1StringView("AG"), QLatin1StringView("Enter a number for new Agility:"),
     QLatin1StringView("Agility Change")},
    {QLatin1StringView("LK"), QLatin1StringView("Enter a number for new Luck:"),
     QLatin1StringView("LucK Change")},
}};

} // namespace vorbel
