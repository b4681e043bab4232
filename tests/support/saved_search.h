// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/record_search.h"
#include "core/save_file.h"

namespace vorbel::testing {

// SearchFile over the save at `path`, opened for it as a command opens the save.
[[nodiscard]] inline Result<std::int64_t>
searchSaved(const QString& path, QByteArrayView SearchString, std::int64_t& StartOffset) {
    const auto file = SaveFile::open(path);
    if (!file)
        return file.error();
    return SearchFile(file.value(), SearchString, StartOffset);
}

} // namespace vorbel::testing
