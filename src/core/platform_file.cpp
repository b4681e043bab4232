/*
 * Wraps one open file in direct system calls: reads and writes at given offsets, resizing, a flush
 * to the device and a read-only mapping, once for Windows and once for POSIX systems. openExisting
 * has to succeed before the calls that touch the file, as they work on m_handle, where -1 means
 * that nothing is open. A failing call stores its reason in m_error through fail and returns
 * false, -1 or null. Mapped bytes are meant to be read inside readMappedBytes, which on POSIX
 * reports a page lost to truncation as false.
 */
#include "platform_file.h"

#include <QFile>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorbel::platform {

namespace {

const QString DirectoryReason = QStringLiteral("It is a directory, not a file.");
const QString NotRegularReason = QStringLiteral("It is not a regular file.");
// A write call that reports success for no bytes would otherwise be retried for ever.
const QString NothingWrittenReason = QStringLiteral("The system wrote nothing.");

} // namespace

// The source is left with -1 and null, so its destructor does not close what now belongs here. The
// view keeps its address, so pointers into it stay valid.
NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
    , m_mapping(std::exchange(other.m_mapping, -1))
    , m_view(std::exchange(other.m_view, nullptr))
    , m_viewLength(std::exchange(other.m_viewLength, 0))
    , m_error(std::move(other.m_error)) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    // Without this test a self-move would close its own file. The old handle and mapping are
    // released before they are overwritten, or they would leak.
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, -1);
        m_mapping = std::exchange(other.m_mapping, -1);
        m_view = std::exchange(other.m_view, nullptr);
        m_viewLength = std::exchange(other.m_viewLength, 0);
        m_error = std::move(other.m_error);
    }
    return *this;
}

NativeFile::~NativeFile() {
    close();
}

// Always returns false, so a bool method can store the reason and end in one expression, as in
// "call || fail()".
bool NativeFile::fail(QString reason) {
    m_error = std::move(reason);
    return false;
}

#ifdef Q_OS_WIN

namespace {

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The offset travels with each call in two 32-bit halves, so no seek is needed: 0x100000002 gives
// Offset 2 and OffsetHigh 1.
OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

// Reads and writes go in pieces a DWORD can count.
constexpr std::size_t Piece = std::size_t{1} << 30;

} // namespace

bool NativeFile::fail() {
    return fail(qt_error_string(static_cast<int>(GetLastError())));
}

bool NativeFile::openExisting(const QString& path) {
    const auto* name = reinterpret_cast<LPCWSTR>(path.utf16());
    const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // CreateFileW does not open a directory without backup semantics, and its error code does
        // not name the cause, so the attributes are asked.
        const auto attributes = GetFileAttributesW(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return fail(DirectoryReason);
        return fail();
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return fail(NotRegularReason);
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

std::int64_t NativeFile::size() {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handleOf(m_handle), &length)) {
        fail();
        return -1;
    }
    return length.QuadPart;
}

// Reads on until the buffer is full or the file ends, so a count below the buffer's size means the
// end was reached; -1 means failure.
std::int64_t NativeFile::readAt(std::int64_t offset, std::span<Byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        auto overlapped = at(offset + static_cast<std::int64_t>(filled));
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(buffer.size() - filled, Piece));
        if (!ReadFile(handleOf(m_handle), buffer.data() + filled, wanted, &got, &overlapped)) {
            // A read that starts at or past the end may fail with this code instead of succeeding
            // with 0 bytes; both count as the end.
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            fail();
            return -1;
        }
        if (got == 0)
            break;
        filled += got;
    }
    return static_cast<std::int64_t>(filled);
}

// Pieces written before a failure stay in the file. An empty run succeeds without a system call.
bool NativeFile::writeAt(std::int64_t offset, ByteRun run) {
    std::size_t written = 0;
    while (written < run.size()) {
        auto overlapped = at(offset + static_cast<std::int64_t>(written));
        DWORD put = 0;
        const auto wanted = static_cast<DWORD>(std::min(run.size() - written, Piece));
        if (!WriteFile(handleOf(m_handle), run.data() + written, wanted, &put, &overlapped))
            return fail();
        if (put == 0)
            return fail(NothingWrittenReason);
        written += put;
    }
    return true;
}

// Sets the end directly, without the file pointer that SetEndOfFile depends on.
bool NativeFile::resize(std::int64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    return SetFileInformationByHandle(handleOf(m_handle), FileEndOfFileInfo, &end, sizeof end) ||
           fail();
}

bool NativeFile::sync() {
    return FlushFileBuffers(handleOf(m_handle)) || fail();
}

// Pointers from an earlier map are dead after this call, as its view is released first. An empty
// file cannot be mapped and ends in failure.
const Byte* NativeFile::map(std::int64_t length) {
    unmap();
    const HANDLE mapping =
        CreateFileMappingW(handleOf(m_handle), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) {
        fail();
        return nullptr;
    }
    const auto* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(length));
    if (!view) {
        // The reason is taken first, because CloseHandle could replace the last error code.
        fail();
        CloseHandle(mapping);
        return nullptr;
    }
    m_mapping = reinterpret_cast<std::intptr_t>(mapping);
    m_view = static_cast<const Byte*>(view);
    m_viewLength = length;
    return m_view;
}

// May be called with nothing mapped, and again after that: each part is tested, then reset.
void NativeFile::unmap() {
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping != -1)
        CloseHandle(handleOf(m_mapping));
    m_view = nullptr;
    m_mapping = -1;
    m_viewLength = 0;
}

void NativeFile::close() {
    unmap();
    if (m_handle != -1)
        CloseHandle(handleOf(m_handle));
    m_handle = -1;
}

// Windows refuses to cut short a file that is mapped, so its bytes cannot vanish under a read.
bool readMappedBytes(const std::function<void()>& read) {
    read();
    return true;
}

#else

namespace {

int fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

} // namespace

// Reads errno, so it has to run before another call can change it; openExisting therefore calls it
// ahead of close.
bool NativeFile::fail() {
    return fail(qt_error_string(errno));
}

bool NativeFile::openExisting(const QString& path) {
    // Without O_CREAT nothing is created; O_NONBLOCK keeps a FIFO from holding the window.
    const int opened =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened < 0)
        return errno == EISDIR ? fail(DirectoryReason) : fail();
    struct stat status {};
    if (fstat(opened, &status) != 0) {
        fail();
        ::close(opened);
        return false;
    }
    // Tested on the descriptor and not on the path, so the answer holds for the very file that was
    // opened.
    if (!S_ISREG(status.st_mode)) {
        ::close(opened);
        return fail(S_ISDIR(status.st_mode) ? DirectoryReason : NotRegularReason);
    }
    m_handle = opened;
    return true;
}

std::int64_t NativeFile::size() {
    struct stat status {};
    if (fstat(fd(m_handle), &status) != 0) {
        fail();
        return -1;
    }
    return status.st_size;
}

// pread may return fewer bytes than asked for, so the loop goes on from offset + filled until the
// buffer is full or 0 marks the end.
std::int64_t NativeFile::readAt(std::int64_t offset, std::span<Byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto got = pread(fd(m_handle), buffer.data() + filled, buffer.size() - filled,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(filled)));
        // A signal arrived before any byte was read; the same piece is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail();
            return -1;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

bool NativeFile::writeAt(std::int64_t offset, ByteRun run) {
    std::size_t written = 0;
    while (written < run.size()) {
        const auto put = pwrite(fd(m_handle), run.data() + written, run.size() - written,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(written)));
        if (put < 0 && errno == EINTR)
            continue;
        // The two cases need different reasons: a result of 0 sets no errno to report.
        if (put <= 0)
            return put == 0 ? fail(NothingWrittenReason) : fail();
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool NativeFile::resize(std::int64_t length) {
    return ftruncate(fd(m_handle), static_cast<off_t>(length)) == 0 || fail();
}

bool NativeFile::sync() {
#ifdef Q_OS_DARWIN
    // On macOS only F_FULLFSYNC reaches past the drive's own cache.
    if (fcntl(fd(m_handle), F_FULLFSYNC) == 0)
        return true;
#endif
    return fsync(fd(m_handle)) == 0 || fail();
}

// mmap refuses a length of 0 with EINVAL, so mapping an empty file fails here too. m_mapping stays
// -1, as there is no separate mapping handle on POSIX.
const Byte* NativeFile::map(std::int64_t length) {
    unmap();
    int flags = MAP_SHARED;
#ifdef MAP_POPULATE
    // The scan reads every page: one call sets them all up instead of a fault for each.
    flags |= MAP_POPULATE;
#endif
    void* view = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, flags, fd(m_handle), 0);
    if (view == MAP_FAILED) {
        fail();
        return nullptr;
    }
    m_view = static_cast<const Byte*>(view);
    m_viewLength = length;
    return m_view;
}

void NativeFile::unmap() {
    if (m_view)
        munmap(const_cast<Byte*>(m_view), static_cast<std::size_t>(m_viewLength));
    m_view = nullptr;
    m_viewLength = 0;
}

void NativeFile::close() {
    unmap();
    if (m_handle != -1)
        ::close(fd(m_handle));
    m_handle = -1;
}

namespace {

// A mapped page whose file was cut short raises SIGBUS. While a read runs, the signal jumps back
// to it; at any other time it ends the program as it would have.
thread_local sigjmp_buf* lostBytes = nullptr;

// The jump makes sigsetjmp in readMappedBytes return a second time, with 1. With no read running,
// the default action is restored and the signal raised again.
void onBusError(int signal) {
    if (lostBytes)
        siglongjmp(*lostBytes, 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchBusErrors() {
    struct sigaction action {};
    action.sa_handler = onBusError;
    // Not blocked while handled, so the jump back leaves the signal mask as it was.
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

} // namespace

// A lost page abandons the read midway without running destructors, so the callback should hold no
// memory or lock while it touches mapped bytes. It must not throw or call this function again:
// either would leave lostBytes wrong for what follows.
bool readMappedBytes(const std::function<void()>& read) {
    static std::once_flag installed;
    // The handler is set once for the whole process, while lostBytes belongs to each thread, so
    // reads on several threads do not disturb one another.
    std::call_once(installed, catchBusErrors);
    sigjmp_buf here;
    lostBytes = &here;
    // The 0 leaves the signal mask unsaved, which is enough because SA_NODEFER keeps SIGBUS
    // unblocked in the handler.
    const bool intact = sigsetjmp(here, 0) == 0;
    if (intact)
        read();
    // Cleared on both paths, since the jump buffer dies when this function returns.
    lostBytes = nullptr;
    return intact;
}

#endif

} // namespace vorbel::platform
