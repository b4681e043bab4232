// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on Windows. Every path handed to the system is in its extended form
// ("\\?\C:\..."), as Qt's own are, so that no path is too long for a call that Qt does not make.
#include "native_file.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>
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

} // namespace

void OpenFile::close() {
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_handle, Invalid)));
}

std::optional<OpenedFile> openRegularFile(const QString& path, QString& reason) {
    const auto name = extendedPath(path);
    // Others may read the save meanwhile, but neither write it nor put another file in its place.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastReason();
        const auto attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            reason = Directory;
        return std::nullopt;
    }
    OpenFile file(reinterpret_cast<std::intptr_t>(handle));
    // A disk file, not a console, a pipe or a device.
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        reason = NotARegularFile;
        return std::nullopt;
    }
    return OpenedFile{std::move(file), length.QuadPart, length.QuadPart};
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

// The open save keeps every other writer out: nothing to watch.
struct ChangeWatch::State {};

ChangeWatch::ChangeWatch() = default;
ChangeWatch::~ChangeWatch() = default;
ChangeWatch::ChangeWatch(ChangeWatch&& other) noexcept = default;
ChangeWatch& ChangeWatch::operator=(ChangeWatch&& other) noexcept = default;

ChangeWatch ChangeWatch::start(const OpenFile&, const QString&) {
    return {};
}

bool ChangeWatch::stillAsOpened(const OpenFile& file, const QString& path) const {
    const auto open = identityOf(file);
    const auto named = identityOf(path);
    return open && named && open->sameFileAs(*named) && open->names > 0;
}

namespace {

std::wstring newFilePath(const QString& savePath) {
    const QFileInfo info(savePath);
    return extendedPath(info.absolutePath() + QLatin1Char('/') + newFileName(info.fileName()));
}

} // namespace

void removeLeftNewFile(const QString& path) {
    DeleteFileW(newFilePath(path).c_str());
}

struct NewFile::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
    // The save's path as the command gave it, to open the save again after the rename.
    QString pathGiven;
    std::wstring savePath;
    // The save's times of creation and its attributes, which the new file takes on.
    FILE_BASIC_INFO saveInfo{};

    ~State() {
        if (handle == INVALID_HANDLE_VALUE)
            return;
        // Removed through its handle, so that no other file of its name can be removed instead.
        FILE_DISPOSITION_INFO removal{TRUE};
        SetFileInformationByHandle(handle, FileDispositionInfo, &removal, sizeof removal);
        CloseHandle(handle);
    }
};

NewFile::NewFile() = default;
NewFile::~NewFile() = default;

Progress NewFile::make(const OpenFile& save, const QString& path, QString& reason) {
    const HANDLE saveHandle = handleOf(save);
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const auto savePath = extendedPath(path);
    const auto attributes = GetFileAttributesW(savePath.c_str());
    if (!GetFileInformationByHandle(saveHandle, &info) ||
        !GetFileInformationByHandleEx(saveHandle, FileBasicInfo, &basic, sizeof basic) ||
        attributes == INVALID_FILE_ATTRIBUTES) {
        reason = lastReason();
        return Progress::Failed;
    }
    // Another name of the file would keep the old bytes, and a link would become a file.
    if (info.nNumberOfLinks > 1 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Progress::WriteInPlace;

    m_state = std::make_unique<State>();
    auto& state = *m_state;
    state.pathGiven = path;
    state.savePath = savePath;
    state.saveInfo = basic;
    state.path = newFilePath(path);
    // Shared for deletion, so that it can be renamed while open.
    state.handle = CreateFileW(state.path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state.handle == INVALID_HANDLE_VALUE)
        return stopped(reason);

    const auto length = lengthOf(save);
    if (!length)
        return stopped(reason);
    constexpr std::size_t Chunk = std::size_t{256} * 1024;
    thread_local std::vector<Byte> buffer(Chunk);
    for (std::int64_t offset = 0; offset < *length;) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(*length - offset, static_cast<std::int64_t>(Chunk)));
        const auto got = readFrom(saveHandle, offset, std::span(buffer.data(), wanted));
        if (got <= 0) {
            if (got == 0)
                SetLastError(ERROR_HANDLE_EOF);
            return stopped(reason);
        }
        if (!writeAllAt(state.handle, offset,
                        ByteRun(buffer.data(), static_cast<std::size_t>(got))))
            return stopped(reason);
        offset += got;
    }
    return Progress::Done;
}

Progress NewFile::write(std::int64_t offset, ByteRun bytes, QString& reason) {
    return writeAllAt(m_state->handle, offset, bytes) ? Progress::Done : stopped(reason);
}

Progress NewFile::flush(QString& reason) {
    return FlushFileBuffers(m_state->handle) ? Progress::Done : stopped(reason);
}

Progress NewFile::replace(OpenFile& save, QString& reason) {
    auto& state = *m_state;
    // The save's creation time and attributes; the times of its last change are the new file's.
    auto basic = state.saveInfo;
    basic.LastAccessTime.QuadPart = 0;
    basic.LastWriteTime.QuadPart = 0;
    basic.ChangeTime.QuadPart = 0;
    if (!SetFileInformationByHandle(state.handle, FileBasicInfo, &basic, sizeof basic))
        return stopped(reason);
    // The save's own handle keeps every other program from replacing it, this one included. Once
    // the rename is made or refused, the save is opened again as it was: the new file's own
    // handle may delete it, which would keep others from reading it.
    save.close();
    const bool renamed = MoveFileExW(state.path.c_str(), state.savePath.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    const auto progress = renamed ? Progress::Done : stopped(reason);
    if (renamed)
        CloseHandle(std::exchange(state.handle, INVALID_HANDLE_VALUE));
    QString again;
    if (auto opened = openRegularFile(state.pathGiven, again))
        save = std::move(opened->file);
    return progress == Progress::WriteInPlace && !save.isOpen() ? Progress::Failed : progress;
}

// The rename was made with write-through: it is on the storage device once it returned.
Progress NewFile::flushFolder(QString&) {
    return Progress::Done;
}

} // namespace vorbel::native
