// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/loaded_save.h"

#include <QString>
#include <QStringList>

namespace vorbel::testing {

// The main window's state with the save at `path` loaded, as a command finds it.
[[nodiscard]] inline LoadedSave loadedAt(const QString& path) {
    LoadedSave save;
    save.FileLoaded = 1;
    save.CurrentFile = path;
    return save;
}

// The captions a load or the name change showed, in order, and what each label shows now.
class RecordingView final : public LoadView {
public:
    void showFileName(const QString& caption) override {
        fileName = caption;
        shown.append(QStringLiteral("file: ") + caption);
    }
    void showCharacterName(const QString& caption) override {
        characterName = caption;
        shown.append(QStringLiteral("name: ") + caption);
    }

    QString fileName = QStringLiteral("No Current File");
    QString characterName = QStringLiteral("N/A");
    QStringList shown;
};

} // namespace vorbel::testing
