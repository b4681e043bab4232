// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

// Patches that turn one item into another.
namespace vorbel::patches {

[[nodiscard]] const PatchCommand& knifeToSuperSledge();
[[nodiscard]] const PatchCommand& firstAidKitToStealthBoy();
[[nodiscard]] const PatchCommand& lockpickToElectronicLockpick();

} // namespace vorbel::patches
