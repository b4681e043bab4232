// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_bench.h"

#include "call_timer.h"
#include "core/dialogs.h"
#include "core/loaded_save.h"
#include "core/patch_command.h"
#include "page_bytes.h"
#include "patches/stack_exchanges.h"
#include "ui/main_window/frm_vorbel.h"

#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorbel::bench {

namespace {

constexpr std::size_t SaveSize = 64 * 1024;
// The StimPak's key byte in the middle of the save; its record begins 51 bytes before it.
constexpr std::size_t KeyOffset = SaveSize / 2;
constexpr std::size_t RecordOffset = KeyOffset - 51;
constexpr int CallsPerRound = 20;

const auto Done = QStringLiteral("StimPaks successfully changed to 100 RadAways");

// Answers every box at once, as a user who knows them would, and keeps the last text.
class InstantDialogs final : public Dialogs {
public:
    Answer messageBox(const QString& text, Buttons, Icon, const QString&) override {
        last = text;
        return Answer::Ok;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

    QString last;
};

// Save-like bytes, small big-endian numbers, with one StimPak record.
PageBytes makeSave() {
    PageBytes save(SaveSize);
    auto bytes = save.span();
    std::mt19937 random(64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 4 == 3 ? static_cast<Byte>(random() % 20) : 0;
    const Byte pattern[] = {0, 0, 0, 40, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(bytes.data() + KeyOffset - 3, pattern, sizeof pattern);
    return save;
}

bool writeAt(int fd, std::span<const Byte> bytes, std::size_t offset) {
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(bytes.size());
}

// The names the floor's calls take, in the system's encoding, converted once before any timing.
struct FloorNames {
    explicit FloorNames(const QString& path)
        : save(QFile::encodeName(path))
        , fresh(save + ".new")
        , folder(QFile::encodeName(QFileInfo(path).path())) {}

    QByteArray save;
    QByteArray fresh;
    QByteArray folder;
};

// The system's own safe save of what the command writes: open, read the whole file, create a new
// file beside it, write the whole file with the record changed into it, flush it, rename it over
// the save, flush the folder, close.
bool systemCalls(const FloorNames& names, std::span<Byte> buffer, std::span<const Byte> record) {
    const int fd = ::open(names.save.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(names.fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int folder = ::open(names.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool done =
        fd >= 0 && out >= 0 && folder >= 0 &&
        ::read(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size()) &&
        (std::memcpy(buffer.data() + RecordOffset, record.data(), record.size()), true) &&
        writeAt(out, buffer, 0) && ::fsync(out) == 0 &&
        ::rename(names.fresh.constData(), names.save.constData()) == 0 && ::fsync(folder) == 0;
    const bool closed = ::close(fd) == 0 && ::close(out) == 0 && ::close(folder) == 0;
    return done && closed;
}

// How many bytes of the open file's first `length` lie in the system's cache.
std::int64_t residentBytes(int fd, std::int64_t length) {
    if (fd < 0)
        return 0;
    const auto size = static_cast<std::size_t>(length);
    void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return -1;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    const bool told = ::mincore(mapped, size, resident.data()) == 0;
    ::munmap(mapped, size);
    if (!told)
        return -1;
    return static_cast<std::int64_t>(std::ranges::count_if(
               resident, [](unsigned char pageState) { return (pageState & 1) != 0; })) *
           static_cast<std::int64_t>(page);
}

} // namespace

std::optional<CommandTimes> commandAgainstSystem(const ScratchDir& dir, int rounds) {
    const auto path = dir.file(QStringLiteral("command.dat"));
    const auto save = makeSave();
    if (!writeFile(path, save.span()))
        return std::nullopt;
    InstantDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.Load_File_For_Edit(path);
    auto* command = window.findChild<QPushButton*>(QStringLiteral("Command10"));

    // What the command leaves in the record, for the floor to write the same bytes.
    const auto imageSize = patches::stimPakToRadAway().targets.front().image.size();
    std::vector<Byte> radAways(imageSize);
    const auto stimPaks = save.span().subspan(RecordOffset, imageSize);
    const PageBytes buffer(SaveSize);
    const FloorNames names(path);
    // Before each timed call the record holds its StimPaks again, put back without timing.
    const auto rearm = [&] {
        const int fd = ::open(names.save.constData(), O_RDWR | O_CLOEXEC);
        const bool put = fd >= 0 && writeAt(fd, stimPaks, RecordOffset);
        return ::close(fd) == 0 && put;
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> commandTimes;
    std::vector<double> systemTimes;
    for (int round = 0; round < rounds; ++round) {
        Clock::duration commandTime{};
        Clock::duration systemTime{};
        // The two take turns at going first: the first of a pair takes about a third longer here
        // than the second, the same calls timed in both places, so a fixed order would favour one.
        for (int call = 0; call < CallsPerRound; ++call) {
            const auto timeCommand = [&] {
                if (!rearm())
                    return false;
                dialogs.last.clear();
                const auto start = Clock::now();
                command->click();
                commandTime += Clock::now() - start;
                QFile written(path);
                return dialogs.last == Done && written.open(QIODevice::ReadOnly) &&
                       written.seek(static_cast<qint64>(RecordOffset)) &&
                       written.read(reinterpret_cast<char*>(radAways.data()),
                                    static_cast<qint64>(imageSize)) ==
                           static_cast<qint64>(imageSize);
            };
            const auto timeSystem = [&] {
                if (!rearm())
                    return false;
                const auto start = Clock::now();
                const bool done = systemCalls(names, buffer.span(), radAways);
                systemTime += Clock::now() - start;
                return done;
            };
            // The floor writes what the command wrote, so the command goes first the first time.
            const bool commandFirst = call % 2 == 0;
            if (!(commandFirst ? timeCommand() && timeSystem() : timeSystem() && timeCommand()))
                return std::nullopt;
        }
        commandTimes.push_back(std::chrono::duration<double>(commandTime).count());
        systemTimes.push_back(std::chrono::duration<double>(systemTime).count());
    }
    return CommandTimes{medianRatio(commandTimes, systemTimes),
                        median(commandTimes) * 1000 / CallsPerRound};
}

std::optional<SparseCommand> sparseCommand(const ScratchDir& dir, int rounds) {
    constexpr std::int64_t Size = std::int64_t{3} << 30;
    constexpr auto DataAt = Size - static_cast<std::int64_t>(SaveSize);
    const auto sparsePath = dir.file(QStringLiteral("sparse.dat"));
    const auto alonePath = dir.file(QStringLiteral("data-alone.dat"));
    const auto save = makeSave();
    {
        QFile file(sparsePath);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(Size) || !file.seek(DataAt) ||
            file.write(reinterpret_cast<const char*>(save.span().data()),
                       static_cast<qint64>(SaveSize)) != static_cast<qint64>(SaveSize))
            return std::nullopt;
    }
    if (!writeFile(alonePath, save.span()))
        return std::nullopt;
    const auto sparseName = QFile::encodeName(sparsePath);
    const auto aloneName = QFile::encodeName(alonePath);
    const auto allocated = [&sparseName] {
        struct stat status = {};
        return ::stat(sparseName.constData(), &status) == 0 ? std::int64_t{status.st_blocks} * 512
                                                            : -1;
    };
    const auto stimPaks =
        save.span().subspan(RecordOffset, patches::stimPakToRadAway().targets.front().image.size());
    const auto rearm = [&](const QByteArray& name, std::int64_t dataAt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        const bool put =
            fd >= 0 && writeAt(fd, stimPaks, static_cast<std::size_t>(dataAt) + RecordOffset);
        return ::close(fd) == 0 && put;
    };
    InstantDialogs dialogs;
    using Clock = std::chrono::steady_clock;
    const auto command = [&](const QString& path) -> std::optional<double> {
        LoadedSave loaded;
        loaded.FileLoaded = 1;
        loaded.CurrentFile = path;
        dialogs.last.clear();
        const auto start = Clock::now();
        runPatchCommand(patches::stimPakToRadAway(), loaded, dialogs);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (dialogs.last != Done)
            return std::nullopt;
        return took.count();
    };
    SparseCommand result{};
    result.allocatedBefore = allocated();
    std::vector<double> sparseTimes;
    std::vector<double> aloneTimes;
    std::vector<double> cacheGrowth;
    for (int round = 0; round < rounds; ++round) {
        if (!rearm(sparseName, DataAt) || !rearm(aloneName, 0))
            return std::nullopt;
        // Every round starts alike: nothing of the sparse save in the cache but its data, which is
        // cached as the save of its data alone is.
        const int old = ::open(sparseName.constData(), O_RDONLY | O_CLOEXEC);
        if (old < 0)
            return std::nullopt;
        const PageBytes data(SaveSize);
        const bool ready =
            ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED) == 0 &&
            ::pread(old, data.span().data(), SaveSize, DataAt) == static_cast<ssize_t>(SaveSize);
        const auto cachedBefore = residentBytes(old, Size);
        const auto timeSparse = [&] {
            return command(sparsePath);
        };
        const auto timeAlone = [&] {
            return command(alonePath);
        };
        const bool sparseFirst = round % 2 == 0;
        const auto first = sparseFirst ? timeSparse() : timeAlone();
        const auto second = sparseFirst ? timeAlone() : timeSparse();
        // What the command left in the cache: pages of the old save, which `old` still holds open
        // after the rename, and of the new one.
        const int fresh = ::open(sparseName.constData(), O_RDONLY | O_CLOEXEC);
        const auto grown = residentBytes(old, Size) - cachedBefore + residentBytes(fresh, Size);
        ::close(fresh);
        ::close(old);
        if (!ready || !first || !second)
            return std::nullopt;
        const auto sparse = sparseFirst ? *first : *second;
        const auto alone = sparseFirst ? *second : *first;
        sparseTimes.push_back(sparse);
        aloneTimes.push_back(alone);
        cacheGrowth.push_back(static_cast<double>(grown));
    }
    result.allocatedAfter = allocated();
    result.milliseconds = median(sparseTimes) * 1000;
    result.dataAloneMilliseconds = median(aloneTimes) * 1000;
    result.ratio = medianRatio(sparseTimes, aloneTimes);
    result.cacheGrowth = static_cast<std::int64_t>(*std::ranges::max_element(cacheGrowth));
    QFile::remove(sparsePath);
    QFile::remove(alonePath);
    return result;
}

} // namespace vorbel::bench
