// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_command.h"

#include "dialogs.h"
#include "loaded_save.h"
#include "messages.h"
#include "overlaid_file.h"
#include "read_bytes.h"
#include "record_search.h"
#include "save_file.h"

#include <algorithm>
#include <vector>

namespace vorbel {

namespace {

// A record a command's search found: which target it is, and where its key byte lies.
struct FoundRecord {
    const PatchTarget& target;
    FilePosition key;
};

// The one step that writes every record found, each with its image, provided the file still
// holds each record's pattern where its search found it, in the bytes as the records before it
// leave them.
Status writeRecords(SaveFile& file, std::span<const FoundRecord> records,
                    std::span<const PlacedRun> images) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto pattern = recordPattern(static_cast<Byte>(records[i].target.searchKey.front()));
        const auto found =
            readBytes(Overlaid(file, images.first(i)),
                      records[i].key + -static_cast<std::int64_t>(RecordKeyReach.before),
                      static_cast<std::int64_t>(pattern.size()));
        if (!found)
            return found.error();
        if (found.value() != QByteArrayView(pattern.data(), static_cast<qsizetype>(pattern.size())))
            return file.changed();
    }
    auto begin = images.front().position.value();
    std::int64_t end = 0;
    for (const auto& image : images) {
        begin = std::min(begin, image.position.value());
        end = std::max(end, image.position.value() + static_cast<std::int64_t>(image.bytes.size()));
    }
    if (images.size() == 1 || end - begin > JoinedRecordsReach)
        return file.write(images);
    // One run from the first record to the end of the last, with the bytes between them as the
    // file holds them: where the save is written into itself and no journal can be kept beside
    // it, no moment between two calls then leaves one record written and another not.
    const auto joined = readBytes(Overlaid(file, images), FilePosition(begin), end - begin);
    if (!joined)
        return joined.error();
    const PlacedRun run{FilePosition(begin), byteRunOf(joined.value())};
    return file.write({&run, 1});
}

// From the open to the close: every record searched for, then all that were found written.
// Returns the message that ends the command.
QString applyPatch(const PatchCommand& command, const QString& path) {
    auto file = SaveFile::open(path, SaveFile::Intent::Change);
    if (!file)
        return file.error().message();
    std::vector<FoundRecord> records;
    std::vector<PlacedRun> images;
    QString last = command.successMessage;
    for (const auto& target : command.targets) {
        std::int64_t startOffset = 1;
        const auto keyPosition =
            SearchFile(Overlaid(file.value(), images), target.searchKey, startOffset);
        if (!keyPosition)
            return keyPosition.error().message();
        if (keyPosition.value() <= KeyOffsetInRecord) {
            if (records.empty())
                return target.failureMessage;
            last = target.failureMessage;
            break;
        }
        const FilePosition key(keyPosition.value());
        records.push_back({target, key});
        images.push_back({key + -KeyOffsetInRecord, target.image});
    }
    const auto written = writeRecords(file.value(), records, images);
    return written ? last : written.error().message();
}

} // namespace

void runPatchCommand(const PatchCommand& command, const LoadedSave& save, Dialogs& dialogs) {
    if (!save.isLoaded()) {
        dialogs.message(messages::SelectFileFirst);
        return;
    }
    dialogs.message(messages::BusyNotice);
    dialogs.message(applyPatch(command, save.CurrentFile));
}

} // namespace vorbel
