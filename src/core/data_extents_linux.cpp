// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_extents.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace vorbel::native {

DataExtent dataFrom(const OpenFile& file, std::int64_t offset, std::int64_t length) {
    const auto fd = static_cast<int>(file.handle());
    const auto data = lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    // No data from there on (ENXIO), or a file system that does not say: all of it is data.
    if (data < 0)
        return errno == ENXIO ? DataExtent{length, length} : DataExtent{offset, length};
    const auto begin = std::clamp<std::int64_t>(data, offset, length);
    const auto hole = lseek(fd, data, SEEK_HOLE);
    // A file that changed between the two calls may answer anything: what cannot be a hole is
    // data.
    const auto end = hole > begin ? std::min<std::int64_t>(hole, length) : length;
    return {begin, end};
}

} // namespace vorbel::native
