// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_systems.h"

namespace vorbel::testing {

namespace {

// ext4 initialises its inode tables and journal at once, so that no writes of a background
// thread fall into the recording. btrfs would trim the device in the background; the recorder
// takes no trim.
const QStringList Ext4Make{
    QStringLiteral("-q"), QStringLiteral("-F"),
    QStringLiteral("-b"), QStringLiteral("4096"),
    QStringLiteral("-E"), QStringLiteral("lazy_itable_init=0,lazy_journal_init=0")};
const QStringList Ext4Check{QStringLiteral("-f"), QStringLiteral("-n")};

const FileSystemUnderTest FileSystems[] = {
    {"ext4_ordered", "ext4", "data=ordered", 32, QStringLiteral("mkfs.ext4"), Ext4Make,
     QStringLiteral("e2fsck"), Ext4Check},
    {"ext4_writeback", "ext4", "data=writeback", 32, QStringLiteral("mkfs.ext4"), Ext4Make,
     QStringLiteral("e2fsck"), Ext4Check},
    {"xfs",
     "xfs",
     "",
     300,
     QStringLiteral("mkfs.xfs"),
     {QStringLiteral("-q"), QStringLiteral("-f")},
     QStringLiteral("xfs_repair"),
     {QStringLiteral("-n"), QStringLiteral("-f")}},
    {"btrfs",
     "btrfs",
     "nodiscard",
     128,
     QStringLiteral("mkfs.btrfs"),
     {QStringLiteral("-q"), QStringLiteral("-f")},
     QStringLiteral("btrfs"),
     {QStringLiteral("check"), QStringLiteral("--readonly")}},
};

} // namespace

std::span<const FileSystemUnderTest> fileSystemsUnderTest() {
    return FileSystems;
}

} // namespace vorbel::testing
