// SPDX-License-Identifier: GPL-3.0-or-later
// The character encoding of the C locale made UTF-8 on Linux, before Qt reads the locale.
#include "ui/application/utf8_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorbel {

namespace {

constexpr auto Utf8Locale = "C.UTF-8";

bool isPortableLocale(const char* name) {
    return name && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

} // namespace

void startInUtf8Locale() {
    // Read as Qt reads it, from LC_ALL, LC_CTYPE and LANG, in that order; the program's own locale
    // is the portable one again afterwards, as Qt expects to find it.
    const std::string characters =
        std::setlocale(LC_CTYPE, "") ? std::setlocale(LC_CTYPE, nullptr) : "C";
    std::setlocale(LC_CTYPE, "C");
    if (!isPortableLocale(characters.c_str()))
        return;
    // LC_ALL, where it is set, stands for every category; C in UTF-8 differs from C only in the
    // characters it reads and writes.
    const auto* all = std::getenv("LC_ALL");
    setenv(all && *all ? "LC_ALL" : "LC_CTYPE", Utf8Locale, 1);
}

} // namespace vorbel
