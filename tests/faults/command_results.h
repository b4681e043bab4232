// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/fixtures/save_fixture.h"

#include "writing_commands.h"

#include <QByteArray>
#include <QString>

// What the tests that run the writing commands against other users and programs hold each run
// to: whether it told of success, and what it would have made of the save alone.
namespace vorbel::testing {

// Every writing command's success box, and none of its failures, says so in this word.
[[nodiscard]] inline bool toldSuccess(const QString& box) {
    return box.contains(QStringLiteral("successfully"));
}

// What `command` makes of a save that holds `before`, in a folder of its own that nobody else
// touches.
[[nodiscard]] inline QByteArray madeOf(const WritingCommand& command, const QByteArray& before) {
    const TempSave save(before);
    const auto box = command.run(save.path());
    if (!toldSuccess(box))
        throw std::runtime_error(std::string(command.what) + " fails alone: " + box.toStdString());
    return save.contents();
}

} // namespace vorbel::testing
