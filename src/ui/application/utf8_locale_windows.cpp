// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no locale environment for Qt to read, and Qt reads its text in UTF-16 there: nothing
// to make UTF-8.
#include "ui/application/utf8_locale.h"

namespace vorbel {

void startInUtf8Locale() {}

} // namespace vorbel
