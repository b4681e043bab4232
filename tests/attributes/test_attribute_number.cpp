// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/attribute_number.h"

#include <QString>

#include <gtest/gtest.h>

namespace vorbel {
namespace {

struct AnswerCase {
    const char* answer;
    std::optional<int> value; // nothing: not a number
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << '"' << c.answer << '"';
}

class AttributeAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AttributeAnswer, GivesTheStoredValue) {
    const auto& c = GetParam();
    const auto value = attributeFromAnswer(QString::fromLatin1(c.answer));
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
        EXPECT_EQ(int{*value}, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, AttributeAnswer,
    ::testing::Values(
        // Whole numbers, with the blank the default text begins with and blanks around.
        AnswerCase{"0", 0}, AnswerCase{"7", 7}, AnswerCase{"10", 10}, AnswerCase{" 7", 7},
        AnswerCase{"  7  ", 7}, AnswerCase{"\t7", 7}, AnswerCase{"007", 7}, AnswerCase{"+7", 7},
        // Above 10 becomes 10, however large; below 0 becomes 0.
        AnswerCase{"11", 10}, AnswerCase{"255", 10}, AnswerCase{"1000", 10},
        AnswerCase{"99999999999999999999999999", 10}, AnswerCase{"-1", 0}, AnswerCase{"-0.4", 0},
        AnswerCase{"-99999999999999999999", 0}, AnswerCase{"-0", 0},
        // Fractions round to the nearest whole number, an exact half to the even one.
        AnswerCase{"2.5", 2}, AnswerCase{"3.5", 4}, AnswerCase{"7.5", 8}, AnswerCase{"6.5", 6},
        AnswerCase{"0.5", 0}, AnswerCase{"9.5", 10}, AnswerCase{"10.5", 10},
        AnswerCase{"2.50000", 2}, AnswerCase{"2.5000000000000000000001", 3},
        AnswerCase{"2.49999999999999999999", 2}, AnswerCase{"2.6", 3}, AnswerCase{"2.4", 2},
        AnswerCase{"6.0", 6},
        // Either side of the point may be empty.
        AnswerCase{".5", 0}, AnswerCase{".6", 1}, AnswerCase{"7.", 7}, AnswerCase{" 7. ", 7},
        AnswerCase{"-.5", 0}, AnswerCase{"+.5", 0}, AnswerCase{"+9.", 9}, AnswerCase{"10.", 10},
        // Not numbers.
        AnswerCase{"", std::nullopt}, AnswerCase{"   ", std::nullopt},
        AnswerCase{"abc", std::nullopt}, AnswerCase{"7abc", std::nullopt},
        AnswerCase{"7 7", std::nullopt}, AnswerCase{".", std::nullopt},
        AnswerCase{" . ", std::nullopt}, AnswerCase{"-.", std::nullopt},
        AnswerCase{"7. 5", std::nullopt}, AnswerCase{"7,5", std::nullopt},
        AnswerCase{"1e1", std::nullopt}, AnswerCase{"--7", std::nullopt},
        AnswerCase{"+", std::nullopt}, AnswerCase{"7.5.1", std::nullopt},
        AnswerCase{"0x7", std::nullopt}));

TEST(AttributeAnswer, DigitsOfOtherScriptsAreNoNumber) {
    EXPECT_EQ(attributeFromAnswer(QStringLiteral("\u0667")), std::nullopt);
}

} // namespace
} // namespace vorbel
