// SPDX-License-Identifier: GPL-3.0-or-later
// Where the requester starts on Windows, and its drives: the drive letters.
#include "ui/file_lists/file_system_roots.h"

#include <QDir>

namespace vorbel::file_system {

QString startDirectory() {
    return QStringLiteral("C:\\");
}

QStringList drives() {
    // Every drive letter, one with no disk in it too: picking that one says "Drive Error!".
    QStringList letters;
    for (const auto& drive : QDir::drives())
        letters.append(shownPath(drive.filePath()));
    return letters;
}

} // namespace vorbel::file_system
