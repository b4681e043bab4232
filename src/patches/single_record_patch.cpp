// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_record_patch.h"

#include "core/messages.h"

namespace vorbel::patches {

// Turns a key byte and a record image into a patch command of exactly one step.
QByteArray searchKey(Byte key) {
    // The count-and-fill constructor keeps a key of 0 as one byte, not an empty key.
    return QByteArray(1, static_cast<char>(key));
}

PatchCommand singleRecordPatch(Byte key, ByteRun image, const char* successMessage) {
    return {{{searchKey(key), image, messages::UnableToFind}}, QString::fromLatin1(successMessage)};
}

} // namespace vorbel::patches
