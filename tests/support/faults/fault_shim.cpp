// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a test process, this library lets the test make the system's own calls fail or
// race the way real storage, other programs and crashes do: flushes and writes that fail, the
// test's own action (another program's, in effect) run at the worst moments of a command, and the
// process killed right after its k-th write-side call on the save or beside it, or in the middle
// of that call. It also keeps the order of those calls, for a test that checks it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "fault_counts.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

vorbel::testing::FlushFailures failingFlushes;

// An action of the test's, run once when its moment comes, before the call that brings it.
struct Hook {
    std::atomic<void (*)(void*)> action{nullptr};
    std::atomic<void*> context{nullptr};

    void set(void (*call)(void*), void* with) {
        context = with;
        action = call;
    }
    void run() {
        if (const auto call = action.exchange(nullptr))
            call(context.load());
    }
    [[nodiscard]] bool armed() const { return action.load(std::memory_order_relaxed) != nullptr; }
};

// At the next flush of any file.
Hook beforeFlush;
// At the next open of the watched path.
Hook beforeOpen;
// When a read of the watched file has come to its end for the n-th time.
Hook atEnd;
vorbel::testing::Countdown endsBeforeHook;
// At the next write-side call on the save or beside it.
Hook beforeWrite;

// The save whose handles the faults below watch, and its folder, as canonical paths: the calls
// that write the save, the files beside it, such as a new save made to take its place, and the
// folder itself are watched.
char watchedPath[PATH_MAX];
char watchedFolder[PATH_MAX];
std::atomic<bool> watching{false};

// Writes to the watched save fail while this is set.
std::atomic<bool> writesFail{false};
// copy_file_range says the system has none while this is set, as an older kernel does.
std::atomic<bool> noKernelCopy{false};

vorbel::testing::WriteKill writeKill;
// The file made right before a kill inside a call.
char insideKillMark[PATH_MAX];

// The write-side calls seen since the trace began, one line each: the call and the names it
// touched, without their folder.
std::mutex traceLock;
char trace[16384];
std::size_t traceLength = 0;
std::atomic<bool> tracing{false};

template <class Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether `path`, a canonical path, is the watched save, its folder, or a file in that folder.
bool isWatchedPath(const char* path) {
    const auto folder = std::strlen(watchedFolder);
    return std::strcmp(path, watchedPath) == 0 ||
           (std::strncmp(path, watchedFolder, folder) == 0 &&
            (path[folder] == '\0' ||
             (path[folder] == '/' && !std::strchr(path + folder + 1, '/'))));
}

// The canonical path the handle leads to, or false.
bool pathOfHandle(int fd, char (&target)[PATH_MAX]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const auto length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return true;
}

bool isWatched(int fd) {
    if (!watching.load(std::memory_order_relaxed))
        return false;
    char target[PATH_MAX];
    return pathOfHandle(fd, target) && isWatchedPath(target);
}

// Whether the name `path`, taken relative to the folder `dirfd` leads to, lies in the watched
// folder.
bool isWatchedName(int dirfd, const char* path) {
    if (!watching.load(std::memory_order_relaxed))
        return false;
    char folder[PATH_MAX];
    if (path[0] == '/') {
        std::snprintf(folder, sizeof folder, "%s", path);
        if (auto* const slash = std::strrchr(folder, '/'))
            *slash = '\0';
    } else if (dirfd == AT_FDCWD) {
        if (!getcwd(folder, sizeof folder))
            return false;
    } else if (!pathOfHandle(dirfd, folder)) {
        return false;
    }
    return std::strcmp(folder, watchedFolder) == 0;
}

const char* baseName(const char* path) {
    const auto* const slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void note(const char* call, const char* first, const char* second = nullptr) {
    if (!tracing.load(std::memory_order_relaxed))
        return;
    const std::lock_guard lock(traceLock);
    const auto room = sizeof trace - traceLength;
    const auto wrote = std::snprintf(trace + traceLength, room, "%s %s%s%s\n", call,
                                     baseName(first), second ? " " : "", second ? second : "");
    if (wrote > 0 && static_cast<std::size_t>(wrote) < room)
        traceLength += static_cast<std::size_t>(wrote);
}

// A file made without a name reads as "/folder/#inode (deleted)" through its handle.
bool isUnnamed(const char* target) {
    return baseName(target)[0] == '#' && std::strstr(target, " (deleted)") != nullptr;
}

void noteHandle(const char* call, int fd) {
    char target[PATH_MAX];
    if (pathOfHandle(fd, target))
        note(call, std::strcmp(target, watchedFolder) == 0 ? "<folder>"
                   : isUnnamed(target)                     ? "<unnamed>"
                                                           : target);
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
        kill(getpid(), SIGKILL);
}

int flush(int (*call)(int), const char* name, int fd) {
    beforeFlush.run();
    const bool watched = isWatched(fd);
    if (watched)
        writing();
    if (failingFlushes.next()) {
        errno = EIO;
        return -1;
    }
    const int result = call(fd);
    if (watched) {
        noteHandle(name, fd);
        wrote();
    }
    return result;
}

// A call that writes `count` bytes to `fd` through `call(count)`.
template <class Call> ssize_t writeWatched(const char* name, int fd, std::size_t count, Call call) {
    if (!isWatched(fd))
        return call(count);
    writing();
    if (writesFail.load(std::memory_order_relaxed)) {
        errno = EIO;
        return -1;
    }
    noteHandle(name, fd);
    if (writeKill.inCall(count)) {
        call(count / 2);
        static const auto create = real<int (*)(const char*, int, ...)>("open");
        const int mark = create(insideKillMark, O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (mark >= 0)
            close(mark);
        kill(getpid(), SIGKILL);
    }
    const auto result = call(count);
    wrote();
    return result;
}

// A call that changes the file behind `fd` otherwise than by writing bytes to it.
template <class Call> auto changeWatched(const char* name, int fd, Call call) {
    const bool watched = isWatched(fd);
    if (watched)
        writing();
    const auto result = call();
    if (watched) {
        noteHandle(name, fd);
        wrote();
    }
    return result;
}

// A call that changes the names in a folder: `from`, relative to `fromDir`, and `to`, relative
// to `toDir`, if the call has a second name.
template <class Call>
int renameWatched(const char* name, int fromDir, const char* from, int toDir, const char* to,
                  Call call) {
    const bool watched = isWatchedName(fromDir, from) || (to && isWatchedName(toDir, to));
    if (watched)
        writing();
    const int result = call();
    if (watched) {
        note(name, from, to ? baseName(to) : nullptr);
        wrote();
    }
    return result;
}

// Whether a read that returned `got` bytes has come to the end of the file: from the handle's
// own position, or at a position of its own.
bool reachedTheEnd(int fd, ssize_t, const struct stat& status) {
    const auto position = lseek(fd, 0, SEEK_CUR);
    return position >= 0 && position >= status.st_size;
}

bool reachedTheEnd(int, ssize_t got, const struct stat& status, off_t offset) {
    return offset + got >= status.st_size;
}

template <class Call, class... Offset>
ssize_t readWatched(Call call, int fd, void* bytes, size_t count, Offset... offset) {
    const auto got = call(fd, bytes, count, offset...);
    if (got >= 0 && atEnd.armed() && endsBeforeHook.running() && isWatched(fd)) {
        struct stat status = {};
        if (fstat(fd, &status) == 0 && reachedTheEnd(fd, got, status, offset...) &&
            endsBeforeHook.last())
            atEnd.run();
    }
    return got;
}

// Whether `path`, relative to `dirfd`, is the watched save.
bool isWatchedSave(int dirfd, const char* path) {
    return std::strcmp(path, watchedPath) == 0 ||
           (std::strcmp(baseName(path), baseName(watchedPath)) == 0 && isWatchedName(dirfd, path));
}

// An open of `path`, relative to `dirfd`; one that creates a file beside the save, with a name
// or without one, is a write-side call.
template <class Call> int openWatched(int dirfd, const char* path, int flags, Call call) {
    if (beforeOpen.armed() && isWatchedSave(dirfd, path))
        beforeOpen.run();
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (((flags & O_CREAT) == 0 && !unnamed) ||
        !(unnamed ? isWatched(dirfd) : isWatchedName(dirfd, path)))
        return call();
    writing();
    const int fd = call();
    note("create", unnamed ? "<unnamed>" : path);
    wrote();
    return fd;
}

mode_t modeOf(int flags, std::va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void vorbel_fail_flushes(int count) {
    failingFlushes.set(count);
}

__attribute__((visibility("default"))) void vorbel_watch(const char* path) {
    std::snprintf(watchedPath, sizeof watchedPath, "%s", path);
    std::snprintf(watchedFolder, sizeof watchedFolder, "%s", path);
    if (auto* const slash = std::strrchr(watchedFolder, '/'))
        *slash = '\0';
    watching = path[0] != '\0';
}

__attribute__((visibility("default"))) void vorbel_before_next_flush(void (*action)(void*),
                                                                     void* context) {
    beforeFlush.set(action, context);
}

__attribute__((visibility("default"))) void vorbel_before_next_open(void (*action)(void*),
                                                                    void* context) {
    beforeOpen.set(action, context);
}

__attribute__((visibility("default"))) void vorbel_at_end_of_file(int nth, void (*action)(void*),
                                                                  void* context) {
    endsBeforeHook.set(nth);
    atEnd.set(action, context);
}

__attribute__((visibility("default"))) void vorbel_before_next_write(void (*action)(void*),
                                                                     void* context) {
    beforeWrite.set(action, context);
}

__attribute__((visibility("default"))) void vorbel_fail_writes(bool fail) {
    writesFail = fail;
}

__attribute__((visibility("default"))) void vorbel_no_kernel_copy(bool none) {
    noKernelCopy = none;
}

// Inside the call where `insideMark` names the file to make before the kill.
__attribute__((visibility("default"))) void vorbel_kill_after_writes(long count,
                                                                     const char* insideMark) {
    if (insideMark)
        std::snprintf(insideKillMark, sizeof insideKillMark, "%s", insideMark);
    writeKill.set(count, insideMark != nullptr);
}

__attribute__((visibility("default"))) void vorbel_start_trace() {
    const std::lock_guard lock(traceLock);
    traceLength = 0;
    trace[0] = '\0';
    tracing = true;
}

__attribute__((visibility("default"))) const char* vorbel_trace() {
    tracing = false;
    return trace;
}

__attribute__((visibility("default"))) void vorbel_forget_pending() {
    beforeFlush.set(nullptr, nullptr);
    beforeOpen.set(nullptr, nullptr);
    atEnd.set(nullptr, nullptr);
    beforeWrite.set(nullptr, nullptr);
    writesFail = false;
    noKernelCopy = false;
    writeKill.set(0, false);
    tracing = false;
}

__attribute__((visibility("default"))) int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    return flush(call, "fsync", fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    return flush(call, "fdatasync", fd);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    return writeWatched("write", fd, count, [&](size_t part) { return call(fd, bytes, part); });
}

__attribute__((visibility("default"))) ssize_t pwrite(int fd, const void* bytes, size_t count,
                                                      off_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return writeWatched("pwrite", fd, count,
                        [&](size_t part) { return call(fd, bytes, part, offset); });
}

__attribute__((visibility("default"))) ssize_t pwrite64(int fd, const void* bytes, size_t count,
                                                        off64_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return writeWatched("pwrite", fd, count,
                        [&](size_t part) { return call(fd, bytes, part, offset); });
}

__attribute__((visibility("default"))) ssize_t copy_file_range(int in, off64_t* inOffset, int out,
                                                               off64_t* outOffset, size_t count,
                                                               unsigned int flags) {
    static const auto call =
        real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    if (noKernelCopy.load(std::memory_order_relaxed) && isWatched(out)) {
        errno = ENOSYS;
        return -1;
    }
    return writeWatched("copy", out, count, [&](size_t part) {
        return call(in, inOffset, out, outOffset, part, flags);
    });
}

__attribute__((visibility("default"))) int ftruncate(int fd, off_t length) {
    static const auto call = real<int (*)(int, off_t)>("ftruncate");
    return changeWatched("ftruncate", fd, [&] { return call(fd, length); });
}

__attribute__((visibility("default"))) int ftruncate64(int fd, off64_t length) {
    static const auto call = real<int (*)(int, off64_t)>("ftruncate64");
    return changeWatched("ftruncate", fd, [&] { return call(fd, length); });
}

__attribute__((visibility("default"))) int fchown(int fd, uid_t owner, gid_t group) {
    static const auto call = real<int (*)(int, uid_t, gid_t)>("fchown");
    return changeWatched("fchown", fd, [&] { return call(fd, owner, group); });
}

__attribute__((visibility("default"))) int fchmod(int fd, mode_t mode) {
    static const auto call = real<int (*)(int, mode_t)>("fchmod");
    return changeWatched("fchmod", fd, [&] { return call(fd, mode); });
}

__attribute__((visibility("default"))) int fsetxattr(int fd, const char* name, const void* value,
                                                     size_t size, int flags) {
    static const auto call = real<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    return changeWatched("fsetxattr", fd, [&] { return call(fd, name, value, size, flags); });
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    return renameWatched("rename", AT_FDCWD, from, AT_FDCWD, to, [&] { return call(from, to); });
}

__attribute__((visibility("default"))) int renameat(int fromDir, const char* from, int toDir,
                                                    const char* to) {
    static const auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    return renameWatched("rename", fromDir, from, toDir, to,
                         [&] { return call(fromDir, from, toDir, to); });
}

// A name given to a file made without one, through its descriptor's link in /proc or the
// descriptor itself.
__attribute__((visibility("default"))) int linkat(int fromDir, const char* from, int toDir,
                                                  const char* to, int flags) {
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (!isWatchedName(toDir, to))
        return call(fromDir, from, toDir, to, flags);
    writing();
    const int result = call(fromDir, from, toDir, to, flags);
    note("link", "<unnamed>", baseName(to));
    wrote();
    return result;
}

__attribute__((visibility("default"))) int unlink(const char* path) {
    static const auto call = real<int (*)(const char*)>("unlink");
    return renameWatched("unlink", AT_FDCWD, path, AT_FDCWD, nullptr, [&] { return call(path); });
}

__attribute__((visibility("default"))) int unlinkat(int dir, const char* path, int flags) {
    static const auto call = real<int (*)(int, const char*, int)>("unlinkat");
    return renameWatched("unlink", dir, path, dir, nullptr, [&] { return call(dir, path, flags); });
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* bytes, size_t count) {
    static const auto call = real<ssize_t (*)(int, void*, size_t)>("read");
    return readWatched(call, fd, bytes, count);
}

__attribute__((visibility("default"))) ssize_t pread(int fd, void* bytes, size_t count,
                                                     off_t offset) {
    static const auto call = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return readWatched(call, fd, bytes, count, offset);
}

__attribute__((visibility("default"))) ssize_t pread64(int fd, void* bytes, size_t count,
                                                       off64_t offset) {
    static const auto call = real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return readWatched(call, fd, bytes, count, static_cast<off_t>(offset));
}

__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    static const auto call = real<int (*)(const char*, int, ...)>("open");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(AT_FDCWD, path, flags, [&] { return call(path, flags, mode); });
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    static const auto call = real<int (*)(const char*, int, ...)>("open64");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(AT_FDCWD, path, flags, [&] { return call(path, flags, mode); });
}

__attribute__((visibility("default"))) int openat(int dir, const char* path, int flags, ...) {
    static const auto call = real<int (*)(int, const char*, int, ...)>("openat");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(dir, path, flags, [&] { return call(dir, path, flags, mode); });
}

__attribute__((visibility("default"))) int openat64(int dir, const char* path, int flags, ...) {
    static const auto call = real<int (*)(int, const char*, int, ...)>("openat64");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(dir, path, flags, [&] { return call(dir, path, flags, mode); });
}

} // extern "C"
