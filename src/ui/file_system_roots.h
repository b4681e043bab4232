#pragma once

#include <QString>
#include <QStringList>

// How drives and directories are presented: drive letters where the file system has them, the
// mounted volumes where it does not. Paths are shown with the platform's own separator.
namespace vorbel::file_system {

// Where the file requester starts: "C:\" on Windows, the root "/" elsewhere.
[[nodiscard]] QString startDirectory();

// The drives (on Windows) or mounted volumes that can be browsed, each as the path of its root.
[[nodiscard]] QStringList drives();

// The root of the drive or volume that holds `path`.
[[nodiscard]] QString driveOf(const QString& path);

// `path` made absolute and clean, with the platform's separators.
[[nodiscard]] QString shownPath(const QString& path);

} // namespace vorbel::file_system
