// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no preloading: the test process points its own imports of the two system calls
// at the fault versions below, the flush in the program (the core is linked into it) and the
// close in Qt's core library, which closes the files the program opens.
#include "system_faults.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vorbel::testing {

namespace {

using FlushCall = BOOL(WINAPI*)(HANDLE);
using CloseCall = BOOL(WINAPI*)(HANDLE);

// Points the calls `module` makes to the system function `name` at `replacement`; returns the
// function they reached before, or null when the module does not call it.
void* redirectImport(HMODULE module, const char* name, void* replacement) {
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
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
            DWORD protection = 0;
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE,
                           &protection);
            auto* const before = reinterpret_cast<void*>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection,
                           &protection);
            return before;
        }
    }
    return nullptr;
}

template <class Call> Call redirect(const wchar_t* module, const char* name, Call replacement) {
    const auto handle = module ? GetModuleHandleW(module) : GetModuleHandleW(nullptr);
    const auto before =
        handle ? redirectImport(handle, name, reinterpret_cast<void*>(replacement)) : nullptr;
    if (!before)
        throw std::logic_error(std::string("no import of ") + name + " to point elsewhere");
    return reinterpret_cast<Call>(before);
}

// How many flushes fail from now on; a negative count fails them all.
std::atomic<int> failingFlushes{0};

bool flushFails() {
    auto count = failingFlushes.load();
    while (count != 0) {
        if (count < 0 || failingFlushes.compare_exchange_weak(count, count - 1))
            return true;
    }
    return false;
}

FlushCall realFlush = nullptr;

BOOL WINAPI faultyFlush(HANDLE file) {
    if (flushFails()) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    return realFlush(file);
}

std::mutex swapLock;
std::wstring swapPath;
std::wstring swapReplacement;
CloseCall realClose = nullptr;

// The path of the file an open handle is on, in the system's own spelling.
std::wstring pathOf(HANDLE handle) {
    wchar_t path[MAX_PATH * 2];
    constexpr auto Room = static_cast<DWORD>(std::size(path));
    const auto length = GetFinalPathNameByHandleW(handle, path, Room, 0);
    return length > 0 && length < Room ? std::wstring(path, length) : std::wstring();
}

BOOL WINAPI swappingClose(HANDLE handle) {
    std::wstring target;
    {
        const std::lock_guard lock(swapLock);
        if (!swapPath.empty() && GetFileType(handle) == FILE_TYPE_DISK)
            target = pathOf(handle);
    }
    const auto result = realClose(handle);
    const std::lock_guard lock(swapLock);
    if (!target.empty() && target == swapPath) {
        MoveFileExW(swapReplacement.c_str(), swapPath.c_str(), MOVEFILE_REPLACE_EXISTING);
        swapPath.clear();
    }
    return result;
}

void installOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        realFlush = redirect<FlushCall>(nullptr, "FlushFileBuffers", faultyFlush);
        realClose = redirect<CloseCall>(L"Qt6Core.dll", "CloseHandle", swappingClose);
    });
}

std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

bool systemFaultsAvailable() {
    installOnce();
    return true;
}

FailingFlushes::FailingFlushes(int count) {
    installOnce();
    failingFlushes = count;
}

FailingFlushes::~FailingFlushes() {
    failingFlushes = 0;
}

QString flushFailureReason() {
    return qt_error_string(ERROR_IO_DEVICE);
}

void swapOnClose(const QString& path, const QString& replacement) {
    installOnce();
    // The name the system gives an open handle, to compare the closed ones with.
    const HANDLE file = CreateFileW(nativePath(QFileInfo(path).absoluteFilePath()).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.toStdString());
    const auto target = pathOf(file);
    CloseHandle(file);
    const std::lock_guard lock(swapLock);
    swapPath = target;
    swapReplacement = nativePath(QFileInfo(replacement).absoluteFilePath());
}

} // namespace vorbel::testing
