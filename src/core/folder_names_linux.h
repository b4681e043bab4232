// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "native_file.h"

#include <QByteArray>
#include <QFile>

// The save's folder and name as Linux's calls take them.
namespace vorbel::native {

[[nodiscard]] inline int folderOf(const SavePlace& place) {
    return static_cast<int>(place.folder.handle());
}

[[nodiscard]] inline QByteArray nameOf(const SavePlace& place) {
    return QFile::encodeName(place.name);
}

// The save's name as a path through the folder's own handle, for the calls that take no folder.
[[nodiscard]] inline QByteArray pathThroughFolder(const SavePlace& place) {
    return "/proc/self/fd/" + QByteArray::number(folderOf(place)) + '/' + nameOf(place);
}

} // namespace vorbel::native
