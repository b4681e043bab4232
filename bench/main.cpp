// SPDX-License-Identifier: GPL-3.0-or-later
// Times SearchFile and the attribute scan over whole files without a match against the floors
// they cannot beat: a read of the whole file with the system's own calls, through one buffer of
// the scans' chunk size, and memchr over the same bytes in memory. Then times a command from the
// click to its success box against the system's own calls for the same work.

#include "attribute_prototype.h"
#include "attributes/attribute_scan.h"
#include "bench_bytes.h"
#include "call_timer.h"
#include "command_bench.h"
#include "core/record_search.h"
#include "core/save_file.h"
#include "page_bytes.h"
#include "result_table.h"
#include "scan_check.h"
#include "scratch_files.h"
#include "support/fixtures/saved_search.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace vorbel::bench {

namespace {

struct FileSize {
    const char* label;
    std::size_t bytes;
};

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = KiB * KiB;
constexpr std::array Sizes{
    FileSize{"64 KiB", 64 * KiB},
    FileSize{"1 MiB", MiB},
    FileSize{"64 MiB", 64 * MiB},
    FileSize{"1 GiB", KiB* MiB},
};

// Each sample covers about this many bytes, so a small file is timed over many calls.
constexpr std::size_t BytesPerSample = 256 * MiB;
constexpr int Rounds = 11;

std::optional<FileTimes> timeFile(const FileSize& size, const ByteKind& kind, const QString& path,
                                  std::span<Byte> bytes, std::span<Byte> chunk) {
    const auto key = static_cast<char>(SearchKey);
    // The floors and the prototype take the path in the system's encoding, converted once here.
    const auto name = QFile::encodeName(path);
    enum { Search, Attributes, Read, Memchr, InMemory, Prototype };
    std::vector<TimedCall> operations{
        [&] {
            std::int64_t start = 1;
            const auto found = testing::searchSaved(path, QByteArrayView(&key, 1), start);
            return found && found.value() == 0;
        },
        [&] {
            const auto file = SaveFile::open(path);
            if (!file)
                return false;
            const auto block = findAttributeBlock(file.value());
            return block && !block.value();
        },
        [&] {
            return readThrough(name.constData(), chunk) == static_cast<std::int64_t>(bytes.size());
        },
        [&] { return std::memchr(bytes.data(), AbsentByte, bytes.size()) == nullptr; },
        [&] {
            return !findRecordKey(bytes, RecordKeyReach.before, bytes.size() - RecordKeyReach.after,
                                  SearchKey);
        },
    };
    const PageBytes prototypeBuffer(PrototypeBuffer);
    if (prototypeRuns())
        operations.emplace_back(
            [&] { return prototypeAttributeScan(name.constData(), prototypeBuffer.span()) == -1; });
    const auto calls = static_cast<int>(std::max<std::size_t>(1, BytesPerSample / size.bytes));
    const auto times = callTimes(operations, calls, Rounds);
    if (!times)
        return std::nullopt;
    const auto& t = *times;
    FileTimes row{.size = size.label,
                  .kind = kind.name,
                  .adversarial = kind.adversarial,
                  .bytes = static_cast<std::int64_t>(size.bytes),
                  .searchFile = median(t[Search]),
                  .attributeScan = median(t[Attributes]),
                  .wholeRead = median(t[Read]),
                  .memchr = median(t[Memchr]),
                  .scanInMemory = median(t[InMemory]),
                  .searchToRead = medianRatio(t[Search], t[Read]),
                  .attributeToRead = medianRatio(t[Attributes], t[Read]),
                  .scanToMemchr = medianRatio(t[InMemory], t[Memchr]),
                  .prototype = std::nullopt};
    if (t.size() > Prototype)
        row.prototype =
            PrototypeTimes{.scan = median(t[Prototype]),
                           .toRead = medianRatio(t[Prototype], t[Read]),
                           .attributeToPrototype = medianRatio(t[Attributes], t[Prototype])};
    return row;
}

int run() {
    const ScratchDir dir;
    // The largest file and its copy with a planted pattern exist at the same time.
    const auto needed = static_cast<std::int64_t>(2 * Sizes.back().bytes + 64 * MiB);
    if (!dir.holds(needed)) {
        std::fprintf(stderr, "%s cannot take %lld bytes of files; point TMPDIR elsewhere\n",
                     qPrintable(dir.path()), static_cast<long long>(needed));
        return 1;
    }

    // The floor reads into a buffer as the scans do: one of their chunk size, used again for
    // every read, which stays in the processor's cache.
    const PageBytes chunk(ScanChunk);
    std::vector<FileTimes> rows;
    std::uint64_t seed = 1;
    for (const auto& size : Sizes) {
        for (const auto& kind : byteKinds()) {
            std::fprintf(stderr, "%s %s\n", size.label, kind.name);
            const auto page = makeBytes(kind, size.bytes, seed++);
            const auto bytes = page.span();
            const auto path = dir.file(
                QStringLiteral("%1-%2.dat").arg(size.bytes).arg(QString::fromLatin1(kind.name)));
            if (!writeFile(path, bytes)) {
                std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
                return 1;
            }
            const auto copy = dir.file(QStringLiteral("planted.dat"));
            if (!searchFindsOnlyPlanted(path, copy, bytes) ||
                !attributeScanFindsOnlyPlanted(path, copy, bytes))
                return 1;
            const auto times = timeFile(size, kind, path, bytes, chunk.span());
            QFile::remove(path);
            if (!times) {
                std::fprintf(stderr, "a timed call gave a wrong result on %s\n", qPrintable(path));
                return 1;
            }
            rows.push_back(*times);
        }
    }
    printTable(rows);
    std::fprintf(stderr, "StimPak to RadAway on 64 KiB\n");
    const auto command = commandAgainstSystem(dir, Rounds);
    std::fprintf(stderr, "StimPak to RadAway on a sparse save of 3 GiB\n");
    const auto sparse = sparseCommand(dir, Rounds);
    if (!command || !sparse) {
        std::fprintf(stderr, "the command did not say it succeeded\n");
        return 1;
    }
    std::printf("command on a 64 KiB save: %.2f ms\n", command->milliseconds);
    std::printf("command/system ratio, over open, read, write of a new file, fsync, rename, fsync "
                "of the folder, close on names converted once: %.2f\n",
                command->ratio);
    std::printf("command on a sparse save of 3 GiB: %.2f ms, %lld KiB on the disk before, %lld "
                "after, the cache grown by %lld KiB at most\n",
                sparse->milliseconds, static_cast<long long>(sparse->allocatedBefore / 1024),
                static_cast<long long>(sparse->allocatedAfter / 1024),
                static_cast<long long>(sparse->cacheGrowth / 1024));
    std::printf("sparse/data alone ratio, over the same command on its 64 KiB of data alone "
                "(%.2f ms): %.2f\n",
                sparse->dataAloneMilliseconds, sparse->ratio);
    return 0;
}

} // namespace

} // namespace vorbel::bench

int main(int argc, char* argv[]) {
    // The command is clicked in the main window, which needs no screen to be shown on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return vorbel::bench::run();
}
