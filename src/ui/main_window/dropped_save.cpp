// SPDX-License-Identifier: GPL-3.0-or-later
// Which drops on the main window hold a save.
#include "ui/main_window/dropped_save.h"

#include "ui/file_lists/file_list.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vorbel {

std::optional<QString> droppedSave(const QMimeData& data) {
    const auto urls = data.urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    const QFileInfo file(urls.constFirst().toLocalFile());
    if (!file.isFile() || !isSaveFileName(file.fileName()))
        return std::nullopt;
    // Written as the requester writes the paths it composes.
    return QDir::toNativeSeparators(file.filePath());
}

} // namespace vorbel
