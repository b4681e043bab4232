// SPDX-License-Identifier: GPL-3.0-or-later
// The test's side of the system faults on Linux: calls into the fault library preloaded into the
// process, found by name.
#include "system_faults.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace vorbel::testing {

namespace {

// Looks `name` up among the libraries loaded globally, preloaded ones included. Nothing checks
// `Function` against the real signature, so each caller must spell it exactly as the library
// defines it.
template <class Function> Function shimCall(const char* name) {
    const auto call = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (!call)
        throw std::logic_error(std::string("the fault library is not preloaded: no ") + name);
    return call;
}

// The fault library compares the paths of open handles, which the system gives canonical.
void watch(const QString& path) {
    // The canonical path has symbolic links resolved. It is empty for a file that does not exist,
    // so the file must be there before a fault is set on it.
    shimCall<void (*)(const char*)>("vorbel_watch")(
        QFile::encodeName(QFileInfo(path).canonicalFilePath()).constData());
}

} // namespace

bool systemFaultsAvailable() {
    // One of the library's functions stands for all of them; unlike shimCall, this lookup does not
    // throw when it is missing.
    return dlsym(RTLD_DEFAULT, "vorbel_fail_flushes") != nullptr;
}

QString ioErrorReason() {
    return qt_error_string(EIO);
}

FailingFlushes::FailingFlushes(int count) {
    shimCall<void (*)(int)>("vorbel_fail_flushes")(count);
}

FailingFlushes::~FailingFlushes() {
    // A count of 0 ends the failing, even where fewer flushes than asked for have come.
    shimCall<void (*)(int)>("vorbel_fail_flushes")(0);
}

FailingWrites::FailingWrites(const QString& path) {
    watch(path);
    shimCall<void (*)(bool)>("vorbel_fail_writes")(true);
}

FailingWrites::~FailingWrites() {
    shimCall<void (*)(bool)>("vorbel_fail_writes")(false);
}

using Callback = void (*)(void*);

// One pending action for each moment, called back by the fault library.
template <int Moment> Callback pending(std::function<void()> action) {
    // Each `Moment` number has its own static, so actions for different moments do not disturb
    // each other, while a second one for the same moment replaces the first. Being static, it
    // needs no capture, which lets the lambda become a plain function pointer.
    static std::function<void()> stored;
    stored = std::move(action);
    return [](void*) {
        // Emptied before the action runs, so that the action can arm the same moment again without
        // its new one being lost.
        std::exchange(stored, {})();
    };
}

void beforeNextFlush(std::function<void()> action) {
    // No path is watched here, since a flush of any file counts. The null is the context argument,
    // which the callback ignores.
    shimCall<void (*)(Callback, void*)>("vorbel_before_next_flush")(pending<0>(std::move(action)),
                                                                    nullptr);
}

void beforeNextOpen(const QString& path, std::function<void()> action) {
    watch(path);
    shimCall<void (*)(Callback, void*)>("vorbel_before_next_open")(pending<1>(std::move(action)),
                                                                   nullptr);
}

void atEndOfFile(const QString& path, int nth, std::function<void()> action) {
    watch(path);
    shimCall<void (*)(int, Callback, void*)>("vorbel_at_end_of_file")(
        nth, pending<2>(std::move(action)), nullptr);
}

void beforeNextWrite(const QString& path, std::function<void()> action) {
    watch(path);
    shimCall<void (*)(Callback, void*)>("vorbel_before_next_write")(pending<3>(std::move(action)),
                                                                    nullptr);
}

void forgetPendingFaults() {
    // Without the library nothing can be pending, and shimCall would throw; the check lets a
    // test's clean-up call this anywhere.
    if (systemFaultsAvailable())
        shimCall<void (*)()>("vorbel_forget_pending")();
}

void killAfterWrites(const QString& path, long count) {
    watch(path);
    // The null mark is what sets this apart from killInsideWrite, which calls the same function
    // with a file name.
    shimCall<void (*)(long, const char*)>("vorbel_kill_after_writes")(count, nullptr);
}

void killInsideWrite(const QString& path, long count, const QString& mark) {
    watch(path);
    shimCall<void (*)(long, const char*)>("vorbel_kill_after_writes")(
        count, QFile::encodeName(mark).constData());
}

NoKernelCopy::NoKernelCopy(const QString& path) {
    watch(path);
    shimCall<void (*)(bool)>("vorbel_no_kernel_copy")(true);
}

NoKernelCopy::~NoKernelCopy() {
    shimCall<void (*)(bool)>("vorbel_no_kernel_copy")(false);
}

void startTrace(const QString& path) {
    watch(path);
    shimCall<void (*)()>("vorbel_start_trace")();
}

std::optional<QStringList> longPathsInShortForm() {
    // No value rather than an empty list, which would say that paths were checked and none was
    // found.
    return std::nullopt;
}

QStringList writeTrace() {
    // Skipping empty parts drops what follows a final newline: "create a\nfsync a\n" gives two
    // entries, not three, and an empty trace gives an empty list.
    return QString::fromLocal8Bit(shimCall<const char* (*)()>("vorbel_trace")())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace vorbel::testing
