// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Real file system faults for tests: nothing here mocks the file system.
namespace vorbel::testing {

// Replaces the file at `path` with an empty directory of the same name.
void replaceWithDirectory(const QString& path);

// Renames the file `from` over the file `to`, as a program saving by way of a new file does;
// whether the system allowed it. Windows refuses while either file is open without
// FILE_SHARE_DELETE, as Qt opens them.
[[nodiscard]] bool renameOver(const QString& from, const QString& to);

// Makes a FIFO at `path`, or replaces the file there with one. False where the file system has
// no FIFOs (Windows keeps its named pipes out of it), with the reason in `why`.
[[nodiscard]] bool makeFifo(const QString& path, QString& why);
[[nodiscard]] bool replaceWithFifo(const QString& path, QString& why);

// What can lie at a file's path instead of a regular file.
enum class InPlaceOfTheFile { Nothing, Directory, Fifo };

// Puts `what` in the place of the file at `path`. False, with the reason in `why`, where the
// system cannot have it.
[[nodiscard]] bool putInPlaceOf(const QString& path, InPlaceOfTheFile what, QString& why);

// What lies at `path`: "nothing", "a link", "a directory", "a file" or "something else" (a FIFO,
// a device), for a test to tell that nothing was made or replaced there.
[[nodiscard]] QString whatLiesAt(const QString& path);

// Gives the file at `from` the second name `to`, on the same volume; false, with the reason in
// `why`, where the file system has no hard links.
[[nodiscard]] bool makeHardLink(const QString& from, const QString& to, QString& why);

// Makes a symbolic link to the null device at `path`. False where no program may make one (on
// Windows only an administrator may), with the reason in `why`.
[[nodiscard]] bool linkToNullDevice(const QString& path, QString& why);

// Makes a file refuse writes, or a folder refuse new names, while the guard lives. As root a mode
// change does not stop a write, so there the file or folder is made immutable instead. Empty,
// with the reason in `why`, where neither is possible.
class ReadOnlyFile {
public:
    static std::unique_ptr<ReadOnlyFile> make(const QString& path, QString& why);
    ~ReadOnlyFile();

    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    ReadOnlyFile(QString path, bool immutable)
        : m_path(std::move(path))
        , m_immutable(immutable) {}

    QString m_path;
    bool m_immutable;
};

// While it lives, this thread may not give a file to another owner or group, as an ordinary user
// may not, and keeps every other right it has. Empty, with the reason in `why`, where the test does
// not run as root: an ordinary user has no such right to give up, nor a file of another owner to
// try it on.
class WithoutChownRight {
public:
    static std::unique_ptr<WithoutChownRight> make(QString& why);
    ~WithoutChownRight();

    WithoutChownRight(const WithoutChownRight&) = delete;
    WithoutChownRight& operator=(const WithoutChownRight&) = delete;

private:
    WithoutChownRight() = default;
};

// Gives the file at `path` to a user and group that are not the test's own, as root may; false
// where the test does not run as root.
[[nodiscard]] bool giveToAnotherUser(const QString& path);

// A small file system of its own (a tmpfs of `size`, 64 KiB unless told) that the test can fill
// up. Empty, with the reason in `why`, where the test may not mount one.
class TinyDisk {
public:
    static std::unique_ptr<TinyDisk> mount(QString& why,
                                           const QString& size = QStringLiteral("64k"));
    ~TinyDisk();

    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    [[nodiscard]] QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes filler until the file system has no room left.
    void fill() const;

private:
    TinyDisk() = default;

    QTemporaryDir m_dir;
};

// How many file descriptors (on Windows: handles) this process has open, or nothing where the
// system does not say.
[[nodiscard]] std::optional<int> openDescriptorCount();

// How many of them refer to the file or folder at `path`, or nothing where the system does not
// say. Unlike the count, threads of the toolkit that end on their own do not change it. Windows
// tells only whether any is open: there the answer is 0 or 1.
[[nodiscard]] std::optional<int> descriptorsOpenOn(const QString& path);

} // namespace vorbel::testing
