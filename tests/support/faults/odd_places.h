// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Places on Linux where a save may lie that take new files otherwise than a folder of the system's
// own disk: a folder that keeps every name it has, and a FAT disk through FUSE.
namespace vorbel::testing {

// While it lives, the folder at `path` is append-only (chattr +a): names can be made in it, none
// removed or renamed over. Empty, with the reason in `why`, where the test is not root or the
// file system has no such flag.
class AppendOnlyFolder {
public:
    static std::unique_ptr<AppendOnlyFolder> make(const QString& path, QString& why);
    ~AppendOnlyFolder();

    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

private:
    explicit AppendOnlyFolder(QString path)
        : m_path(std::move(path)) {}

    QString m_path;
};

// A FAT disk of a few megabytes in an image, made with mkfs.fat and mounted through fusefat, on
// which files have no owner or mode to set. Empty, with the reason in `why`, where the tools or
// FUSE are not here. The disk goes when the guard does, or when this process ends.
class FatDisk {
public:
    static std::unique_ptr<FatDisk> mount(QString& why);
    ~FatDisk();

    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    [[nodiscard]] QString filePath(const QString& name) const;

private:
    FatDisk() = default;
    // Whether the disk came, waiting for it while its program runs.
    [[nodiscard]] bool mounted();

    QTemporaryDir m_dir;
    QProcess m_program;
};

} // namespace vorbel::testing
