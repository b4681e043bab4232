// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_sheet.h"

#include "attribute_names.h"
#include "attribute_number.h"
#include "attribute_scan.h"
#include "attribute_text.h"
#include "core/dialogs.h"
#include "core/read_bytes.h"
#include "core/save_file.h"

namespace vorbel {

namespace {

// Carries an attribute edit from file to memory and back, reporting each outcome through Dialogs.
// Reading yields a sheet holding the values, their position and the raw block; modifying touches
// only the values in memory; writing opens the file again and compares it with the raw block
// before replacing it. The file helpers return errors as results, and the public functions turn
// them into messages.
constexpr QLatin1StringView BusyNotice{"This will take a moment."};
constexpr QLatin1StringView NotFound{"Unable to find apropriate data "};
constexpr QLatin1StringView NothingEntered{"You entered nothing or pressed Cancel"};
constexpr QLatin1StringView NotANumber{"you did not enter a number"};
constexpr QLatin1StringView Saved{"Player Attributes successfully changed."};

// How many times the block is looked for when another program writes the file each time.
constexpr int ScanAttempts = 3;

// The attribute block of `file`, open at `path`, and its bytes as read.
Result<std::optional<AttributeSheet>> scanOnce(const SaveFile& file, const QString& path) {
    const auto block = findAttributeBlock(file);
    if (!block)
        return block.error();
    if (!block.value())
        return std::optional<AttributeSheet>();
    auto bytes = file.read(block.value()->position, AttributeBlockLength);
    if (!bytes)
        return bytes.error();
    return std::optional(AttributeSheet{block.value()->values, block.value()->position, path,
                                        std::move(bytes).value()});
}

// The attribute block of the file at `path`, and its bytes as read, from one whole version of
// the file: where another program wrote it while it was read, it is read again. "Save
// Modifications" relies on those bytes, and would otherwise write into the other program's save
// wherever its bytes looked like the half they read.
Result<std::optional<AttributeSheet>> scanFile(const QString& path) {
    for (int attempt = 1;; ++attempt) {
        const auto file = SaveFile::open(path, SaveFile::Intent::Change);
        if (!file)
            return file.error();
        auto sheet = scanOnce(file.value(), path);
        if (!sheet || file.value().unchanged())
            return sheet;
        if (attempt == ScanAttempts)
            return file.value().changed();
    }
}

// The block with the sheet's values in it, as one write, into a file that still holds the block
// as it was read.
Status writeValues(const AttributeSheet& sheet) {
    auto file = SaveFile::open(sheet.AttributeFile, SaveFile::Intent::Change);
    if (!file)
        return file.error();
    const auto now = file.value().read(sheet.BlockPosition, AttributeBlockLength);
    if (!now)
        return now.error();
    if (now.value() != sheet.BlockBytes)
        return file.value().changed();
    auto block = sheet.BlockBytes;
    for (std::size_t index = 0; index < AttributeCount; ++index)
        block[static_cast<qsizetype>(attributeOffset(index))] =
            static_cast<char>(sheet.AttributeValues[index]);
    const PlacedRun run{sheet.BlockPosition, byteRunOf(block)};
    return file.value().write({&run, 1});
}

} // namespace

std::optional<AttributeSheet> readAttributeSheet(const QString& pandn2, Dialogs& dialogs) {
    dialogs.message(BusyNotice);
    auto sheet = scanFile(pandn2);
    // Two levels to tell apart: a failed result carries an error, while a successful one may still
    // hold no sheet, which is returned as such after its own message.
    if (!sheet) {
        dialogs.message(sheet.error().message());
        return std::nullopt;
    }
    if (!sheet.value())
        dialogs.message(NotFound);
    return std::move(sheet).value();
}

bool modifyAttribute(Attributes& values, std::size_t index, Dialogs& dialogs) {
    const auto& name = AttributeNames[index];
    // Cancel and an empty answer are told alike.
    const auto answer =
        dialogs.inputBox(name.prompt, name.title, numberText(values[index])).value_or(QString());
    if (answer.isEmpty()) {
        dialogs.message(NothingEntered);
        return false;
    }
    // The answer is rounded and clamped, not refused: "2.5" gives 2, "12" gives 10 and "-3" gives
    // 0.
    const auto value = attributeFromAnswer(answer);
    if (!value) {
        dialogs.message(NotANumber);
        return false;
    }
    values[index] = *value;
    return true;
}

bool writeAttributeSheet(const AttributeSheet& sheet, Dialogs& dialogs) {
    const auto written = writeValues(sheet);
    if (!written) {
        dialogs.message(written.error().message());
        return false;
    }
    dialogs.message(Saved);
    return true;
}

} // namespace vorbel
