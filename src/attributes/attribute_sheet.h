// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attribute_block.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorbel {

class Dialogs;

// What the attribute editor holds between its commands: the values as found and changed since,
// where their block lies, the file it lies in, whatever file the main window loads later, and
// the block's bytes as they were read, which the file must still hold when the values are saved.
struct AttributeSheet {
    Attributes AttributeValues{};
    FilePosition BlockPosition{0};
    QString AttributeFile;
    QByteArray BlockBytes;
};

// The busy notice, then the attribute block of the file at `pandn2`. When there is none, or the
// file cannot be read, says so and returns nothing. The file is closed before any message.
[[nodiscard]] std::optional<AttributeSheet> readAttributeSheet(const QString& pandn2,
                                                               Dialogs& dialogs);

// A Modify command: asks for a new value of the attribute at `index`, the current one offered.
// Returns whether the value was replaced; nothing is written to the file.
[[nodiscard]] bool modifyAttribute(Attributes& values, std::size_t index, Dialogs& dialogs);

// Writes the block back with the seven values in it, in one run, and reports; the bytes between
// the values stay as they were read. Returns false, with the reason shown and no success
// message, when the file cannot be written or no longer holds the block as it was read.
[[nodiscard]] bool writeAttributeSheet(const AttributeSheet& sheet, Dialogs& dialogs);

} // namespace vorbel
