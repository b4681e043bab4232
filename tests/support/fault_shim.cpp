// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a test process, this library lets the test make the system's own calls fail or
// race the way real storage and other programs do: a flush to the device that fails, and a file
// renamed over the save the moment a handle on it is closed.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// How many flushes fail from now on; a negative count fails them all.
std::atomic<int> failingFlushes{0};

std::atomic<bool> swapArmed{false};
char swapPath[PATH_MAX];
char swapReplacement[PATH_MAX];

template <class Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool flushFails() {
    auto count = failingFlushes.load();
    while (count != 0) {
        if (count < 0 || failingFlushes.compare_exchange_weak(count, count - 1))
            return true;
    }
    return false;
}

int flush(int (*call)(int), int fd) {
    if (flushFails()) {
        errno = EIO;
        return -1;
    }
    return call(fd);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void vorbel_fail_flushes(int count) {
    failingFlushes = count;
}

__attribute__((visibility("default"))) void vorbel_swap_on_close(const char* path,
                                                                 const char* replacement) {
    std::snprintf(swapPath, sizeof swapPath, "%s", path);
    std::snprintf(swapReplacement, sizeof swapReplacement, "%s", replacement);
    swapArmed = true;
}

__attribute__((visibility("default"))) int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    return flush(call, fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    return flush(call, fd);
}

__attribute__((visibility("default"))) int close(int fd) {
    static const auto call = real<int (*)(int)>("close");
    if (!swapArmed.load(std::memory_order_relaxed))
        return call(fd);
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const auto length = readlink(link, target, sizeof target - 1);
    const int result = call(fd);
    if (length > 0) {
        target[length] = '\0';
        if (std::strcmp(target, swapPath) == 0 && swapArmed.exchange(false))
            std::rename(swapReplacement, swapPath);
    }
    return result;
}

} // extern "C"
