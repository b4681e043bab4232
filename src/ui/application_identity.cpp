// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_identity.h"

#include <QApplication>
#include <QDir>

namespace vorbel {

namespace {

const QString ApplicationId = QStringLiteral("org.vorbel.Vorbel");

} // namespace

void setApplicationIdentity() {
    // The display name follows the application name; set of its own, it would be added to every
    // window's title.
    QCoreApplication::setApplicationName(QStringLiteral("Vorbel"));
    QGuiApplication::setDesktopFileName(ApplicationId);
    QApplication::setWindowIcon(QIcon::fromTheme(ApplicationId, builtInIcon()));
}

QIcon builtInIcon() {
    QIcon icon;
    for (const auto& picture : QDir(QStringLiteral(":/window_icon")).entryInfoList(QDir::Files))
        icon.addFile(picture.filePath());
    return icon;
}

} // namespace vorbel
