// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the file faults every system makes alike (file_faults.cpp) and those each system makes its
// own way (file_faults_linux.cpp, file_faults_windows.cpp) share.
namespace vorbel::testing::file_faults {

// Runs `program` and waits for it: whether it ended by itself with status 0.
bool run(const QString& program, const QStringList& arguments);

// Whether a file mode that refuses writes stops this process's own writes; each system's own.
[[nodiscard]] bool modeStopsWrites();

} // namespace vorbel::testing::file_faults
