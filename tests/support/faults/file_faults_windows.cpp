// SPDX-License-Identifier: GPL-3.0-or-later
// The file faults that Windows makes its own way, and those it cannot have: no FIFOs in its file
// system, symbolic links for administrators alone, new files owned as their folder says, and no
// small disk mounted for a test.
#include "file_faults.h"

#include "file_faults_shared.h"

#include <QDir>

#include <windows.h>

namespace vorbel::testing {

// The read-only attribute stops every writer.
bool file_faults::modeStopsWrites() {
    return true;
}

bool renameOver(const QString& from, const QString& to) {
    // The C library's rename refuses an existing target on Windows.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

bool makeFifo(const QString& path, QString& why) {
    Q_UNUSED(path);
    why = QStringLiteral("Windows has no FIFOs in its file system");
    return false;
}

bool makeHardLink(const QString& from, const QString& to, QString& why) {
    const bool made =
        CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                        nullptr) != 0;
    if (!made)
        why = QStringLiteral("the file system here has no hard links");
    return made;
}

bool linkToNullDevice(const QString& path, QString& why) {
    Q_UNUSED(path);
    why = QStringLiteral("on Windows only an administrator may make a symbolic link");
    return false;
}

std::unique_ptr<WithoutChownRight> WithoutChownRight::make(QString& why) {
    why = QStringLiteral("Windows gives a new file its owner from the folder, not from the save");
    return nullptr;
}

WithoutChownRight::~WithoutChownRight() = default;

bool giveToAnotherUser(const QString&) {
    return false;
}

std::unique_ptr<TinyDisk> TinyDisk::mount(QString& why, const QString& size) {
    Q_UNUSED(size);
    why = QStringLiteral("Windows mounts no small file system for a test");
    return nullptr;
}

// A file that another handle has open cannot be opened for exclusive use.
std::optional<int> descriptorsOpenOn(const QString& path) {
    const HANDLE file =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                    0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
        return 1;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<int> openDescriptorCount() {
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count))
        return std::nullopt;
    return static_cast<int>(count);
}

} // namespace vorbel::testing
