// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the Windows program runs under Wine, whose ntdll exports wine_get_version.
#include "ui/application/font_engine.h"

#include <windows.h>

namespace vorbel {

bool runsUnderWine() {
    const auto ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace vorbel
