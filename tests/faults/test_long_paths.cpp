// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that writes the save, on a save whose path is 300 characters long: each writes
// what it writes at a short path, and leaves nothing beside the save. On Windows, where the
// system refuses a path of 260 characters and more in the short form unless the machine lifts
// that limit, every such path the program's own code hands to the system is in the extended form.
#include "support/faults/system_faults.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"

#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace vorbel {
namespace {

using testing::TempSave;

const QByteArray Old = testing::everyRecordSave().data();

// A folder whose path is at least `length` characters long, in `base`.
QString deepFolder(const QTemporaryDir& base, qsizetype length) {
    auto folder = base.path();
    const auto part = QStringLiteral("/") + QString(40, QLatin1Char('d'));
    while (folder.size() + QStringLiteral("/save.dat").size() < length)
        folder += part;
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the deep folder");
    return folder;
}

class LongPath : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongPath, EveryCommandWritesAsAtAShortPath) {
    const auto& command = testing::writingCommands()[GetParam()];
    // Where the system's calls can be watched, they are from here on.
    static_cast<void>(testing::systemFaultsAvailable());
    const TempSave shortPath(Old);
    const auto expectedBox = command.run(shortPath.path());
    const auto expected = shortPath.contents();
    ASSERT_NE(expected, Old) << expectedBox.toStdString();

    const QTemporaryDir base;
    const auto folder = deepFolder(base, 300);
    const auto path = folder + QStringLiteral("/save.dat");
    ASSERT_GE(QDir::toNativeSeparators(path).size(), 300);
    TempSave::write(path, Old);
    const auto box = command.run(path);

    EXPECT_EQ(TempSave::read(path), expected) << box.toStdString();
    EXPECT_EQ(testing::namesBeside(path), QStringList());
    if (const auto shortForms = testing::longPathsInShortForm()) {
        EXPECT_TRUE(shortForms->isEmpty()) << shortForms->join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, LongPath,
                         ::testing::Range(std::size_t{0}, testing::writingCommands().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(testing::writingCommands()[row.param].what);
                         });

} // namespace
} // namespace vorbel
