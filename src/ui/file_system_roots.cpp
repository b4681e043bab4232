/*
 * Brings the paths Qt reports into one spelling through shownPath, so that the result of driveOf
 * can be compared as plain text with the entries of drives.
 */
#include "file_system_roots.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vorbel::file_system {

QString startDirectory() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QStringLiteral("/");
#endif
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QStringList drives() {
    QStringList roots;
    for (const auto& volume : QStorageInfo::mountedVolumes()) {
        // Single files mounted into a container are volumes too, but nothing to browse.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots.append(shownPath(volume.rootPath()));
    }
    roots.sort(Qt::CaseInsensitive);
    // A root mounted twice is listed once. The comparison minds the letter case, so "/Data" and
    // "/data" both stay.
    roots.removeDuplicates();
    return roots;
}

QString driveOf(const QString& path) {
    return shownPath(QStorageInfo(path).rootPath());
}

} // namespace vorbel::file_system
