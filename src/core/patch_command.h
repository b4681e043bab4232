// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vorbel {

class Dialogs;
class LoadedSave;

// One item record a patch rewrites: found by the first byte of its search key, overwritten from
// the record position (51 bytes before the key byte) with its image.
struct PatchTarget {
    QByteArray searchKey;
    ByteRun image;
    QString failureMessage;
    // Said after the reason when the file fails this record, for what records before it changed.
    QString afterFileError = {};
};

// A patch command: its records in the order they are searched and written, and what it says
// when all were written.
struct PatchCommand {
    std::vector<PatchTarget> targets;
    QString successMessage;
};

// Distance from the record position to the key byte; a key byte closer to the start of the file
// than this leaves no room for its record.
inline constexpr std::int64_t KeyOffsetInRecord = 51;

// Runs a patch command from the loaded test to its last message.
void runPatchCommand(const PatchCommand& command, const LoadedSave& save, Dialogs& dialogs);

} // namespace vorbel
