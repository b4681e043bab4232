// SPDX-License-Identifier: GPL-3.0-or-later
// Where the requester starts on Linux, and its drives: the home directory, which stands for the
// game's "C:\", the root and the mounted volumes a save could be edited on.
#include "ui/file_lists/file_system_roots.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vorbel::file_system {

namespace {

QList<Volume> mountedVolumes() {
    QList<Volume> volumes;
    for (const auto& volume : QStorageInfo::mountedVolumes()) {
        // Single files mounted into a container are volumes too, but nothing to browse.
        const bool ready =
            volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir();
        volumes.append({volume.rootPath(), volume.fileSystemType(), !volume.isReadOnly(), ready});
    }
    return volumes;
}

} // namespace

QString startDirectory() {
    return shownPath(QDir::homePath());
}

QStringList drives() {
    QStringList first;
    // A home directory that is gone has nothing to browse.
    if (QFileInfo(QDir::homePath()).isDir())
        first.append(startDirectory());
    first.append(shownPath(QDir::rootPath()));
    return drivesFrom(first, mountedVolumes());
}

} // namespace vorbel::file_system
