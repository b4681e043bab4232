// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "native_file.h"
#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The journal that makes a write into the save itself all or nothing: before the first new byte
// goes in, the old bytes of every run go into a file beside the save, and the next open of the
// save that finds it puts them back. A write that ran to its end removes the journal once the save
// is on the storage device, so a journal found means a write that never finished.
namespace vorbel {

// One run of the write: where it goes (0-based), what the file held there, which ends where the
// file ended, and what the write puts there.
struct JournalRun {
    std::int64_t offset;
    QByteArray before;
    QByteArray after;
};

struct RollbackJournal {
    // The save it is of, as the system told it when the journal was made.
    native::FileIdentity save;
    std::int64_t lengthBefore;
    std::vector<JournalRun> runs;

    // Its bytes as the file beside the save holds them, closed by a checksum over all the rest.
    [[nodiscard]] QByteArray bytes() const;
    // The journal these bytes hold, or nothing where they are torn, of another version, or no
    // journal at all.
    [[nodiscard]] static std::optional<RollbackJournal> fromBytes(QByteArrayView bytes);

    // Whether it is of `file`, by the file's number on its volume alone: the journal lies in the
    // save's own folder, under a name made of the save's, and the number the system gives a volume
    // may change from one mount to the next (a disk image on another loop device, btrfs), where
    // the file's own number does not.
    [[nodiscard]] bool isOf(const native::FileIdentity& file) const {
        return save.index == file.index;
    }
};

// What putting the old bytes back does to the file: these writes, last run first, and the length
// cut back where the write grew it.
struct Playback {
    struct Write {
        std::int64_t offset;
        QByteArray bytes;
    };
    std::vector<Write> writes;
    std::optional<std::int64_t> length;
};

// Reads up to `count` bytes of the file at the 0-based `offset`, fewer where it ends sooner.
using ReadAt = std::function<Result<QByteArray>(std::int64_t offset, std::int64_t count)>;

// What to do to a file of `lengthNow` bytes that `read` reads, to put the journal's old bytes
// back. A run goes back where every byte of the file there is its old byte or its new one, a mix
// that a write stopped half way leaves; where any byte is neither, another program has written
// there since, and the whole run stays as it is. The length goes back where the write grew the
// file and every byte it grew by is still the write's own, or zero, never written.
[[nodiscard]] Result<Playback> playbackOf(const RollbackJournal& journal, std::int64_t lengthNow,
                                          const ReadAt& read);

// The 64-bit FNV-1a hash of `bytes`.
[[nodiscard]] std::uint64_t fnv1a64(QByteArrayView bytes);

// The name of the journal beside the save whose name is `saveName`, in the bytes the system
// keeps it in: a dot, so no listing of save slots takes it for a save, and a name of fixed
// length, which fits beside a save of any name.
[[nodiscard]] QString journalNameFor(QByteArrayView saveName);

} // namespace vorbel
