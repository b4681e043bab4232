// SPDX-License-Identifier: GPL-3.0-or-later
// The locale the program starts in: the C locale's characters in UTF-8 where the environment names
// C or POSIX for them, and everything else as the environment has it.
#include "ui/application/utf8_locale.h"

#include "support/runs/case_names.h"

#include <gtest/gtest.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace vorbel {
namespace {

// The locale variables as the program is started with them, or unset.
struct Locale {
    std::optional<std::string> all;
    std::optional<std::string> characters;
    std::optional<std::string> language;

    static Locale ofEnvironment() {
        const auto read = [](const char* name) -> std::optional<std::string> {
            const auto* value = std::getenv(name);
            // getenv gives null for an unset variable, which stays distinct here from one set to
            // an empty text.
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        // The order is that of the fields, LC_ALL, LC_CTYPE, LANG; the cases below fill their
        // braces in the same order.
        return {read("LC_ALL"), read("LC_CTYPE"), read("LANG")};
    }

    void setInEnvironment() const {
        const auto put = [](const char* name, const std::optional<std::string>& value) {
            // An unset value has to remove the variable, or one left from outside or from an
            // earlier case would stay in force.
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        };
        put("LC_ALL", all);
        put("LC_CTYPE", characters);
        put("LANG", language);
    }

    bool operator==(const Locale&) const = default;
};

struct LocaleCase {
    const char* what;
    Locale given;
    Locale started;
};

class StartLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The environment belongs to the whole process, so it is kept here and put back after each
    // case.
    void SetUp() override { m_outside = Locale::ofEnvironment(); }
    void TearDown() override {
        m_outside.setInEnvironment();
        // The case switched the C library's locale too; "C" is the one a C program starts in.
        std::setlocale(LC_ALL, "C");
    }

private:
    Locale m_outside;
};

TEST_P(StartLocale, ReadsCharactersInUtf8) {
    const auto& c = GetParam();
    c.given.setInEnvironment();
    startInUtf8Locale();
    EXPECT_EQ(Locale::ofEnvironment(), c.started);
    // As Qt reads the locale.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    // Answers for the locale that the setlocale call above took from the environment.
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
}

const std::string Utf8 = "C.UTF-8";

// LC_ALL outranks LC_CTYPE, which outranks LANG, so the correction goes where it takes effect.
// With LC_ALL "C" it is LC_ALL that becomes C.UTF-8; with LANG "C" alone, LC_CTYPE is added and
// LANG keeps its "C" for everything but characters.
INSTANTIATE_TEST_SUITE_P(
    Environments, StartLocale,
    ::testing::Values(
        LocaleCase{"nothing set", {}, {std::nullopt, Utf8, std::nullopt}},
        LocaleCase{"LANG C", {std::nullopt, std::nullopt, "C"}, {std::nullopt, Utf8, "C"}},
        LocaleCase{
            "LANG POSIX", {std::nullopt, std::nullopt, "POSIX"}, {std::nullopt, Utf8, "POSIX"}},
        LocaleCase{
            "LC_CTYPE C over a UTF-8 LANG", {std::nullopt, "C", Utf8}, {std::nullopt, Utf8, Utf8}},
        LocaleCase{"LC_ALL C over everything", {"C", Utf8, Utf8}, {Utf8, Utf8, Utf8}},
        LocaleCase{"LANG UTF-8 kept",
                   {std::nullopt, std::nullopt, Utf8},
                   {std::nullopt, std::nullopt, Utf8}},
        LocaleCase{"LC_ALL UTF-8 over a C LC_CTYPE kept",
                   {Utf8, "C", std::nullopt},
                   {Utf8, "C", std::nullopt}}),
    testing::caseNameOf<LocaleCase>);

} // namespace
} // namespace vorbel
