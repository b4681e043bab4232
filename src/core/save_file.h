// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_source.h"
#include "byte_types.h"
#include "change_watch.h"
#include "journal_file.h"
#include "native_file.h"
#include "result.h"
#include "rollback_journal.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

namespace vorbel {

// One open save file, opened for reading and writing at byte positions and closed when the
// object goes out of scope, on every way out of the code that holds it. It is never created and
// never truncated by opening it.
class SaveFile {
public:
    // Read: the file is only read. Change: the file is written too, or read for a change to come;
    // from the open on the object notes whether another program changes it, so that it never
    // writes over what it did not read.
    enum class Intent { Read, Change };

    // Opens an existing regular file. Directories, FIFOs and devices are refused, whatever the
    // path named when it was last looked at, before anything is read from them; so is a path
    // whose name is not valid UTF-8, which Qt reads as another name. The path is looked up once:
    // its folder is opened, and the save in it. A file opened to be changed takes its turn at
    // the folder, waiting a moment for another Vorbel run that has it, and keeps it until the
    // object goes; a file opened to be read waits as long, but reads on without the turn. Where a
    // write into the file itself was cut off, its journal beside the file is played back first,
    // within the turn: the file is then as it was before that write, but for what another program
    // wrote since.
    [[nodiscard]] static Result<SaveFile> open(const QString& path, Intent intent = Intent::Read);

    [[nodiscard]] const QString& path() const { return m_path; }

    // The length of the file as it was opened, or as the last write left it.
    [[nodiscard]] std::int64_t length() const { return m_length; }

    // Reads up to `count` bytes from `position` on. Positions past the end hold no byte, so near
    // the end fewer bytes come back.
    [[nodiscard]] Result<QByteArray> read(FilePosition position, std::int64_t count) const;

    // Fills `buffer` from `position` on, as far as the file reaches; returns how many bytes came.
    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const;

    // The first stretch of the file's data that ends after the 0-based `offset`: a scan reads no
    // hole. A file that took the room of all its bytes when it was opened has none to look for.
    [[nodiscard]] DataExtent dataFrom(std::int64_t offset) const;

    // Writes all the runs or none, once the file was opened to be changed: the whole new file,
    // the old bytes with the runs in their places, is made beside it and put in its place with
    // one rename, so that a crash or a power cut at any moment leaves the old file or the new one.
    // Right before the rename it makes sure that the path still names this file and that no other
    // program changed it since it was opened; then this object reads the new file, and a later
    // write only makes sure of the name. Where a rename would change what the file is, or no new
    // file can be made beside it, the runs are written into the file itself: see writeInPlace.
    // The error says whether new bytes may be left in the file.
    [[nodiscard]] Status write(std::span<const PlacedRun> runs);

    // Whether the path still names this file and, where it was opened to be changed, no other
    // program changed it since the open: what was read of it is of one version of the file.
    [[nodiscard]] bool unchanged() const;

    // The error of a command that found the file no longer as it read it.
    [[nodiscard]] FileError changed() const;

private:
    // A run as it was asked for, what the file held there before, and how many of its bytes
    // reached the file.
    struct WrittenRun {
        PlacedRun placed;
        QByteArray old;
        std::size_t count;
    };

    // The two ways a write can take: a whole new file that takes the save's place, or the runs
    // written into the save itself, where a rename would change what the file is.
    enum class Way { NewFile, InPlace };

    SaveFile(QString path, native::SavePlace place, native::OpenedSave opened);

    [[nodiscard]] Way chooseWay() const;

    [[nodiscard]] FileError error(FileError::Operation operation, QString reason) const;
    // Notes what the runs written made of the file; its own change ends the watch.
    void wrote(std::span<const PlacedRun> runs);
    // The runs in a whole new file that then takes the save's place, or how far that got.
    [[nodiscard]] native::Progress writeNewFile(std::span<const PlacedRun> runs, QString& reason);
    // The runs written into the file itself, provided nobody changed the file since the open:
    // the old bytes of every run go into a journal beside it, on the storage device before the
    // first new byte goes in, then the runs are written and flushed, and the journal removed. A
    // kill or a power cut on the way leaves the journal, which the next open plays back. On any
    // failure it takes back what it wrote, as far as the file still holds it: the old bytes of
    // every run that is still all its own and the length it grew, if the file still has the
    // length it left. Another program's bytes stay. Where no journal can be made beside the
    // file (the folder takes no new file or keeps every name, the disk has no room) the write
    // goes on without one, whole only as far as each system call is.
    [[nodiscard]] Status writeInPlace(std::span<const PlacedRun> runs);
    // Where the file's journal lies: the one place that opens its folder.
    [[nodiscard]] std::optional<native::JournalPlace> journalPlace() const;
    // Puts the old bytes of `runs` into `journal`; false, with the reason, where making it failed
    // otherwise than for want of a place for it.
    [[nodiscard]] bool keepOldBytes(native::JournalFile& journal, std::span<const WrittenRun> runs,
                                    std::int64_t lengthBefore, QString& reason);
    // Ends a write in place whose runs are on the storage device by removing its journal; where
    // that fails, the runs are taken back, as the journal would take them back at the next open.
    [[nodiscard]] Status commit(native::JournalFile& journal, std::span<const PlacedRun> runs,
                                std::span<const WrittenRun> written, std::int64_t lengthBefore);
    // Plays back a journal that a cut-off write left beside the file, and removes it.
    [[nodiscard]] Status playBack();
    // Puts the journal's old bytes back where the file still holds its write's, and flushes them.
    [[nodiscard]] Status putBack(const RollbackJournal& journal);
    // Writes `bytes` at `position`; returns how many of them reached the file: all of them, or
    // fewer with the reason in `reason`.
    [[nodiscard]] std::size_t put(FilePosition position, ByteRun bytes, QString& reason);
    // Takes back what a failed write put into the file, as far as it is still its own; returns
    // why new bytes may be left in the file, or nothing when none are.
    [[nodiscard]] QString takeBack(std::span<const WrittenRun> runs, std::int64_t lengthBefore);

    QString m_path;
    // Held first and let go last: the save is opened and closed within the folder's turn.
    native::SavePlace m_place;
    native::OpenFile m_file;
    std::int64_t m_length;
    bool m_throughLink;
    bool m_mayHaveHoles;
    native::ChangeWatch m_watch;
};

} // namespace vorbel
