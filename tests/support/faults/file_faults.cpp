// SPDX-License-Identifier: GPL-3.0-or-later
// The file faults that every system makes alike, through Qt.
#include "file_faults.h"

#include "file_faults_shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace vorbel::testing {

// False covers a program that could not start, one still running when waitForFinished() reaches
// its default limit of 30 seconds, a crash, and any exit code but 0.
bool file_faults::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

namespace {

void removeFile(const QString& path) {
    if (!QFile::remove(path))
        throw std::runtime_error("cannot remove " + path.toStdString());
}

// A folder keeps the right to be gone through, or its files could not be reached at all.
QFileDevice::Permissions readOnlyPermissions(const QString& path) {
    // On a system with modes this gives 0500 for a folder and 0400 for a file.
    return QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                   : QFileDevice::ReadOwner;
}

} // namespace

void replaceWithDirectory(const QString& path) {
    // The file has to go first, since mkdir fails on a name that is taken.
    removeFile(path);
    if (!QDir().mkdir(path))
        throw std::runtime_error("cannot make directory " + path.toStdString());
}

bool replaceWithFifo(const QString& path, QString& why) {
    // The FIFO is made beside the file and then renamed over it. Staying in the same folder keeps
    // the rename within one file system, and where makeFifo returns false the file is left
    // untouched.
    const auto fifo = path + QStringLiteral(".fifo");
    return makeFifo(fifo, why) && renameOver(fifo, path);
}

bool putInPlaceOf(const QString& path, InPlaceOfTheFile what, QString& why) {
    switch (what) {
    case InPlaceOfTheFile::Nothing:
        removeFile(path);
        return true;
    case InPlaceOfTheFile::Directory:
        replaceWithDirectory(path);
        return true;
    case InPlaceOfTheFile::Fifo:
        return replaceWithFifo(path, why);
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    throw std::logic_error("no such thing to put in a file's place");
}

QString whatLiesAt(const QString& path) {
    const QFileInfo info(path);
    // Asked first because exists() and isDir() follow a link: a dangling one would otherwise be
    // told as nothing, and one to a folder as a directory.
    if (info.isSymLink())
        return QStringLiteral("a link");
    if (!info.exists())
        return QStringLiteral("nothing");
    if (info.isDir())
        return QStringLiteral("a directory");
    return info.isFile() ? QStringLiteral("a file") : QStringLiteral("something else");
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::make(const QString& path, QString& why) {
    if (file_faults::modeStopsWrites()) {
        if (!QFile::setPermissions(path, readOnlyPermissions(path)))
            throw std::runtime_error("cannot chmod " + path.toStdString());
        return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(path, false));
    }
    if (!file_faults::run(QStringLiteral("chattr"), {QStringLiteral("+i"), path})) {
        why = QStringLiteral("running as root, and chattr +i is not possible here");
        return nullptr;
    }
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(path, true));
}

// Undoes whichever way make() chose. The earlier mode is not remembered: a file that was 0644
// comes back as 0600.
ReadOnlyFile::~ReadOnlyFile() {
    if (m_immutable)
        file_faults::run(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, readOnlyPermissions(m_path) | QFileDevice::WriteOwner);
}

// This body runs before m_dir is destroyed, so the disk is unmounted before QTemporaryDir removes
// the folder it was mounted on.
TinyDisk::~TinyDisk() {
    file_faults::run(QStringLiteral("umount"), {m_dir.path()});
}

void TinyDisk::fill() const {
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create filler");
    const QByteArray block(4096, 'x');
    // QFile buffers, so a write can succeed before the system has taken the block; flush() brings
    // a full disk to light. A disk of 64 KiB takes at most 16 blocks of 4096 bytes.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

} // namespace vorbel::testing
