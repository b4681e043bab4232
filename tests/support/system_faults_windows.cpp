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

// The save the faults below watch, as the system names it for an open handle, without the
// "\\?\" that it puts before the drive.
std::mutex watchLock;
std::wstring watchedPath;
std::atomic<bool> watching{false};

std::atomic<bool> writesFail{false};
Countdown writeCallsBeforeKill;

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

bool isWatchedPath(const std::wstring& path) {
    const std::lock_guard lock(watchLock);
    return _wcsicmp(path.c_str(), watchedPath.c_str()) == 0;
}

bool isWatched(HANDLE handle) {
    return watching.load(std::memory_order_relaxed) && GetFileType(handle) == FILE_TYPE_DISK &&
           isWatchedPath(pathOf(handle));
}

// Counts a write-side call on the watched save that has returned, and ends the process without
// any chance to clean up when it was the last one allowed.
void wrote(HANDLE handle) {
    if (!writeCallsBeforeKill.running() || !isWatched(handle))
        return;
    if (writeCallsBeforeKill.last())
        TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
}

// Whether the file position of the handle stands at the end of its file.
bool reachedTheEnd(HANDLE handle) {
    LARGE_INTEGER position{};
    LARGE_INTEGER size{};
    return SetFilePointerEx(handle, {}, &position, FILE_CURRENT) && GetFileSizeEx(handle, &size) &&
           position.QuadPart >= size.QuadPart;
}

using FlushCall = BOOL(WINAPI*)(HANDLE);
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

BOOL WINAPI faultyFlush(HANDLE handle) {
    beforeFlush.run();
    if (failingFlushes.next()) {
        SetLastError(IoError);
        return FALSE;
    }
    const auto result = systemFlush(handle);
    wrote(handle);
    return result;
}

BOOL WINAPI faultyWrite(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD written,
                        LPOVERLAPPED overlapped) {
    if (writesFail.load(std::memory_order_relaxed) && isWatched(handle)) {
        SetLastError(IoError);
        return FALSE;
    }
    const auto result = systemWrite(handle, bytes, count, written, overlapped);
    wrote(handle);
    return result;
}

BOOL WINAPI countedResize(HANDLE handle) {
    const auto result = systemResize(handle);
    wrote(handle);
    return result;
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
    if (beforeOpen.armed()) {
        wchar_t full[MAX_PATH * 2];
        const auto length =
            GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
        if (length > 0 && length < std::size(full) &&
            isWatchedPath(withoutLongPathMark(std::wstring(full, length))))
            beforeOpen.run();
    }
    return systemOpen(path, access, share, security, disposition, flags, pattern);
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

void forgetPendingFaults() {
    beforeFlush.set({});
    beforeOpen.set({});
    atEnd.set({});
    writesFail = false;
    writeCallsBeforeKill.set(0);
}

void killAfterWrites(const QString& path, long count) {
    watch(path);
    writeCallsBeforeKill.set(count);
}

} // namespace vorbel::testing
