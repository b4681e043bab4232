// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/patch_command.h"

namespace vorbel::patches {

// A key byte as the one-character search key of a patch.
[[nodiscard]] QByteArray searchKey(Byte key);

// A patch that rewrites one record and says "Unable to find apropriate data" when none is found.
[[nodiscard]] PatchCommand singleRecordPatch(Byte key, ByteRun image, const char* successMessage);

} // namespace vorbel::patches
