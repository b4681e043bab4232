// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "block_log.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

// Disk images, the loop devices that carry them and the file systems mounted from those: what the
// power-cut test sets up, each taken down again at the end of its scope.
namespace vorbel::testing {

struct ToolRun {
    // The exit status; -1 where the program did not start or did not end within a minute.
    int status = -1;
    // What it wrote, both streams.
    QString output;
};

// Where the program of that name is: on the search path or in the system's own folders, where
// an ordinary user's search path may not look; empty where it is not installed.
[[nodiscard]] QString toolPath(const QString& name);

// Runs the program of that name with `arguments` to its end.
[[nodiscard]] ToolRun runTool(const QString& program, const QStringList& arguments);

// A loop device on a file, detached at the end.
class LoopDevice {
public:
    explicit LoopDevice(const QString& file);
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
};

// A file system mounted at a folder, unmounted at the end where unmount() did not do it. Each
// throws, with the system's reason, where it cannot.
class MountedFileSystem {
public:
    MountedFileSystem(const QString& device, const QString& folder, const QString& type,
                      const QString& options);
    ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    void unmount();

private:
    QString m_folder;
    bool m_mounted = true;
};

// Unmounts the file system at `folder`, waiting a while where it is still busy (a loop device
// that was just detached still holds its file for a moment); throws where it cannot.
void unmountFolder(const QString& folder);

// A copy of the image at `from`, its holes kept as holes.
void copySparse(const std::string& from, const std::string& to);

// Puts the bytes of the writes at `entries` of `log` into the image at `image`, in their order.
void applyWrites(const std::string& image, const std::vector<BlockLogEntry>& log,
                 const std::vector<std::size_t>& entries);

} // namespace vorbel::testing
