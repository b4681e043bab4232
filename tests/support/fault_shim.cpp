// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a test process, this library lets the test make the system's own calls fail or
// race the way real storage, other programs and crashes do: flushes and writes that fail, the
// test's own action (another program's, in effect) run at the worst moments of a command, and the
// process killed right after its k-th write to the save.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "fault_counts.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The save whose handles the faults below watch, as its canonical path.
char watchedPath[PATH_MAX];
std::atomic<bool> watching{false};

// Writes to the watched save fail while this is set.
std::atomic<bool> writesFail{false};

// The process kills itself right after the k-th write-side call on the watched save.
vorbel::testing::Countdown writeCallsBeforeKill;

template <class Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isWatched(int fd) {
    if (!watching.load(std::memory_order_relaxed))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const auto length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return std::strcmp(target, watchedPath) == 0;
}

// Whether the file position of the handle stands at the end of its file: a read has come there,
// whether it asked for the file's last bytes only or for more.
bool reachedTheEnd(int fd) {
    struct stat status {};
    const auto position = lseek(fd, 0, SEEK_CUR);
    return position >= 0 && fstat(fd, &status) == 0 && position >= status.st_size;
}

// Counts a write-side call on the watched save that has returned, and ends the process without
// any chance to clean up when it was the last one allowed.
void wrote(int fd) {
    if (!writeCallsBeforeKill.running() || !isWatched(fd))
        return;
    if (writeCallsBeforeKill.last())
        kill(getpid(), SIGKILL);
}

int flush(int (*call)(int), int fd) {
    beforeFlush.run();
    if (failingFlushes.next()) {
        errno = EIO;
        return -1;
    }
    const int result = call(fd);
    wrote(fd);
    return result;
}

template <class Call, class... Arguments>
ssize_t writeWatched(Call call, int fd, Arguments... arguments) {
    if (writesFail.load(std::memory_order_relaxed) && isWatched(fd)) {
        errno = EIO;
        return -1;
    }
    const auto result = call(fd, arguments...);
    wrote(fd);
    return result;
}

template <class Call, class... Arguments>
ssize_t readWatched(Call call, int fd, Arguments... arguments) {
    const auto result = call(fd, arguments...);
    if (result >= 0 && atEnd.armed() && isWatched(fd) && reachedTheEnd(fd) && endsBeforeHook.last())
        atEnd.run();
    return result;
}

template <class Call, class... Arguments>
int openWatched(Call call, const char* path, Arguments... arguments) {
    if (beforeOpen.armed() && std::strcmp(path, watchedPath) == 0)
        beforeOpen.run();
    return call(path, arguments...);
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

__attribute__((visibility("default"))) void vorbel_fail_writes(bool fail) {
    writesFail = fail;
}

__attribute__((visibility("default"))) void vorbel_kill_after_writes(long count) {
    writeCallsBeforeKill.set(count);
}

__attribute__((visibility("default"))) void vorbel_forget_pending() {
    beforeFlush.set(nullptr, nullptr);
    beforeOpen.set(nullptr, nullptr);
    atEnd.set(nullptr, nullptr);
    writesFail = false;
    writeCallsBeforeKill.set(0);
}

__attribute__((visibility("default"))) int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    return flush(call, fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    return flush(call, fd);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    return writeWatched(call, fd, bytes, count);
}

__attribute__((visibility("default"))) ssize_t pwrite(int fd, const void* bytes, size_t count,
                                                      off_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return writeWatched(call, fd, bytes, count, offset);
}

__attribute__((visibility("default"))) ssize_t pwrite64(int fd, const void* bytes, size_t count,
                                                        off64_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return writeWatched(call, fd, bytes, count, offset);
}

__attribute__((visibility("default"))) int ftruncate(int fd, off_t length) {
    static const auto call = real<int (*)(int, off_t)>("ftruncate");
    const int result = call(fd, length);
    wrote(fd);
    return result;
}

__attribute__((visibility("default"))) int ftruncate64(int fd, off64_t length) {
    static const auto call = real<int (*)(int, off64_t)>("ftruncate64");
    const int result = call(fd, length);
    wrote(fd);
    return result;
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* bytes, size_t count) {
    static const auto call = real<ssize_t (*)(int, void*, size_t)>("read");
    return readWatched(call, fd, bytes, count);
}

__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    static const auto call = real<int (*)(const char*, int, ...)>("open");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(call, path, flags, mode);
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    static const auto call = real<int (*)(const char*, int, ...)>("open64");
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched(call, path, flags, mode);
}

} // extern "C"
