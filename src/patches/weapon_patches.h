// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

// Patches that replace a weapon and then its ammunition.
namespace vorbel::patches {

[[nodiscard]] const PatchCommand& pistolToTurboPlasmaRifle();
[[nodiscard]] const PatchCommand& desertEagleToAlienBlaster();

} // namespace vorbel::patches
