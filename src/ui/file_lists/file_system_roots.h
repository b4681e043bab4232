// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How drives and directories are presented: drive letters where the file system has them; where
// it has none, the home directory stands for the system drive, since a game run through a
// compatibility layer keeps its saves under it. Paths are shown with the platform's own
// separator.
namespace vorbel::file_system {

// Where the file requester starts: "C:\" on Windows, the home directory elsewhere.
[[nodiscard]] QString startDirectory();

// A mounted volume as the system reports it.
struct Volume {
    QString rootPath;
    QByteArray type;
    bool writable = false;
    // Mounted, answering, and with a directory at its root.
    bool ready = false;
};

// Whether a save could be edited on `volume`: it is writable and ready, holds files rather than
// the kernel's or the system's own state, and is not mounted inside the system's places.
[[nodiscard]] bool isEditableVolume(const Volume& volume);

// `first` in its order, then the editable ones of `volumes` by root path, each root once, with the
// platform's separators.
[[nodiscard]] QStringList drivesFrom(const QStringList& first, const QList<Volume>& volumes);

// The drive list's entries: on Windows every drive letter, ready or not; elsewhere the home
// directory, the root "/" and the other volumes a save could be edited on.
[[nodiscard]] QStringList drives();

// The entry of `drives` that holds `path` most closely, or the empty text when none holds it.
[[nodiscard]] QString driveOf(const QString& path, const QStringList& drives);

// `path` made absolute and clean, with the platform's separators.
[[nodiscard]] QString shownPath(const QString& path);

} // namespace vorbel::file_system
