// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_devices.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vorbel::testing {

namespace {

// Reads errno, so it has to be called straight after the system call that failed, before another
// call can overwrite the reason.
std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// An open file, closed at the end.
class Descriptor {
public:
    // Takes ownership of what open returned, even a negative failure value. The callers test
    // get(), and the destructor skips the close for such a value.
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two copies would close the same number twice, and the second close could hit a file opened
    // in between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString toolPath(const QString& name) {
    const auto onPath = QStandardPaths::findExecutable(name);
    // A list of folders replaces the search path instead of adding to it, hence two lookups.
    return onPath.isEmpty() ? QStandardPaths::findExecutable(
                                  name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                            : onPath;
}

ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // With both streams merged, an error message of the program ends up in the output that callers
    // put into their exceptions.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(toolPath(program), arguments);
    // False for a program that did not start as well as for one still running after 60 seconds.
    // The second wait collects the killed process before its QProcess is destroyed.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.errorString()};
    }
    const auto output = QString::fromLocal8Bit(process.readAll());
    // A crashed program has no meaningful exit code, so it gets -1 too.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

LoopDevice::LoopDevice(const QString& file) {
    const auto attached = runTool(QStringLiteral("losetup"),
                                  {QStringLiteral("--find"), QStringLiteral("--show"), file});
    if (attached.status != 0)
        throw std::runtime_error("no loop device on " + file.toStdString() + ": " +
                                 attached.output.toStdString());
    // losetup --show prints the device's path with a line end, which must go before the path can
    // be opened or mounted.
    m_path = attached.output.trimmed();
}

LoopDevice::~LoopDevice() {
    const Descriptor device(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC));
    // Failures are passed over, as a destructor must not throw. While something else still uses
    // the device, Linux puts the detaching off until the last user closes it.
    if (device.get() >= 0)
        ::ioctl(device.get(), LOOP_CLR_FD, 0);
}

// If mount fails, the exception leaves the constructor and the destructor does not run, so
// m_mounted can start out true.
MountedFileSystem::MountedFileSystem(const QString& device, const QString& folder,
                                     const QString& type, const QString& options)
    : m_folder(folder) {
    const auto data = options.toLatin1();
    if (::mount(QFile::encodeName(device).constData(), QFile::encodeName(folder).constData(),
                type.toLatin1().constData(), 0, data.isEmpty() ? nullptr : data.constData()) != 0)
        throw systemError("cannot mount " + device.toStdString() + " as " + type.toStdString());
}

MountedFileSystem::~MountedFileSystem() {
    // Detaching lazily works on a busy file system too. The flag matters: a second unmount of the
    // same folder could take down another file system mounted there.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void MountedFileSystem::unmount() {
    // Throws before the flag is cleared, so after a failure the destructor still detaches the file
    // system.
    unmountFolder(m_folder);
    m_mounted = false;
}

void unmountFolder(const QString& folder) {
    const auto path = QFile::encodeName(folder);
    // Only a busy file system is worth another try; other errors throw at once. 500 pauses of 10
    // ms make about 5 seconds before the 501st failure throws.
    for (int tries = 0; ::umount(path.constData()) != 0; ++tries) {
        if (errno != EBUSY || tries == 500)
            throw systemError("cannot unmount " + path.toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void copySparse(const std::string& from, const std::string& to) {
    // A new file, not the old one cut: a loop device that is still letting go of the old one
    // reads none of the new bytes.
    ::unlink(to.c_str());
    const Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    const Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    // Setting the full length first leaves the whole copy one hole, so stretches that are not
    // copied read as zeros and a hole at the end keeps its size.
    struct stat image = {};
    if (in.get() < 0 || out.get() < 0 || ::fstat(in.get(), &image) != 0 ||
        ::ftruncate(out.get(), image.st_size) != 0)
        throw systemError("cannot copy " + from + " to " + to);
    // With data at 0-4095 and 65536-69631, the first round copies up to the hole at 4096, and the
    // next search from there lands on 65536. Past the last data lseek returns -1, which ends the
    // loop.
    for (off_t data = ::lseek(in.get(), 0, SEEK_DATA); data >= 0;
         data = ::lseek(in.get(), data, SEEK_DATA)) {
        // The end of a file counts as a hole, so data that runs up to the end is bounded too.
        const auto hole = ::lseek(in.get(), data, SEEK_HOLE);
        loff_t at = data;
        loff_t atCopy = data;
        while (at < hole) {
            // May copy less than asked and moves both offsets by what it did copy, hence the inner
            // loop. A result of 0 would repeat forever, so it counts as a failure.
            const auto copied = ::copy_file_range(in.get(), &at, out.get(), &atCopy,
                                                  static_cast<size_t>(hole - at), 0);
            if (copied <= 0)
                throw systemError("cannot copy " + from + " to " + to);
        }
        data = hole;
    }
}

void applyWrites(const std::string& image, const std::vector<BlockLogEntry>& log,
                 const std::vector<std::size_t>& entries) {
    const Descriptor out(::open(image.c_str(), O_WRONLY | O_CLOEXEC));
    if (out.get() < 0)
        throw systemError("cannot open " + image);
    // Where writes overlap, the later one wins, so the order of the indices decides the bytes.
    // Each index must lie within the log; a flush or mark holds no bytes and changes nothing.
    for (const auto entry : entries) {
        const auto& write = log[entry];
        if (::pwrite(out.get(), write.bytes.data(), write.bytes.size(),
                     static_cast<off_t>(write.offset)) != static_cast<ssize_t>(write.bytes.size()))
            throw systemError("cannot replay a write into " + image);
    }
}

} // namespace vorbel::testing
