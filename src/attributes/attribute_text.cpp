// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_text.h"

#include "attribute_names.h"

namespace vorbel {

QString numberText(Byte value) {
    // The byte promotes to int, so 7 comes out as the digit 7 and not as a control character.
    return QLatin1Char(' ') + QString::number(value);
}

QString attributeDisplayText(const Attributes& values) {
    QString text;
    // Names and values are paired by index, so both must keep the same order.
    for (std::size_t index = 0; index < AttributeCount; ++index)
        text += QLatin1StringView("\r\n ") + AttributeNames[index].abbreviation +
                QLatin1StringView(" = ") + numberText(values[index]);
    return text;
}

} // namespace vorbel
