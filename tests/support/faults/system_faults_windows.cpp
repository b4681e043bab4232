// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no preloading: the test process points its own imports of the system's file calls
// at the fault versions below, those of the program (the core is linked into it) and those of
// Qt's core library, which opens, reads, writes and resizes the files the program asks for.
#include "system_faults.h"

#include "fault_counts.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorbel::testing {

namespace {

// Points the calls `module` makes to the system function `name` at `replacement`; returns the
// function they reached before, or null when the module does not call it.
void* redirectImport(HMODULE module, const char* name, void* replacement) {
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const auto* library =
        reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
    for (; library->Name != 0; ++library) {
        const auto* lookups =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; lookups->u1.AddressOfData != 0; ++lookups, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(lookups->u1.Ordinal))
                continue;
            const auto* const byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + lookups->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0)
                continue;
            auto& slot = addresses->u1.Function;
            DWORD protection = 0;
            VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection);
            auto* const before = reinterpret_cast<void*>(slot);
            slot = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot, sizeof slot, protection, &protection);
            return before;
        }
    }
    return nullptr;
}

// The program and Qt's core library, whose calls to the system's file functions are redirected.
HMODULE modules[2];

// Redirects `name` in every module that calls it; returns the system's own function.
template <class Call> Call redirect(const char* name, Call replacement) {
    void* system = nullptr;
    for (const auto module : modules) {
        if (auto* const before =
                module ? redirectImport(module, name, reinterpret_cast<void*>(replacement))
                       : nullptr)
            system = before;
    }
    if (!system)
        throw std::logic_error(std::string("nothing here calls ") + name);
    return reinterpret_cast<Call>(system);
}

// The reason every fault below fails a call with.
constexpr DWORD IoError = ERROR_IO_DEVICE;

FlushFailures failingFlushes;

// An action of the test's, run once when its moment comes, before the call that brings it.
class Hook {
public:
    void set(std::function<void()> action) {
        const std::lock_guard lock(m_lock);
        m_action = std::move(action);
        m_armed = static_cast<bool>(m_action);
    }
    void run() {
        std::function<void()> action;
        {
            const std::lock_guard lock(m_lock);
            action = std::exchange(m_action, {});
            m_armed = false;
        }
        if (action)
            action();
    }
    [[nodiscard]] bool armed() const { return m_armed.load(std::memory_order_relaxed); }

private:
    std::mutex m_lock;
    std::function<void()> m_action;
    std::atomic<bool> m_armed{false};
};

Hook beforeFlush;
Hook beforeOpen;
Hook atEnd;
Countdown endsBeforeHook;

Hook beforeWrite;

// The save the faults below watch, and its folder, as the system names them for an open handle,
// without the "\\?\" that it puts before the drive: the calls that write the save, the files
// beside it, and the folder itself are watched.
std::mutex watchLock;
std::wstring watchedPath;
std::wstring watchedFolder;
std::atomic<bool> watching{false};

std::atomic<bool> writesFail{false};
WriteKill writeKill;
// The file made right before a kill inside a call.
std::wstring insideKillMark;

// The write-side calls since the trace began, one line each.
std::mutex traceLock;
QStringList trace;
std::atomic<bool> tracing{false};

// The long paths that the program's own code handed to the system without the extended form.
std::mutex shortFormLock;
QStringList shortForms;

std::wstring withoutLongPathMark(std::wstring path) {
    constexpr std::wstring_view Mark = L"\\\\?\\";
    if (path.starts_with(Mark))
        path.erase(0, Mark.size());
    return path;
}

std::wstring pathOf(HANDLE handle) {
    wchar_t path[MAX_PATH * 2];
    constexpr auto Room = static_cast<DWORD>(std::size(path));
    const auto length = GetFinalPathNameByHandleW(handle, path, Room, 0);
    return length > 0 && length < Room ? withoutLongPathMark(std::wstring(path, length))
                                       : std::wstring();
}

std::wstring folderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool isWatchedPath(const std::wstring& path) {
    const std::lock_guard lock(watchLock);
    return _wcsicmp(path.c_str(), watchedPath.c_str()) == 0 ||
           _wcsicmp(path.c_str(), watchedFolder.c_str()) == 0 ||
           _wcsicmp(folderOf(path).c_str(), watchedFolder.c_str()) == 0;
}

bool isWatched(HANDLE handle) {
    return watching.load(std::memory_order_relaxed) && GetFileType(handle) == FILE_TYPE_DISK &&
           isWatchedPath(pathOf(handle));
}

// The full path a name leads to, without the extended form's mark.
std::wstring fullPathOf(LPCWSTR path) {
    wchar_t full[MAX_PATH * 4];
    const auto length = GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
    return length > 0 && length < std::size(full) ? withoutLongPathMark(std::wstring(full, length))
                                                  : std::wstring();
}

bool isWatchedName(LPCWSTR path) {
    return watching.load(std::memory_order_relaxed) && path && isWatchedPath(fullPathOf(path));
}

bool isTheSave(LPCWSTR path) {
    if (!watching.load(std::memory_order_relaxed) || !path)
        return false;
    const auto full = fullPathOf(path);
    const std::lock_guard lock(watchLock);
    return _wcsicmp(full.c_str(), watchedPath.c_str()) == 0;
}

// Keeps the line "call first [second]" and what `more` adds, the names without their folder.
void note(const char* call, const std::wstring& first, const std::wstring& second = {},
          const char* more = "") {
    if (!tracing.load(std::memory_order_relaxed))
        return;
    const auto name = [](const std::wstring& path) {
        const bool folder = _wcsicmp(path.c_str(), watchedFolder.c_str()) == 0;
        return folder ? QStringLiteral("<folder>")
                      : QString::fromStdWString(path.substr(path.find_last_of(L'\\') + 1));
    };
    auto line = QString::fromLatin1(call) + QLatin1Char(' ') + name(first);
    if (!second.empty())
        line += QLatin1Char(' ') + name(second);
    line += QLatin1String(more);
    const std::lock_guard lock(traceLock);
    trace.append(line);
}

// Before a write-side call on the save or beside it: the test's action for that moment.
void writing() {
    if (beforeWrite.armed())
        beforeWrite.run();
}

// Counts a write-side call on the save or beside it that has returned, and ends the process
// without any chance to clean up when it was the last one allowed.
void wrote() {
    if (writeKill.afterCall())
        TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
}

// Notes a long path that the program's own code, not Qt's, handed to the system in the short
// form, which the system refuses past 260 characters.
void checkForm(const void* caller, LPCWSTR path) {
    HMODULE module = nullptr;
    if (!path || std::wcslen(path) < MAX_PATH || std::wcsncmp(path, L"\\\\?\\", 4) == 0 ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(caller), &module) ||
        module != GetModuleHandleW(nullptr))
        return;
    const std::lock_guard lock(shortFormLock);
    shortForms.append(QString::fromWCharArray(path));
}

// Whether the file position of the handle stands at the end of its file.
bool reachedTheEnd(HANDLE handle) {
    LARGE_INTEGER position{};
    LARGE_INTEGER size{};
    return SetFilePointerEx(handle, {}, &position, FILE_CURRENT) && GetFileSizeEx(handle, &size) &&
           position.QuadPart >= size.QuadPart;
}

using FlushCall = BOOL(WINAPI*)(HANDLE);
using MoveCall = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
using ReplaceCall = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID);
using DeleteCall = BOOL(WINAPI*)(LPCWSTR);
using AttributesCall = DWORD(WINAPI*)(LPCWSTR);
using InformationCall = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
using WriteCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using ReadCall = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
using ResizeCall = BOOL(WINAPI*)(HANDLE);
using OpenCall = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                 HANDLE);

FlushCall systemFlush = nullptr;
WriteCall systemWrite = nullptr;
ReadCall systemRead = nullptr;
ResizeCall systemResize = nullptr;
OpenCall systemOpen = nullptr;
MoveCall systemMove = nullptr;
ReplaceCall systemReplace = nullptr;
DeleteCall systemDelete = nullptr;
AttributesCall systemAttributes = nullptr;
InformationCall systemInformation = nullptr;

// A call that changes the file behind `handle` otherwise than by writing bytes to it.
template <class Call> BOOL changeWatched(const char* name, HANDLE handle, Call call) {
    const bool watched = isWatched(handle);
    std::wstring path;
    if (watched) {
        path = pathOf(handle);
        writing();
    }
    const auto result = call();
    if (watched) {
        note(name, path);
        wrote();
    }
    return result;
}

BOOL WINAPI faultyFlush(HANDLE handle) {
    beforeFlush.run();
    const bool watched = isWatched(handle);
    if (watched)
        writing();
    if (failingFlushes.next()) {
        SetLastError(IoError);
        return FALSE;
    }
    const auto result = systemFlush(handle);
    if (watched) {
        note("fsync", pathOf(handle));
        wrote();
    }
    return result;
}

BOOL WINAPI faultyWrite(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD written,
                        LPOVERLAPPED overlapped) {
    if (!isWatched(handle))
        return systemWrite(handle, bytes, count, written, overlapped);
    writing();
    if (writesFail.load(std::memory_order_relaxed)) {
        SetLastError(IoError);
        return FALSE;
    }
    note("pwrite", pathOf(handle));
    if (writeKill.inCall(count)) {
        systemWrite(handle, bytes, count / 2, written, overlapped);
        const auto mark = systemOpen(insideKillMark.c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (mark != INVALID_HANDLE_VALUE)
            CloseHandle(mark);
        TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
    }
    const auto result = systemWrite(handle, bytes, count, written, overlapped);
    wrote();
    return result;
}

BOOL WINAPI countedResize(HANDLE handle) {
    return changeWatched("ftruncate", handle, [&] { return systemResize(handle); });
}

BOOL WINAPI countedInformation(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                               DWORD size) {
    return changeWatched("setinformation", handle,
                         [&] { return systemInformation(handle, kind, information, size); });
}

BOOL WINAPI countedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const auto* const caller = __builtin_return_address(0);
    checkForm(caller, from);
    checkForm(caller, to);
    const bool watched = isWatchedName(from) || isWatchedName(to);
    const auto fromPath = fullPathOf(from);
    const auto toPath = to ? fullPathOf(to) : std::wstring();
    if (watched)
        writing();
    const auto result = systemMove(from, to, flags);
    if (watched) {
        note("rename", fromPath, toPath,
             (flags & MOVEFILE_WRITE_THROUGH) != 0 ? " write-through" : "");
        wrote();
    }
    return result;
}

// The system's replacement of the save by another file, the save set aside under `backup`.
BOOL WINAPI countedReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                           LPVOID exclude, LPVOID reserved) {
    const auto* const caller = __builtin_return_address(0);
    checkForm(caller, replaced);
    checkForm(caller, replacement);
    if (backup)
        checkForm(caller, backup);
    const bool watched = isWatchedName(replaced) || isWatchedName(replacement);
    const auto fromPath = fullPathOf(replacement);
    const auto toPath = fullPathOf(replaced);
    if (watched)
        writing();
    const auto result = systemReplace(replaced, replacement, backup, flags, exclude, reserved);
    if (watched) {
        note("replace", fromPath, toPath);
        wrote();
    }
    return result;
}

BOOL WINAPI countedDelete(LPCWSTR path) {
    checkForm(__builtin_return_address(0), path);
    const bool watched = isWatchedName(path);
    const auto full = fullPathOf(path);
    if (watched)
        writing();
    const auto result = systemDelete(path);
    if (watched) {
        note("unlink", full);
        wrote();
    }
    return result;
}

DWORD WINAPI checkedAttributes(LPCWSTR path) {
    checkForm(__builtin_return_address(0), path);
    return systemAttributes(path);
}

BOOL WINAPI watchedRead(HANDLE handle, LPVOID bytes, DWORD count, LPDWORD got,
                        LPOVERLAPPED overlapped) {
    const auto result = systemRead(handle, bytes, count, got, overlapped);
    if (result && atEnd.armed() && isWatched(handle) && reachedTheEnd(handle) &&
        endsBeforeHook.last())
        atEnd.run();
    return result;
}

HANDLE WINAPI watchedOpen(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE pattern) {
    checkForm(__builtin_return_address(0), path);
    if (beforeOpen.armed() && isTheSave(path))
        beforeOpen.run();
    // Making a file beside the save is a write-side call.
    const bool creates =
        disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING && isWatchedName(path);
    if (creates)
        writing();
    const auto handle = systemOpen(path, access, share, security, disposition, flags, pattern);
    if (creates) {
        note("create", fullPathOf(path));
        wrote();
    }
    return handle;
}

void installOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        modules[0] = GetModuleHandleW(nullptr);
        modules[1] = GetModuleHandleW(L"Qt6Core.dll");
        systemFlush = redirect<FlushCall>("FlushFileBuffers", faultyFlush);
        systemWrite = redirect<WriteCall>("WriteFile", faultyWrite);
        systemRead = redirect<ReadCall>("ReadFile", watchedRead);
        systemResize = redirect<ResizeCall>("SetEndOfFile", countedResize);
        systemOpen = redirect<OpenCall>("CreateFileW", watchedOpen);
        systemMove = redirect<MoveCall>("MoveFileExW", countedMove);
        systemReplace = redirect<ReplaceCall>("ReplaceFileW", countedReplace);
        systemDelete = redirect<DeleteCall>("DeleteFileW", countedDelete);
        systemAttributes = redirect<AttributesCall>("GetFileAttributesW", checkedAttributes);
        systemInformation =
            redirect<InformationCall>("SetFileInformationByHandle", countedInformation);
    });
}

// Watches the file at `path` from now on, as the system names it once it is open.
void watch(const QString& path) {
    installOnce();
    const auto native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.toStdString());
    auto named = pathOf(file);
    CloseHandle(file);
    const std::lock_guard lock(watchLock);
    watchedPath = std::move(named);
    watchedFolder = folderOf(watchedPath);
    watching = !watchedPath.empty();
}

} // namespace

bool systemFaultsAvailable() {
    installOnce();
    return true;
}

QString ioErrorReason() {
    return qt_error_string(static_cast<int>(IoError));
}

FailingFlushes::FailingFlushes(int count) {
    installOnce();
    failingFlushes.set(count);
}

FailingFlushes::~FailingFlushes() {
    failingFlushes.set(0);
}

FailingWrites::FailingWrites(const QString& path) {
    watch(path);
    writesFail = true;
}

FailingWrites::~FailingWrites() {
    writesFail = false;
}

void beforeNextFlush(std::function<void()> action) {
    installOnce();
    beforeFlush.set(std::move(action));
}

void beforeNextOpen(const QString& path, std::function<void()> action) {
    watch(path);
    beforeOpen.set(std::move(action));
}

void atEndOfFile(const QString& path, int nth, std::function<void()> action) {
    watch(path);
    endsBeforeHook.set(nth);
    atEnd.set(std::move(action));
}

void beforeNextWrite(const QString& path, std::function<void()> action) {
    watch(path);
    beforeWrite.set(std::move(action));
}

void forgetPendingFaults() {
    beforeFlush.set({});
    beforeOpen.set({});
    atEnd.set({});
    beforeWrite.set({});
    writesFail = false;
    writeKill.set(0, false);
    tracing = false;
}

void killAfterWrites(const QString& path, long count) {
    watch(path);
    writeKill.set(count, false);
}

void killInsideWrite(const QString& path, long count, const QString& mark) {
    watch(path);
    insideKillMark = QDir::toNativeSeparators(mark).toStdWString();
    writeKill.set(count, true);
}

// The program copies through a buffer of its own on Windows: there is no copy in the kernel to
// take away.
NoKernelCopy::NoKernelCopy(const QString& path) {
    watch(path);
}

NoKernelCopy::~NoKernelCopy() = default;

void startTrace(const QString& path) {
    watch(path);
    const std::lock_guard lock(traceLock);
    trace.clear();
    tracing = true;
}

QStringList writeTrace() {
    tracing = false;
    const std::lock_guard lock(traceLock);
    return trace;
}

std::optional<QStringList> longPathsInShortForm() {
    installOnce();
    const std::lock_guard lock(shortFormLock);
    return shortForms;
}

} // namespace vorbel::testing
