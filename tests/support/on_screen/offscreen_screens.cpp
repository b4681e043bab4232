// SPDX-License-Identifier: GPL-3.0-or-later
#include "offscreen_screens.h"

#include <QDir>
#include <QFile>

namespace vorbel::testing {

// Writes the screen description to a file, then points QT_QPA_PLATFORM at it. On a null return the
// environment is unchanged.
std::unique_ptr<QTemporaryDir> useOffscreenScreens(std::string_view json) {
    auto directory =
        std::make_unique<QTemporaryDir>(QDir::currentPath() + QStringLiteral("/screens-XXXXXX"));
    QFile screens(directory->filePath(QStringLiteral("screens.json")));
    if (!directory->isValid() || !screens.open(QIODevice::WriteOnly) ||
        screens.write(json.data(), static_cast<qint64>(json.size())) !=
            static_cast<qint64>(json.size()))
        return nullptr;
    // Closing flushes what QFile still buffers, so the platform plugin finds the whole text.
    screens.close();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" +
                QFile::encodeName(QDir::current().relativeFilePath(screens.fileName())));
    return directory;
}

} // namespace vorbel::testing
