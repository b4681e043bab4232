// SPDX-License-Identifier: GPL-3.0-or-later
// The journal file's calls on Windows. The folder is held open without leave to delete it, so
// that nobody can rename it or put another in its place while the journal's path is in use; the
// journal is made with write-through, so that its name, its bytes and its removal reach the device
// as they are made.
#include "journal_file.h"

#include "rollback_journal.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vorbel::native {

namespace {

// A journal larger than this is none of ours: a write's runs are records and the bytes between.
constexpr std::int64_t LargestJournal = std::int64_t{256} * 1024 * 1024;

HANDLE handleOf(const OpenFile& file) {
    return reinterpret_cast<HANDLE>(file.handle());
}

QString lastReason() {
    return qt_error_string(static_cast<int>(GetLastError()));
}

// Whether the last call failed for want of a right, of room or of the name, which the write in
// place can do without.
bool notHere() {
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return true;
    default:
        return false;
    }
}

// The path of the open file as the system names it, in the extended form ("\\?\C:\...").
std::wstring finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const auto length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

std::wstring journalPath(const OpenFile& folder, const QString& name) {
    auto path = finalPathOf(handleOf(folder));
    // Only a drive's root ends in a separator.
    if (!path.ends_with(L'\\'))
        path += L'\\';
    return path + name.toStdWString();
}

// Removes the open file when its handle is closed, through the handle, so that no other file of
// its name can be removed instead.
bool removeOnClose(HANDLE handle) {
    FILE_DISPOSITION_INFO removal{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &removal, sizeof removal);
}

} // namespace

std::optional<JournalPlace> journalPlaceOf(const SavePlace&, const OpenFile& save) {
    const auto path = finalPathOf(handleOf(save));
    const auto slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash == 0)
        return std::nullopt;
    // A drive's root is named with its separator: without, the name is the volume's.
    const auto folderPath = path.substr(0, path[slash - 1] == L':' ? slash + 1 : slash);
    const HANDLE folder =
        CreateFileW(folderPath.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Names differ in case only where they name one file: the journal's name is of the name
    // folded, as the system has it on the disk.
    const auto name = QString::fromStdWString(path.substr(slash + 1)).toCaseFolded();
    return JournalPlace{OpenFile(reinterpret_cast<std::intptr_t>(folder)),
                        journalNameFor(name.toUtf8())};
}

struct JournalFile::State {
    JournalPlace place;
    OpenFile file;
};

JournalFile::JournalFile() = default;
JournalFile::~JournalFile() = default;
JournalFile::JournalFile(JournalFile&& other) noexcept = default;
JournalFile& JournalFile::operator=(JournalFile&& other) noexcept = default;

JournalFile::Made JournalFile::make(JournalPlace place, const OpenFile&, ByteRun bytes,
                                    QString& reason) {
    // Others may read it, but neither write it nor remove it while this run holds it: a run that
    // finds it so leaves it to this one.
    const HANDLE handle =
        CreateFileW(journalPath(place.folder, place.name).c_str(),
                    GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastReason();
        return notHere() ? Made::NotHere : Made::Failed;
    }
    OpenFile file(reinterpret_cast<std::intptr_t>(handle));
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + written,
                       static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30)),
                       &put, nullptr) ||
            put == 0)
            break;
        written += put;
    }
    if (written == bytes.size() && FlushFileBuffers(handle)) {
        m_state = std::make_unique<State>(State{std::move(place), std::move(file)});
        return Made::Done;
    }
    reason = lastReason();
    const bool noRoom =
        GetLastError() == ERROR_DISK_FULL || GetLastError() == ERROR_HANDLE_DISK_FULL;
    removeOnClose(handle);
    return noRoom ? Made::NotHere : Made::Failed;
}

bool JournalFile::find(JournalPlace place, const OpenFile&) {
    // The link itself where the name is one, and no directory: neither is taken for a journal.
    const HANDLE handle =
        CreateFileW(journalPath(place.folder, place.name).c_str(), GENERIC_READ | DELETE,
                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    OpenFile file(reinterpret_cast<std::intptr_t>(handle));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info) || GetFileType(handle) != FILE_TYPE_DISK ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        info.nNumberOfLinks != 1 ||
        ((std::int64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow) > LargestJournal)
        return false;
    m_state = std::make_unique<State>(State{std::move(place), std::move(file)});
    return true;
}

std::optional<QByteArray> JournalFile::read(QString& reason) const {
    const HANDLE handle = handleOf(m_state->file);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        reason = lastReason();
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(std::min(size.QuadPart, LargestJournal)), '\0');
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(filled);
        place.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(filled) >> 32);
        DWORD got = 0;
        if (!ReadFile(handle, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                      &got, &place)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            reason = lastReason();
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

JournalFile::Removed JournalFile::remove(QString& reason) {
    if (!m_state)
        return Removed::Done;
    if (!removeOnClose(handleOf(m_state->file))) {
        reason = lastReason();
        return Removed::Failed;
    }
    m_state.reset();
    return Removed::Done;
}

} // namespace vorbel::native
