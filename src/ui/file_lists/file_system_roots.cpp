// SPDX-License-Identifier: GPL-3.0-or-later
// Which volumes the drive list holds and how their paths are shown, on every system.
#include "ui/file_lists/file_system_roots.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vorbel::file_system {

namespace {

// File systems that hold the kernel's or the system's own state, or images that are read only
// by nature: nothing a save lives on.
constexpr const char* SystemTypes[]{
    "autofs",    "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",   "debugfs",
    "devfs",     "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",  "mqueue",
    "nsfs",      "proc",        "pstore",   "ramfs",    "rootfs",  "rpc_pipefs", "securityfs",
    "selinuxfs", "squashfs",    "sysfs",    "tmpfs",
};

// Where the system mounts its own volumes: devices, runtime state, the boot loader, read-only
// application images, and on macOS the parts of the system volume.
constexpr const char* SystemPlaces[]{
    "/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/System/Volumes",
};

// Where removable media appear, inside one of the system places.
constexpr const char* MediaPlace = "/run/media";

bool isInside(const QString& path, const char* place) {
    const auto top = QLatin1StringView(place);
    return path == top || (path.startsWith(top) && path.at(top.size()) == u'/');
}

} // namespace

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool isEditableVolume(const Volume& volume) {
    if (!volume.writable || !volume.ready)
        return false;
    if (std::ranges::any_of(SystemTypes,
                            [&volume](const char* type) { return volume.type == type; }))
        return false;
    const auto root = QDir::cleanPath(QDir::fromNativeSeparators(volume.rootPath));
    return isInside(root, MediaPlace) ||
           std::ranges::none_of(SystemPlaces,
                                [&root](const char* place) { return isInside(root, place); });
}

QStringList drivesFrom(const QStringList& first, const QList<Volume>& volumes) {
    QStringList others;
    for (const auto& volume : volumes) {
        if (isEditableVolume(volume))
            others.append(shownPath(volume.rootPath));
    }
    others.sort(Qt::CaseInsensitive);
    auto drives = first;
    drives.removeDuplicates();
    for (const auto& entry : others) {
        if (!drives.contains(entry))
            drives.append(entry);
    }
    return drives;
}

QString driveOf(const QString& path, const QStringList& drives) {
    const auto where = QDir::fromNativeSeparators(shownPath(path));
    QString closest;
    for (const auto& drive : drives) {
        auto root = QDir::fromNativeSeparators(drive);
        if (!root.endsWith(u'/'))
            root += u'/';
        if ((where + u'/').startsWith(root) && drive.size() > closest.size())
            closest = drive;
    }
    return closest;
}

} // namespace vorbel::file_system
