// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>

// Texts that several commands share, exactly as users have always seen them.
namespace vorbel::messages {

inline constexpr QLatin1StringView SelectFileFirst{"select a file first"};
inline constexpr QLatin1StringView BusyNotice{"This will take a moment"};
inline constexpr QLatin1StringView UnableToFind{"Unable to find apropriate data"};
inline constexpr QLatin1StringView ErrorLoadingFile{"Error Loading File "};

} // namespace vorbel::messages
