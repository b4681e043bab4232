// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

// Places on Linux where a save may lie that take new files otherwise than a folder of the system's
// own disk: a folder that keeps every name it has.
namespace vorbel::testing {

// While it lives, the folder at `path` is append-only (chattr +a): names can be made in it, none
// removed or renamed over. Empty, with the reason in `why`, where the test is not root or the
// file system has no such flag.
class AppendOnlyFolder {
public:
    static std::unique_ptr<AppendOnlyFolder> make(const QString& path, QString& why);
    ~AppendOnlyFolder();

    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

private:
    explicit AppendOnlyFolder(QString path)
        : m_path(std::move(path)) {}

    QString m_path;
};

} // namespace vorbel::testing
