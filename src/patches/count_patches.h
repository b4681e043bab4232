// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

// The two patches that only set the count of an item.
namespace vorbel::patches {

[[nodiscard]] const PatchCommand& bottleCapMod();
[[nodiscard]] const PatchCommand& stimPakMod();

} // namespace vorbel::patches
