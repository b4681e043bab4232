// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Faults of the system's own calls, for tests that run with the fault library preloaded
// (vorbel_fault_shim): flushes and writes that fail, another program acting on the save at the
// worst moments, and the process killed in the middle of a command. The write-side calls watched
// are those on the save, on the files beside it in its folder (the new file a command makes to
// take its place), and on the folder itself: writes and copies into a file, changes of its
// length, owner, mode or attributes, flushes, and the making, renaming and removing of names.
namespace vorbel::testing {

// Whether the fault library is loaded into this process; the other calls need it.
[[nodiscard]] bool systemFaultsAvailable();

// The reason the system gives for a write or a flush that the faults below make fail: an
// input/output error.
[[nodiscard]] QString ioErrorReason();

// While it lives, the next `count` flushes to the device fail with an input/output error; -1
// fails them all.
class FailingFlushes {
public:
    explicit FailingFlushes(int count);
    ~FailingFlushes();

    FailingFlushes(const FailingFlushes&) = delete;
    FailingFlushes& operator=(const FailingFlushes&) = delete;
};

// While it lives, every write to the file at `path` fails with an input/output error, as on a
// storage device that has stopped taking writes.
class FailingWrites {
public:
    explicit FailingWrites(const QString& path);
    ~FailingWrites();

    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// Each runs `action` once, when its moment comes, before the call that brings it: as another
// program would act at that moment of a command.
// At the next flush of any file, before it is made or fails.
void beforeNextFlush(std::function<void()> action);
// At the next open of the file at `path`, after the program last looked at the path.
void beforeNextOpen(const QString& path, std::function<void()> action);
// When a read of the file at `path` has come to the end of the file for the `nth` time, as
// when a command has searched it.
void atEndOfFile(const QString& path, int nth, std::function<void()> action);
// At the next write-side call on the file at `path` or beside it, before it is made.
void beforeNextWrite(const QString& path, std::function<void()> action);

// The process is killed with SIGKILL right after its `count`-th write-side call on the file at
// `path` or beside it has returned.
void killAfterWrites(const QString& path, long count);
// The same, but in the middle of that call where it carries bytes: half of them are written, the
// file `mark` is made, so that the test can tell that the kill came inside a call, and the
// process is killed.
void killInsideWrite(const QString& path, long count, const QString& mark);

// While it lives, copies of bytes between files fail as on a system that cannot copy in the
// kernel, when they go to the file at `path` or beside it.
class NoKernelCopy {
public:
    explicit NoKernelCopy(const QString& path);
    ~NoKernelCopy();

    NoKernelCopy(const NoKernelCopy&) = delete;
    NoKernelCopy& operator=(const NoKernelCopy&) = delete;
};

// Keeps the write-side calls on the file at `path` and beside it from now on, until `writeTrace`
// returns them, one line each: the call ("create", "pwrite", "copy", "fsync", "rename", ...)
// and the names it touched, the folder's own flush as "fsync <folder>".
void startTrace(const QString& path);
[[nodiscard]] QStringList writeTrace();

// The paths of 260 characters and more that the program's own code, not Qt's, handed to the
// system without the extended form ("\\?\C:\..."), which Windows refuses them in unless the
// machine lifts its limit; nothing where paths have no such limit, as on Linux.
[[nodiscard]] std::optional<QStringList> longPathsInShortForm();

// Disarms every action, write fault and kill still pending, so that none of them reaches into
// the next case; flushes that fail are left to their own guard.
void forgetPendingFaults();

} // namespace vorbel::testing
