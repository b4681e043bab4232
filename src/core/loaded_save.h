// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace vorbel {

class Dialogs;

// The captions of the main window that loading a file changes; each is shown at once.
class LoadView {
public:
    virtual ~LoadView() = default;
    virtual void showFileName(const QString& caption) = 0;
    virtual void showCharacterName(const QString& caption) = 0;
};

// The save file the main window works on, shared by all its commands.
class LoadedSave {
public:
    // 1 once a load has succeeded; never set back.
    std::int16_t FileLoaded = 0;
    QString CurrentFile;

    [[nodiscard]] bool isLoaded() const { return FileLoaded == 1; }

    // Records the path, shows it, and reads and shows the character's name. What was done before
    // a failure stays done.
    void Load_File_For_Edit(const QString& PathAndName, LoadView& view, Dialogs& dialogs);
};

} // namespace vorbel
