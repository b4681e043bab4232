// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

// Patches that trade a stack of StimPaks, RadAways or Rad-X for a large stack of the next.
namespace vorbel::patches {

[[nodiscard]] const PatchCommand& stimPakToRadAway();
[[nodiscard]] const PatchCommand& radAwayToRadX();
[[nodiscard]] const PatchCommand& radXToStimPak();

} // namespace vorbel::patches
