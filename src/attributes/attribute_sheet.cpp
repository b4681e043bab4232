#include "attribute_sheet.h"

#include "attribute_names.h"
#include "attribute_number.h"
#include "attribute_scan.h"
#include "attribute_text.h"
#include "core/dialogs.h"
#include "core/save_file.h"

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

Status writeValues(const AttributeSheet& sheet) {
    auto file = SaveFile::open(sheet.AttributeFile);
    if (!file)
        return file.error();
    for (std::size_t index = 0; index < AttributeCount; ++index) {
        const auto written = file.value().write(sheet.BlockPosition + attributeOffset(index),
                                                ByteRun(&sheet.AttributeValues[index], 1));
        if (!written)
            return written;
    }
    return {};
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
