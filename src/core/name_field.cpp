// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_field.h"

namespace vorbel {

Result<QString> readNameField(const SaveFile& file) {
    const auto bytes = file.read(NameFieldStart, NameFieldLength);
    if (!bytes)
        return bytes.error();
    // Every byte value is a Latin-1 character, so no name can fail to decode.
    return QString::fromLatin1(bytes.value());
}

} // namespace vorbel
