// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the answer parser of the Modify commands against a plain statement of its rule: a number
// is blanks, an optional sign, digits with an optional fraction after a full stop (either side
// of the point may be empty, not both), and blanks;
// it rounds half to even and is kept from 0 to 10. The input is the answer in Latin-1.
#include "attributes/attribute_number.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

const std::regex
    Number(R"(^[\t\n\v\f\r \x85\xA0]*([+-]?)([0-9]+\.?|[0-9]*\.([0-9]+))[\t\n\v\f\r \x85\xA0]*$)");

std::optional<int> statedValue(const std::string& answer) {
    std::smatch parts;
    if (!std::regex_match(answer, parts, Number))
        return std::nullopt;
    if (parts[1] == "-")
        return 0;
    const std::string number = parts[2];
    const std::string whole = number.substr(0, number.find('.'));
    const std::string fraction = parts[3];
    const auto firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero != std::string::npos && whole.size() - firstNonZero > 2)
        return 10;
    // Both parts are short enough here to be exact as integers: n / 10^k, rounded half to even.
    const auto digits = fraction.substr(0, 18);
    const bool beyondDigits = fraction.find_first_not_of('0', digits.size()) != std::string::npos;
    long long scale = 1;
    for (std::size_t i = 0; i < digits.size(); ++i)
        scale *= 10;
    const long long integral = whole.empty() ? 0 : std::stoll(whole);
    const long long rest = digits.empty() ? 0 : std::stoll(digits);
    long long rounded = integral;
    if (2 * rest > scale || (2 * rest == scale && (beyondDigits || integral % 2 == 1)))
        ++rounded;
    return static_cast<int>(std::min(rounded, 10LL));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const auto parsed = vorbel::attributeFromAnswer(
        QString::fromLatin1(answer.data(), static_cast<qsizetype>(size)));
    const auto stated = statedValue(answer);
    const auto parsedValue = parsed ? std::optional<int>(*parsed) : std::nullopt;
    if (parsedValue != stated) {
        std::fprintf(stderr, "answer \"%s\": parser %d, rule %d\n", answer.c_str(),
                     parsedValue.value_or(-1), stated.value_or(-1));
        std::abort();
    }
    return 0;
}
