// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <span>

// Every command that writes the save, each run on the save at a path as the main window runs it,
// its boxes answered at once; the crash tests run them in processes of their own.
namespace vorbel::testing {

struct WritingCommand {
    const char* what;
    // Runs the command; returns the text of its last box.
    QString (*run)(const QString& path);
};

// Each writes something into the save that every record of the every-record save holds: the
// name change a new name, "Save Modifications" the first and the last value changed, so that a
// write of some of the values only shows.
[[nodiscard]] std::span<const WritingCommand> writingCommands();

// The every-record save with the ammunition of both weapons a megabyte and more behind their
// weapons, so that the records of one command lie too far apart to go to the file in one run.
[[nodiscard]] QByteArray recordsFarApartSave();

} // namespace vorbel::testing
