// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

namespace vorbel::testing {

// Whether this process has mapped any of Qt's image format plugins, which Qt loads all at once
// the first time it asks them whether they read a file.
inline bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read the process's mappings");
    return maps.readAll().contains("/imageformats/");
}

} // namespace vorbel::testing
