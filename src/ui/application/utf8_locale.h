// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vorbel {

// Qt reads and writes text in the locale's character encoding and takes it to be UTF-8; started
// in the C or POSIX locale, as `env -i` and many services start a program, Qt 6.8 switches the
// encoding itself and says so in four lines on standard error. This makes the environment name
// the C locale in UTF-8 for the character encoding where it names C or POSIX for it, before Qt
// reads it: all else of the locale stays as the user set it. Call it before anything of Qt.
void startInUtf8Locale();

} // namespace vorbel
