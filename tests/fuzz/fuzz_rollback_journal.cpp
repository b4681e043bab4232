// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the journal of a write in place against a plain statement of its rules. Its bytes: any
// input that reads as a journal is written back as the same bytes, and a journal written reads
// back as itself. Its playback, over a file made from the rest of the input: every write puts a
// run's old bytes at its offset, and only where each byte of the file there is the run's old
// byte or its new one; the length goes back only to the length before, only where the file is
// longer than that and no longer than the write made it, and only where every byte it grew by is
// a new byte of a run that covers it or zero.
#include "core/rollback_journal.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using vorbel::RollbackJournal;

void check(bool holds) {
    if (!holds)
        std::abort();
}

// Whether the byte at `at` of `file` is a new byte that a run of `journal` puts there, or zero.
bool grownByTheWrite(const RollbackJournal& journal, const QByteArray& file, qsizetype at) {
    if (file[at] == '\0')
        return true;
    return std::ranges::any_of(journal.runs, [&](const vorbel::JournalRun& run) {
        return at >= run.offset && at < run.offset + run.after.size() &&
               run.after[static_cast<qsizetype>(at - run.offset)] == file[at];
    });
}

void checkPlayback(const RollbackJournal& journal, const QByteArray& file) {
    const auto playback =
        vorbel::playbackOf(journal, file.size(), [&file](std::int64_t at, std::int64_t count) {
            return vorbel::Result<QByteArray>(at >= file.size() ? QByteArray()
                                                                : file.mid(at, count));
        });
    check(playback.ok());
    for (const auto& write : playback.value().writes) {
        check(write.offset + write.bytes.size() <= file.size());
        const auto now = file.mid(static_cast<qsizetype>(write.offset), write.bytes.size());
        check(std::ranges::any_of(journal.runs, [&](const vorbel::JournalRun& run) {
            if (run.offset != write.offset || run.before != write.bytes)
                return false;
            for (qsizetype i = 0; i < now.size(); ++i)
                if (now[i] != run.before[i] && now[i] != run.after[i])
                    return false;
            return true;
        }));
    }
    if (const auto length = playback.value().length) {
        std::int64_t after = journal.lengthBefore;
        for (const auto& run : journal.runs)
            after = std::max<std::int64_t>(after, run.offset + run.after.size());
        check(*length == journal.lengthBefore && file.size() > *length && file.size() <= after);
        for (auto at = static_cast<qsizetype>(*length); at < file.size(); ++at)
            check(grownByTheWrite(journal, file, at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto read = RollbackJournal::fromBytes(input))
        check(read->bytes() == input);

    // The first byte splits the rest into a journal's runs and the file they are played over.
    if (input.isEmpty())
        return 0;
    const auto rest = input.mid(1);
    const auto split = std::min<qsizetype>(static_cast<std::uint8_t>(input[0]), rest.size());
    const auto file = rest.mid(split);
    RollbackJournal journal{{1, 1, 1}, std::min<std::int64_t>(file.size(), split), {}};
    // Runs of up to 8 bytes at offsets within the file and a little past it: an offset, a count,
    // the new bytes and then the old ones, as far as the file before reached.
    for (qsizetype at = 0; at + 2 <= split;) {
        const auto offset = static_cast<std::uint8_t>(rest[at]) % (file.size() + 8);
        const auto count = static_cast<std::uint8_t>(rest[at + 1]) % 8 + 1;
        const auto after = rest.mid(at + 2, std::min<qsizetype>(count, split - at - 2));
        const auto reached = std::clamp<qsizetype>(journal.lengthBefore - offset, 0, after.size());
        const auto before =
            rest.mid(at + 2 + after.size(), std::min(reached, split - at - 2 - after.size()));
        at += 2 + after.size() + before.size();
        journal.runs.push_back({offset, before, after});
    }
    check(RollbackJournal::fromBytes(journal.bytes()).has_value());
    checkPlayback(journal, file);
    return 0;
}
