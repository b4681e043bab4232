// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_sheet.h"

#include "attribute_names.h"
#include "attribute_number.h"
#include "attribute_scan.h"
#include "attribute_text.h"
#include "core/dialogs.h"
#include "core/save_file.h"

#include <vector>

namespace vorbel {

namespace {

constexpr QLatin1StringView BusyNotice{"This will take a moment."};
constexpr QLatin1StringView NotFound{"Unable to find apropriate data "};
constexpr QLatin1StringView NothingEntered{"You entered nothing or pressed Cancel"};
constexpr QLatin1StringView NotANumber{"you did not enter a number"};
constexpr QLatin1StringView Saved{"Player Attributes successfully changed."};

Result<std::optional<AttributeBlock>> scanFile(const QString& path) {
    const auto file = SaveFile::open(path);
    if (!file)
        return file.error();
    return findAttributeBlock(file.value());
}

// The seven values in one write, into a file that still holds an attribute block where the
// sheet's was found.
Status writeValues(const AttributeSheet& sheet) {
    auto file = SaveFile::open(sheet.AttributeFile);
    if (!file)
        return file.error();
    const auto block = file.value().read(sheet.BlockPosition, LastAttributeOffset + 1);
    if (!block)
        return block.error();
    if (!beginsWithAttributeBlock(ByteRun(reinterpret_cast<const Byte*>(block.value().constData()),
                                          static_cast<std::size_t>(block.value().size()))))
        return file.value().changed();
    std::vector<PlacedRun> runs;
    for (std::size_t index = 0; index < AttributeCount; ++index)
        runs.push_back({sheet.BlockPosition + attributeOffset(index),
                        ByteRun(&sheet.AttributeValues[index], 1)});
    return file.value().write(runs);
}

} // namespace

std::optional<AttributeSheet> readAttributeSheet(const QString& pandn2, Dialogs& dialogs) {
    dialogs.message(BusyNotice);
    const auto block = scanFile(pandn2);
    if (!block) {
        dialogs.message(block.error().message());
        return std::nullopt;
    }
    if (!block.value()) {
        dialogs.message(NotFound);
        return std::nullopt;
    }
    return AttributeSheet{block.value()->values, block.value()->position, pandn2};
}

bool modifyAttribute(Attributes& values, std::size_t index, Dialogs& dialogs) {
    const auto& name = AttributeNames[index];
    const auto answer = dialogs.inputBox(name.prompt, name.title, numberText(values[index]));
    if (answer.isEmpty()) {
        dialogs.message(NothingEntered);
        return false;
    }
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
