// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_number.h"

#include <algorithm>

namespace vorbel {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The whole part as a number, or more than the highest value when it is longer than that.
int wholePart(QStringView digits) {
    int whole = 0;
    for (const auto digit : digits) {
        whole = whole * 10 + (digit.unicode() - u'0');
        if (whole > HighestModifiedAttribute)
            return HighestModifiedAttribute + 1;
    }
    return whole;
}

// Rounding on the digits themselves, so no number is too long or too precise for it.
bool roundsUp(int whole, QStringView fraction) {
    if (fraction.isEmpty() || fraction.front() < QLatin1Char('5'))
        return false;
    if (fraction.front() > QLatin1Char('5'))
        return true;
    const auto rest = fraction.sliced(1);
    const bool beyondHalf =
        std::any_of(rest.begin(), rest.end(), [](QChar c) { return c != QLatin1Char('0'); });
    return beyondHalf || whole % 2 == 1;
}

} // namespace

std::optional<Byte> attributeFromAnswer(QStringView answer) {
    auto number = answer.trimmed();
    bool negative = false;
    if (number.startsWith(QLatin1Char('+')) || number.startsWith(QLatin1Char('-'))) {
        negative = number.front() == QLatin1Char('-');
        number = number.sliced(1);
    }
    const auto point = number.indexOf(QLatin1Char('.'));
    const auto whole = point < 0 ? number : number.first(point);
    const auto fraction = point < 0 ? QStringView() : number.sliced(point + 1);
    // Either side of the point may be empty, but not both.
    if (!allDigits(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;

    // A negative number rounds to 0 or less, and less is kept at 0.
    if (negative)
        return Byte{0};
    const auto value = wholePart(whole);
    const auto rounded = roundsUp(value, fraction) ? value + 1 : value;
    return static_cast<Byte>(std::min<int>(rounded, HighestModifiedAttribute));
}

} // namespace vorbel
