// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on Windows. Every path handed to the system is in its extended form
// ("\\?\C:\..."), as Qt's own are, so that no path is too long for a call that Qt does not make.
// The save's folder is held open without leave to delete it, so that nobody can rename it or put
// another in its place while a command runs.
#include "native_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vorbel::native {

namespace {

const QString Directory = QStringLiteral("It is a directory, not a file.");
const QString NotARegularFile = QStringLiteral("It is not a regular file.");

// The absolute path in the form that lifts the system's limit of 260 characters.
std::wstring extendedPath(const QString& path) {
    const auto native =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QStringLiteral("\\\\")))
        return L"\\\\?\\UNC\\" + native.mid(2).toStdWString();
    return L"\\\\?\\" + native.toStdWString();
}

QString lastReason() {
    return qt_error_string(static_cast<int>(GetLastError()));
}

// Whether the last call failed for want of a right or of room, which a write in place may not
// need.
Progress stopped(QString& reason) {
    const auto error = GetLastError();
    reason = lastReason();
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_SAME_DEVICE:
        return Progress::WriteInPlace;
    default:
        return Progress::Failed;
    }
}

HANDLE handleOf(const OpenFile& file) {
    return reinterpret_cast<HANDLE>(file.handle());
}

std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                        info.nNumberOfLinks};
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

// Reads what there is of `buffer.size()` bytes at `offset`: how many came, or -1.
std::int64_t readFrom(HANDLE handle, std::int64_t offset, std::span<Byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        auto place = at(offset + static_cast<std::int64_t>(filled));
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, buffer.data() + filled, wanted, &got, &place)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return -1;
        }
        if (got == 0)
            break;
        filled += got;
    }
    return static_cast<std::int64_t>(filled);
}

// Writes `bytes` at `offset`; returns how many of them were written, all unless the last error
// says why.
std::size_t writeFrom(HANDLE handle, std::int64_t offset, ByteRun bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto place = at(offset + static_cast<std::int64_t>(written));
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + written, wanted, &put, &place))
            break;
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            break;
        }
        written += put;
    }
    return written;
}

bool writeAllAt(HANDLE handle, std::int64_t offset, ByteRun bytes) {
    return writeFrom(handle, offset, bytes) == bytes.size();
}

// The path of `name` in the save's folder.
std::wstring pathIn(const SavePlace& place, const QString& name) {
    return extendedPath(place.folderPath + QLatin1Char('/') + name);
}

// The new files of this program: a dot, the program's name, 16 hex digits of a random number and
// ".new", short enough to stand beside a save of any name's length.
const QString NewFilePattern = QStringLiteral(".vorbel-????????????????.new");

QString freshNewFileName() {
    static std::mt19937_64 random{std::random_device{}()};
    return QStringLiteral(".vorbel-%1.new").arg(random(), 16, 16, QLatin1Char('0'));
}

bool isNewFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\.vorbel-[0-9a-f]{16}\\.new$"));
    return pattern.match(name).hasMatch();
}

// Opens the regular file at the extended path `name` for reading and writing.
std::optional<OpenFile> openRegularFile(const std::wstring& name, bool& busy, QString& reason) {
    // Others may read the save meanwhile, but neither write it nor put another file in its place.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        busy = GetLastError() == ERROR_SHARING_VIOLATION;
        reason = lastReason();
        const auto attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            reason = Directory;
        return std::nullopt;
    }
    OpenFile file(reinterpret_cast<std::intptr_t>(handle));
    // A disk file, not a console, a pipe or a device.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        reason = NotARegularFile;
        return std::nullopt;
    }
    return file;
}

} // namespace

void OpenFile::close() {
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_handle, Invalid)));
}

bool nameReadsBack(const QString&) {
    // The system's own names are UTF-16, as a QString is.
    return true;
}

std::optional<SavePlace> openPlace(const QString& path, QString& reason) {
    const QFileInfo info(path);
    SavePlace place{OpenFile(), info.absolutePath(), info.fileName()};
    if (place.name.isEmpty()) {
        reason = Directory;
        return std::nullopt;
    }
    const HANDLE folder = CreateFileW(extendedPath(place.folderPath).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        reason = lastReason();
        return std::nullopt;
    }
    place.folder = OpenFile(reinterpret_cast<std::intptr_t>(folder));
    return place;
}

// The open save's sharing keeps the turns: a second run's open fails as Busy.
bool takeTurn(const SavePlace&) {
    return true;
}

void giveTurnBack(const SavePlace&) {}

std::optional<OpenedSave> openSave(const SavePlace& place, OpenFailure& failure, QString& reason) {
    const auto name = pathIn(place, place.name);
    bool busy = false;
    auto file = openRegularFile(name, busy, reason);
    failure = busy ? OpenFailure::Busy : OpenFailure::Refused;
    LARGE_INTEGER length{};
    if (file && !GetFileSizeEx(handleOf(*file), &length)) {
        reason = NotARegularFile;
        file.reset();
    }
    if (!file)
        return std::nullopt;
    const auto attributes = GetFileAttributesW(name.c_str());
    return OpenedSave{std::move(*file), length.QuadPart, length.QuadPart,
                      attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
}

std::optional<FileIdentity> identityOf(const OpenFile& file) {
    return identityOf(handleOf(file));
}

std::optional<FileIdentity> identityOf(const QString& path) {
    // No access asked for: only the file's information is read.
    const HANDLE handle = CreateFileW(extendedPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> identityAt(const SavePlace& place, bool) {
    return identityOf(place.folderPath + QLatin1Char('/') + place.name);
}

std::optional<std::int64_t> lengthOf(const OpenFile& file) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handleOf(file), &length))
        return std::nullopt;
    return std::int64_t{length.QuadPart};
}

std::optional<std::int64_t> readAt(const OpenFile& file, std::int64_t offset,
                                   std::span<Byte> buffer, QString& reason) {
    const auto got = readFrom(handleOf(file), offset, buffer);
    if (got < 0) {
        reason = lastReason();
        return std::nullopt;
    }
    return got;
}

std::size_t writeAt(const OpenFile& file, std::int64_t offset, ByteRun bytes, QString& reason) {
    const auto written = writeFrom(handleOf(file), offset, bytes);
    if (written < bytes.size())
        reason = lastReason();
    return written;
}

bool resize(const OpenFile& file, std::int64_t length, QString& reason) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    if (SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end))
        return true;
    reason = lastReason();
    return false;
}

bool flushToDevice(const OpenFile& file, QString& reason) {
    if (FlushFileBuffers(handleOf(file)))
        return true;
    reason = lastReason();
    return false;
}

bool folderTakesNoNewFile(const SavePlace&) {
    return false;
}

void removeLeftovers(const SavePlace& place, const OpenFile&) {
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(pathIn(place, NewFilePattern).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        const auto name = QString::fromWCharArray(found.cFileName);
        // This program's new files, and the old saves it set aside for a moment, are regular
        // files of its pattern.
        constexpr DWORD NotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (isNewFileName(name) && (found.dwFileAttributes & NotAFile) == 0)
            DeleteFileW(pathIn(place, name).c_str());
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
}

struct NewFile::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
    // Whether it is kept by its name alone, its handle closed for the replacement.
    bool named = false;
    // The save opened again once the new file took its place, to flush.
    HANDLE replaced = INVALID_HANDLE_VALUE;
    // The save's times of creation and its attributes, which the new file takes on.
    FILE_BASIC_INFO saveInfo{};

    ~State() {
        if (named)
            DeleteFileW(path.c_str());
        if (handle == INVALID_HANDLE_VALUE)
            return;
        // Removed through its handle, so that no other file of its name can be removed instead.
        FILE_DISPOSITION_INFO removal{TRUE};
        SetFileInformationByHandle(handle, FileDispositionInfo, &removal, sizeof removal);
        CloseHandle(handle);
    }
};

NewFile::NewFile(const SavePlace& place)
    : m_place(place)
    , m_state(std::make_unique<State>()) {}

NewFile::~NewFile() = default;

Progress NewFile::create(QString& reason) {
    auto& state = *m_state;
    // Hidden until it takes the save's place, when it gets the save's attributes; shared for
    // deletion, so that it can be renamed while open.
    for (int attempt = 0; attempt < 100 && state.handle == INVALID_HANDLE_VALUE; ++attempt) {
        state.path = pathIn(m_place, freshNewFileName());
        state.handle = CreateFileW(state.path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (state.handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return state.handle != INVALID_HANDLE_VALUE ? Progress::Done : stopped(reason);
}

// The folder's access, which the new file takes on, is left as it is: the rename keeps it.
Progress NewFile::takeAccessOf(const OpenFile& save, QString& reason) {
    if (!GetFileInformationByHandleEx(handleOf(save), FileBasicInfo, &m_state->saveInfo,
                                      sizeof m_state->saveInfo))
        return stopped(reason);
    return Progress::Done;
}

Progress NewFile::copyFrom(const OpenFile& save, std::int64_t length, QString& reason) {
    const HANDLE saveHandle = handleOf(save);
    constexpr std::size_t Chunk = std::size_t{256} * 1024;
    thread_local std::vector<Byte> buffer(Chunk);
    for (std::int64_t offset = 0; offset < length;) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(length - offset, static_cast<std::int64_t>(Chunk)));
        const auto got = readFrom(saveHandle, offset, std::span(buffer.data(), wanted));
        if (got <= 0) {
            if (got == 0)
                SetLastError(ERROR_HANDLE_EOF);
            return stopped(reason);
        }
        if (!writeAllAt(m_state->handle, offset,
                        ByteRun(buffer.data(), static_cast<std::size_t>(got))))
            return stopped(reason);
        offset += got;
    }
    return Progress::Done;
}

Progress NewFile::write(std::int64_t offset, ByteRun bytes, QString& reason) {
    return writeAllAt(m_state->handle, offset, bytes) ? Progress::Done : stopped(reason);
}

// A file made by this user is this user's; the save's owner goes with the rename.
Progress NewFile::takeOwnerAndModeOf(const OpenFile&, QString&) {
    return Progress::Done;
}

Progress NewFile::flush(QString& reason) {
    return FlushFileBuffers(m_state->handle) ? Progress::Done : stopped(reason);
}

namespace {

// The class of SetFileInformationByHandle that renames with POSIX semantics, which MinGW's headers
// name only for later versions of Windows than they are set for.
constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames the file open as `handle` to `target` with POSIX semantics: the name goes over to it
// even where another program holds the old file open with leave to delete it.
bool renameOver(HANDLE handle, const std::wstring& target) {
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* const info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    return SetFileInformationByHandle(handle, RenameInfoEx, info,
                                      static_cast<DWORD>(buffer.size()));
}

} // namespace

Progress NewFile::replace(OpenFile& save, QString& reason) {
    auto& state = *m_state;
    // The save's creation time and attributes, its hidden mark gone; the times of its last change
    // are the new file's.
    auto basic = state.saveInfo;
    basic.LastAccessTime.QuadPart = 0;
    basic.LastWriteTime.QuadPart = 0;
    basic.ChangeTime.QuadPart = 0;
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(state.handle, FileBasicInfo, &basic, sizeof basic))
        return stopped(reason);
    // The save's own handle keeps every other program from replacing it, this one included, and
    // the system replaces only a file that nobody holds open: both are closed, the new file kept
    // by its name from here on. Once the replacement is made or refused, the save is opened again
    // as it was.
    save.close();
    CloseHandle(std::exchange(state.handle, INVALID_HANDLE_VALUE));
    state.named = true;
    const auto savePath = pathIn(m_place, m_place.name);
    // The system's own replacement keeps what the save is: its owner, its access list, its
    // streams, its encryption and compression. The old save goes under a name of the new files'
    // pattern for a moment, so that a failure halfway can put it back.
    const auto backup = pathIn(m_place, freshNewFileName());
    bool replaced = ReplaceFileW(savePath.c_str(), state.path.c_str(), backup.c_str(),
                                 REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                 nullptr, nullptr);
    if (replaced) {
        DeleteFileW(backup.c_str());
    } else if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The save went aside, and the new file could not take its name: the save comes back.
        MoveFileExW(backup.c_str(), savePath.c_str(), MOVEFILE_WRITE_THROUGH);
        SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    } else {
        // Another program holds the save open: a rename with POSIX semantics still goes through
        // where the system has one, and else one that writes through.
        const HANDLE renaming = CreateFileW(state.path.c_str(), DELETE | SYNCHRONIZE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
        replaced = renaming != INVALID_HANDLE_VALUE && renameOver(renaming, savePath);
        if (renaming != INVALID_HANDLE_VALUE)
            CloseHandle(renaming);
        replaced = replaced || MoveFileExW(state.path.c_str(), savePath.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    const auto progress = replaced ? Progress::Done : stopped(reason);
    state.named = !replaced;
    bool busy = false;
    QString again;
    if (auto opened = openRegularFile(savePath, busy, again))
        save = std::move(*opened);
    if (replaced)
        state.replaced = save.isOpen() ? handleOf(save) : INVALID_HANDLE_VALUE;
    return progress == Progress::WriteInPlace && !save.isOpen() ? Progress::Failed : progress;
}

// The replacement made the new save's name; flushing the file opened by it writes its entry too.
Progress NewFile::flushFolder(QString& reason) {
    if (m_state->replaced == INVALID_HANDLE_VALUE || FlushFileBuffers(m_state->replaced))
        return Progress::Done;
    reason = lastReason();
    return Progress::Unconfirmed;
}

} // namespace vorbel::native
