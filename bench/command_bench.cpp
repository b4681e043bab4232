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

#include <chrono>
#include <cstring>
#include <random>

#include <fcntl.h>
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

// The system's own safe save of what the command writes: open, read the whole file, create a new
// file beside it, write the whole file with the record changed into it, flush it, rename it over
// the save, flush the folder, close.
bool systemCalls(const QString& path, std::span<Byte> buffer, std::span<const Byte> record) {
    const auto name = QFile::encodeName(path);
    const auto folderName = QFile::encodeName(QFileInfo(path).path());
    const auto newName = name + ".new";
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(newName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool done =
        fd >= 0 && out >= 0 && folder >= 0 &&
        ::read(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size()) &&
        (std::memcpy(buffer.data() + RecordOffset, record.data(), record.size()), true) &&
        writeAt(out, buffer, 0) && ::fsync(out) == 0 &&
        ::rename(newName.constData(), name.constData()) == 0 && ::fsync(folder) == 0;
    const bool closed = ::close(fd) == 0 && ::close(out) == 0 && ::close(folder) == 0;
    return done && closed;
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
    // Before each timed call the record holds its StimPaks again, put back without timing.
    const auto rearm = [&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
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
                const bool done = systemCalls(path, buffer.span(), radAways);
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

std::optional<SparseCommand> sparseCommand(const ScratchDir& dir) {
    constexpr std::int64_t Size = std::int64_t{3} << 30;
    const auto path = dir.file(QStringLiteral("sparse.dat"));
    const auto save = makeSave();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(Size) ||
            !file.seek(Size - static_cast<std::int64_t>(SaveSize)) ||
            file.write(reinterpret_cast<const char*>(save.span().data()),
                       static_cast<qint64>(SaveSize)) != static_cast<qint64>(SaveSize))
            return std::nullopt;
    }
    const auto allocated = [&path] {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
                   ? std::int64_t{status.st_blocks} * 512
                   : -1;
    };
    const auto before = allocated();
    InstantDialogs dialogs;
    LoadedSave loaded;
    loaded.FileLoaded = 1;
    loaded.CurrentFile = path;
    const auto start = std::chrono::steady_clock::now();
    runPatchCommand(patches::stimPakToRadAway(), loaded, dialogs);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const auto after = allocated();
    QFile::remove(path);
    if (dialogs.last != Done)
        return std::nullopt;
    return SparseCommand{took.count(), before, after};
}

} // namespace vorbel::bench
