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
};

// A patch command: its records in the order they are searched, each in the file as the records
// before it leave it, and what it says when all were written. They are written together, or
// none of them; when a record after the first is missing, those before it are written and its
// failure message is shown.
struct PatchCommand {
    std::vector<PatchTarget> targets;
    QString successMessage;
};

// Distance from the record position to the key byte; a key byte closer to the start of the file
// than this leaves no room for its record.
inline constexpr std::int64_t KeyOffsetInRecord = 51;

// Records further apart than this, from the first one's start to the last one's end, go to the
// file as runs of their own, still in one step, rather than as one run with the bytes between.
inline constexpr std::int64_t JoinedRecordsReach = std::int64_t{1} << 20;

// Runs a patch command from the loaded test to its last message, on the save file opened once.
void runPatchCommand(const PatchCommand& command, const LoadedSave& save, Dialogs& dialogs);

} // namespace vorbel
