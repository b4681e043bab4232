// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

// The file systems the power-cut test puts a save on, each as it is made, mounted and checked.
namespace vorbel::testing {

struct FileSystemUnderTest {
    // For the name of a case: letters, digits and underscores.
    const char* id;
    // For mount(2).
    const char* type;
    const char* mountOptions;
    // The image's size: the smallest the file system's tools accept, or a little more.
    std::int64_t imageMebibytes;
    // Each is run with the image's path after its arguments. The check must end with status 0
    // on a file system without a fault; it runs after a mount has replayed the file system's log.
    QString make;
    QStringList makeArguments;
    QString check;
    QStringList checkArguments;
};

[[nodiscard]] std::span<const FileSystemUnderTest> fileSystemsUnderTest();

} // namespace vorbel::testing
