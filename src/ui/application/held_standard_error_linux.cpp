// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error held in a file in memory on Linux, while Qt connects to the window system.
#include "ui/application/held_standard_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace vorbel {

namespace {

// While the hold lasts, standard error goes to `held`; `original` is where it went before.
int original = -1;
int held = -1;

void writeAll(int to, const char* bytes, qsizetype size) {
    while (size > 0) {
        const auto written = ::write(to, bytes, static_cast<std::size_t>(size));
        if (written <= 0)
            return;
        bytes += written;
        size -= written;
    }
}

} // namespace

void holdStandardError() {
    std::fflush(stderr);
    const auto memory = memfd_create("vorbel-start", MFD_CLOEXEC);
    const auto before = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (memory >= 0 && before >= 0 && dup2(memory, STDERR_FILENO) >= 0) {
        held = memory;
        original = before;
        return;
    }
    if (memory >= 0)
        close(memory);
    if (before >= 0)
        close(before);
}

void releaseStandardError() {
    if (held < 0)
        return;
    std::fflush(stderr);
    dup2(original, STDERR_FILENO);
    close(original);
    lseek(held, 0, SEEK_SET);
    char said[4096];
    for (ssize_t size; (size = read(held, said, sizeof said)) > 0;)
        writeAll(STDERR_FILENO, said, size);
    close(held);
    held = original = -1;
}

void sayOnStandardError(const QByteArray& line) {
    if (original >= 0) {
        writeAll(original, line.constData(), line.size());
        return;
    }
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

} // namespace vorbel
