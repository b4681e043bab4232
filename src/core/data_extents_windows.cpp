// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_extents.h"

namespace vorbel::native {

// Windows tells where a file's holes are only for files marked sparse, and through a call of its
// own for each; the rest of the file is taken as data, and a scan reads every byte.
DataExtent dataFrom(const OpenFile&, std::int64_t offset, std::int64_t length) {
    return {offset, length};
}

} // namespace vorbel::native
