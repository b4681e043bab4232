// SPDX-License-Identifier: GPL-3.0-or-later
// A power cut at the block level. Each command that writes runs on a save on a real file system,
// whose disk is a loop device on the block recorder's file: every write and every flush that the
// file system sends to its disk, from its mount to its unmount, is logged in order. Then each
// flush boundary of the log, and random sets of the writes after each (between two flushes a disk
// may put writes on its medium in any order, or not at all), is laid down afresh over the image
// as it was before the mount. Each state is mounted (which replays the file system's log),
// checked by the file system's own checker, and read: the save must be byte for byte the old one
// or the new one, and the new one wherever all the command flushed before it ended is on the
// medium. A file left beside the save is allowed only where the next command on the save takes it
// away and leaves the new save; those states are counted.
// Needs root, /dev/fuse, loop devices and each file system's tools; VORBEL_POWER_CUT_SUBSETS sets
// how many random sets of each epoch's writes are tried, VORBEL_POWER_CUT_SEED their seed.
#include "block_devices.h"
#include "block_log.h"
#include "disk_states.h"
#include "file_systems.h"

#include "faults/writing_commands.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

namespace vorbel {
namespace {

using testing::TempSave;

unsigned long long fromEnvironment(const char* variable, unsigned long long fallback) {
    const char* value = std::getenv(variable);
    return value ? std::strtoull(value, nullptr, 10) : fallback;
}

QByteArray standardSave() {
    return testing::everyRecordSave().data();
}

// How the save lies on the file system, and so which way a command writes it. Every name holds
// the save; the command runs on the first. A save of more than one name is written in place.
struct Scene {
    const char* id;
    QByteArray (*contents)();
    QStringList names;
};

const Scene Scenes[] = {
    {"alone", standardSave, {QStringLiteral("slot/save.dat")}},
    {"linked", standardSave, {QStringLiteral("slot/save.dat"), QStringLiteral("other/save.dat")}},
    // Written in place as two runs, the weapon's and the ammunition's, with a journal beside it.
    {"linked_far_apart",
     testing::recordsFarApartSave,
     {QStringLiteral("slot/save.dat"), QStringLiteral("other/save.dat")}},
};

// Lays the scene's save down on the file system mounted at `root`.
void laySave(const Scene& scene, const QString& root) {
    const QDir top(root);
    for (const auto& name : scene.names)
        if (!top.mkpath(QFileInfo(name).path()))
            throw std::runtime_error("cannot make the save's folder");
    TempSave::write(top.filePath(scene.names.front()), scene.contents());
    for (const auto& name : scene.names.mid(1))
        if (::link(QFile::encodeName(top.filePath(scene.names.front())).constData(),
                   QFile::encodeName(top.filePath(name)).constData()) != 0)
            throw std::runtime_error("cannot give the save a second name");
}

// Where a case's images, log and mount points lie: in memory, where the system has it there.
class Workspace {
public:
    Workspace()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists()
                    ? QStringLiteral("/dev/shm/vorbel-power-cut-")
                    : QDir::tempPath() + QStringLiteral("/vorbel-power-cut-")) {
        for (const auto* folder : {"recorder", "mounted"})
            QDir(m_dir.path()).mkdir(QString::fromLatin1(folder));
    }

    [[nodiscard]] QString path(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name));
    }
    [[nodiscard]] std::string file(const char* name) const {
        return QFile::encodeName(path(name)).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

// Runs the command on the save at `path` in a child process, as a program of its own would;
// returns the text of its last box, or nothing where the child did not end by itself.
std::optional<QString> runInChild(const testing::WritingCommand& command, const QString& path) {
    int ends[2];
    if (::pipe(ends) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const auto box = command.run(path).toUtf8();
        const bool told = ::write(ends[1], box.constData(), static_cast<size_t>(box.size())) ==
                          static_cast<ssize_t>(box.size());
        _exit(told ? 0 : 1);
    }
    ::close(ends[1]);
    QByteArray box;
    char buffer[512];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        box.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(box);
}

// What the recorder saw of one run of the command, and what the run left.
struct Recording {
    std::vector<testing::BlockLogEntry> log;
    QByteArray after;
    QString box;
};

// The block recorder serving the image at its mount point, ended at the end.
class Recorder {
public:
    explicit Recorder(const Workspace& space)
        : m_folder(space.path("recorder")) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(VORBEL_BLOCK_RECORDER),
                        {space.path("image"), space.path("log"), m_folder});
        const auto file = QFile::encodeName(disk()).toStdString();
        for (int tries = 0; ::access(file.c_str(), F_OK) != 0; ++tries) {
            if (tries == 1000 || m_process.state() == QProcess::NotRunning)
                throw std::runtime_error("the block recorder did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Recorder() {
        if (m_process.state() != QProcess::NotRunning) {
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
            m_process.waitForFinished(10'000);
        }
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    [[nodiscard]] QString disk() const { return m_folder + QStringLiteral("/disk"); }
    void mark() const {
        QFile mark(m_folder + QStringLiteral("/mark"));
        if (!mark.open(QIODevice::WriteOnly) || mark.write("m", 1) != 1)
            throw std::runtime_error("cannot mark the block log");
    }
    void stop() {
        testing::unmountFolder(m_folder);
        if (!m_process.waitForFinished(10'000) || m_process.exitCode() != 0)
            throw std::runtime_error("the block recorder did not end well");
    }

private:
    QString m_folder;
    QProcess m_process;
};

Recording record(const testing::FileSystemUnderTest& fs, const Scene& scene,
                 const testing::WritingCommand& command, const Workspace& space) {
    Recording recording;
    {
        Recorder recorder(space);
        {
            const testing::LoopDevice disk(recorder.disk());
            testing::MountedFileSystem mounted(disk.path(), space.path("mounted"),
                                               QString::fromLatin1(fs.type),
                                               QString::fromLatin1(fs.mountOptions));
            const auto save = space.path("mounted") + QLatin1Char('/') + scene.names.front();
            const auto box = runInChild(command, save);
            if (!box)
                throw std::runtime_error("the command did not end by itself");
            recorder.mark();
            recording.box = *box;
            if (!QFileInfo::exists(save))
                throw std::runtime_error(
                    "the command left no save; its last box: " + box->toStdString() +
                    "; beside it: " +
                    testing::namesBeside(save).join(QLatin1Char(' ')).toStdString());
            recording.after = TempSave::read(save);
            mounted.unmount();
        }
        recorder.stop();
    }
    recording.log = testing::readBlockLog(space.file("log"));
    return recording;
}

// Makes the file system in the workspace's image, with the scene's save on it, and keeps a copy
// of that image as it is before the command's run.
void makeFileSystem(const testing::FileSystemUnderTest& fs, const Scene& scene,
                    const Workspace& space) {
    {
        QFile image(space.path("image"));
        if (!image.open(QIODevice::WriteOnly) || !image.resize(fs.imageMebibytes << 20))
            throw std::runtime_error("cannot make the disk image");
    }
    const auto made =
        testing::runTool(fs.make, fs.makeArguments + QStringList{space.path("image")});
    if (made.status != 0)
        throw std::runtime_error("cannot make the file system: " + made.output.toStdString());
    {
        const testing::LoopDevice disk(space.path("image"));
        testing::MountedFileSystem mounted(disk.path(), space.path("mounted"),
                                           QString::fromLatin1(fs.type),
                                           QString::fromLatin1(fs.mountOptions));
        laySave(scene, space.path("mounted"));
        mounted.unmount();
    }
    testing::copySparse(space.file("image"), space.file("start"));
}

// What one state of the disk showed.
struct StateSeen {
    // Why it is no state the save may be left in; empty where it is one.
    std::string fault;
    bool leftBeside = false;
};

struct Case {
    const testing::FileSystemUnderTest& fs;
    const Scene& scene;
    const testing::WritingCommand& command;
    const Workspace& space;
    const QByteArray& before;
    const QByteArray& after;
};

// Why `bytes` at `name` are neither the old save nor the new one; empty where they are one.
std::string mixOf(const Case& run, const QString& name, const QByteArray& bytes) {
    if (bytes == run.before || bytes == run.after)
        return {};
    return name.toStdString() +
           " is neither the old save nor the new one: " + std::to_string(bytes.size()) +
           " bytes, " + std::to_string(testing::changedPositions(run.before, bytes).size()) +
           " of them other than the old save's, " +
           std::to_string(testing::changedPositions(run.after, bytes).size()) +
           " other than the new one's; ";
}

// Mounts the state in the image "state", reads the save, and checks the file system. Where
// something lies beside the save, it runs the command once more and sees that the thing is gone
// and the save is the new one, as the command makes of the old save and of the new one alike.
// What lies beside a save written in place may be the journal of its old bytes, which the next
// open plays back: there the save's bytes count as the next command finds them.
StateSeen lookAt(const Case& run, const testing::DiskState& state) {
    StateSeen seen;
    const auto mountedAt = run.space.path("mounted");
    const auto savePath = [&](const QString& name) {
        return mountedAt + QLatin1Char('/') + name;
    };
    const auto mountState = [&](const testing::LoopDevice& disk) {
        return testing::MountedFileSystem(disk.path(), mountedAt, QString::fromLatin1(run.fs.type),
                                          QString::fromLatin1(run.fs.mountOptions));
    };
    const bool inPlace = run.scene.names.size() > 1;
    std::string mixes;
    try {
        const testing::LoopDevice disk(run.space.path("state"));
        auto mounted = mountState(disk);
        seen.leftBeside = !testing::namesBeside(savePath(run.scene.names.front())).isEmpty();
        for (const auto& name : run.scene.names) {
            const auto bytes = TempSave::read(savePath(name));
            mixes += mixOf(run, name, bytes);
            if (state.afterTheCommand && bytes == run.before)
                seen.fault += name.toStdString() + " is the old save, after the command ended; ";
        }
        mounted.unmount();
    } catch (const std::exception& error) {
        return {std::string("the state does not mount: ") + error.what()};
    }
    if (!(inPlace && seen.leftBeside))
        seen.fault += mixes;
    const auto checked = testing::runTool(run.fs.check, run.fs.checkArguments +
                                                            QStringList{run.space.path("state")});
    if (checked.status != 0)
        seen.fault += "the file system's check finds faults: " + checked.output.toStdString();
    if (!seen.leftBeside || !seen.fault.empty())
        return seen;
    const testing::LoopDevice disk(run.space.path("state"));
    auto mounted = mountState(disk);
    const auto save = savePath(run.scene.names.front());
    if (!runInChild(run.command, save))
        seen.fault += "the next command did not end by itself; ";
    if (const auto left = testing::namesBeside(save); !left.isEmpty())
        seen.fault +=
            "the next command left beside the save: " + left.join(QLatin1Char(' ')).toStdString();
    for (const auto& name : run.scene.names)
        if (TempSave::read(savePath(name)) != run.after)
            seen.fault += "after the next command, " + name.toStdString() +
                          " is not the new save (before it: " + mixes + "); ";
    mounted.unmount();
    return seen;
}

using CaseRow = std::tuple<std::size_t, std::size_t, std::size_t>;

class PowerCut : public ::testing::TestWithParam<CaseRow> {
protected:
    const testing::FileSystemUnderTest& fs() const {
        return testing::fileSystemsUnderTest()[std::get<0>(GetParam())];
    }
    const Scene& scene() const { return Scenes[std::get<1>(GetParam())]; }
    const testing::WritingCommand& command() const {
        return testing::writingCommands()[std::get<2>(GetParam())];
    }

    // Why this system cannot run the case; empty where it can.
    std::string whyNot() const {
        if (::geteuid() != 0)
            return "only root can make loop devices and mount file systems";
        for (const auto* device : {"/dev/fuse", "/dev/loop-control"})
            if (::access(device, R_OK | W_OK) != 0)
                return std::string("this system has no ") + device;
        for (const auto& tool : {fs().make, fs().check, QStringLiteral("losetup")})
            if (testing::toolPath(tool).isEmpty())
                return tool.toStdString() + " is not installed";
        return {};
    }
};

TEST_P(PowerCut, EveryStateIsTheOldSaveOrTheNew) {
    if (const auto why = whyNot(); !why.empty())
        GTEST_SKIP() << why;
    const Workspace space;
    makeFileSystem(fs(), scene(), space);
    const auto recording = record(fs(), scene(), command(), space);
    const auto before = scene().contents();
    ASSERT_NE(recording.after, before)
        << "the command wrote nothing: " << recording.box.toStdString();
    {
        const TempSave again(recording.after);
        ASSERT_TRUE(runInChild(command(), again.path()));
        ASSERT_EQ(again.contents(), recording.after)
            << "the command changes the new save again, so that a state it was run on once more "
               "cannot be told from the old save's";
    }

    if (std::none_of(recording.log.begin(), recording.log.end(),
                     [](const auto& entry) { return entry.event == testing::BlockEvent::Flush; }))
        GTEST_SKIP() << "the loop device passed no flush on to the block recorder";

    const auto seed = fromEnvironment("VORBEL_POWER_CUT_SEED", 30) + std::get<2>(GetParam());
    std::mt19937_64 random(seed);
    const auto subsets = static_cast<int>(fromEnvironment("VORBEL_POWER_CUT_SUBSETS", 16));
    const auto states = testing::statesOf(recording.log, subsets, random);

    // The log up to the current state's flush, laid over the image at the start once.
    testing::copySparse(space.file("start"), space.file("flushed"));
    std::size_t applied = 0;
    const Case run{fs(), scene(), command(), space, before, recording.after};
    int faults = 0;
    int leftBeside = 0;
    for (const auto& state : states) {
        std::vector<std::size_t> flushedWrites;
        for (; applied < state.flushed; ++applied)
            if (recording.log[applied].event == testing::BlockEvent::Write)
                flushedWrites.push_back(applied);
        testing::applyWrites(space.file("flushed"), recording.log, flushedWrites);
        testing::copySparse(space.file("flushed"), space.file("state"));
        testing::applyWrites(space.file("state"), recording.log, state.alsoWritten);
        const auto seen = lookAt(run, state);
        leftBeside += seen.leftBeside;
        if (seen.fault.empty())
            continue;
        if (++faults <= 5)
            ADD_FAILURE() << fs().id << ", " << scene().id << ", " << command().what << ", seed "
                          << seed << ", " << state.describe() << " of " << recording.log.size()
                          << ": " << seen.fault;
    }
    EXPECT_EQ(faults, 0) << "of " << states.size() << " states";
    std::printf("%s, %s, %s: %zu log entries, %zu states (seed %llu), %d with a file beside the "
                "save, %d faulty\n",
                fs().id, scene().id, command().what, recording.log.size(), states.size(), seed,
                leftBeside, faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerCut,
    ::testing::Combine(::testing::Range(std::size_t{0}, testing::fileSystemsUnderTest().size()),
                       ::testing::Range(std::size_t{0}, std::size(Scenes)),
                       ::testing::Range(std::size_t{0}, testing::writingCommands().size())),
    [](const ::testing::TestParamInfo<CaseRow>& row) {
        return std::string(testing::fileSystemsUnderTest()[std::get<0>(row.param)].id) + "_" +
               Scenes[std::get<1>(row.param)].id + "_" +
               testing::writingCommands()[std::get<2>(row.param)].what;
    });

} // namespace
} // namespace vorbel
