// SPDX-License-Identifier: GPL-3.0-or-later
// The patch commands on a disk of the test's own that is full to its last byte, which Linux mounts
// as a tmpfs: the failed write is reported, and the save keeps every byte.
#include "core/patch_command.h"
#include "patches/item_swaps.h"
#include "patches/weapon_patches.h"

#include "patch_runs.h"
#include "support/faults/file_faults.h"
#include "support/fixtures/expected_texts.h"
#include "support/fixtures/save_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vorbel {
namespace {

using testing::Busy;
using testing::Fill;
using testing::okBox;
using testing::run;
using testing::SaveBytes;

// Lays `bytes` down as save.dat on `disk` and fills the disk to its last byte.
QString saveOnFullDisk(const testing::TinyDisk& disk, const QByteArray& bytes) {
    const auto path = disk.filePath(QStringLiteral("save.dat"));
    QFile seed(path);
    if (!seed.open(QIODevice::WriteOnly) || seed.write(bytes) != bytes.size())
        qFatal("cannot lay the save down on the tiny disk");
    seed.close();
    disk.fill();
    return path;
}

TEST(PatchCommands, AFullDiskIsReportedAndTheFileKeepsItsBytes) {
    QString why;
    const auto disk = testing::TinyDisk::mount(why);
    if (!disk)
        GTEST_SKIP() << why.toStdString();
    const SaveBytes before = SaveBytes(4096, Fill).record(47, 4092);
    const auto path = saveOnFullDisk(*disk, before);

    const auto boxes = run(patches::firstAidKitToStealthBoy(), path);

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Could not write the save file\r") + path))
        << boxes[1].text.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before.data());
}

// Both records go to the file in one write; the ammunition image of the Alien Blaster reaches 44
// bytes past its key byte, so with its record at the end of the file it must grow the file, and
// on a full disk that write fails. Neither record changes: the weapon, the ammunition record and
// the file's length stay as they were, and the last box is the write failure with the path and
// the system's reason, instead of the success message.
TEST(PatchCommands, AFullDiskAtTheAmmunitionChangesNeitherRecord) {
    QString why;
    const auto disk = testing::TinyDisk::mount(why);
    if (!disk)
        GTEST_SKIP() << why.toStdString();
    const auto& command = patches::desertEagleToAlienBlaster();
    const auto& weapon = command.targets.at(0);
    const auto& ammo = command.targets.at(1);
    constexpr std::int64_t Length = 4096;
    const SaveBytes before =
        SaveBytes(Length, Fill)
            .record(static_cast<std::uint8_t>(weapon.searchKey.front()), 300)
            .record(static_cast<std::uint8_t>(ammo.searchKey.front()), Length - 4);
    ASSERT_GT(Length - 4 - 52 + static_cast<std::int64_t>(ammo.image.size()), Length)
        << "the ammunition image must reach past the end of the file";
    const auto path = saveOnFullDisk(*disk, before);

    const auto boxes = run(command, path);

    const auto reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_EQ(boxes,
              std::vector({okBox(Busy), okBox(QStringLiteral("Could not write the save file\r") +
                                              path + QLatin1Char('\r') + reason)}));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll().toHex(' '), before.data().toHex(' '));
    after.close();
    EXPECT_EQ(testing::descriptorsOpenOn(path), 0);
}

} // namespace
} // namespace vorbel
