// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_types.h"
#include "native_file.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The file beside the save that holds the journal of a write into the save itself
// (rollback_journal.h): each system's calls are in a file of their own. Every call goes through the
// save folder's own handle and the journal's name in it, never through a path looked up again.
namespace vorbel::native {

// Where the journal of the save at `place`, open as `save`, lies: the save's folder, as it was
// opened once, and the journal's name in it. Nothing where the folder cannot be held again.
struct JournalPlace {
    OpenFile folder;
    QString name;
};
[[nodiscard]] std::optional<JournalPlace> journalPlaceOf(const SavePlace& place,
                                                         const OpenFile& save);

class JournalFile {
public:
    // Made; not to be made here, since the folder takes no new file, keeps every name it has
    // (append-only) or has something else at the name, or the disk has no room: the write goes
    // on as it did without one; or failed for another reason, and the save must not be written.
    enum class Made { Done, NotHere, Failed };
    // Removed and the removal on the storage device; removed, but the system could not make sure
    // of that; or still there.
    enum class Removed { Done, Unconfirmed, Failed };

    JournalFile();
    ~JournalFile();
    JournalFile(JournalFile&& other) noexcept;
    JournalFile& operator=(JournalFile&& other) noexcept;

    // Makes the journal at `place`, which it keeps, holding `bytes`, with no access for anyone but
    // its owner, which is the owner of `save` where this program may give it away, and waits until
    // it and its name are on the storage device. It is held until it is removed or goes, so that no
    // other run takes it for one a killed run left. Where it is not Done, nothing is left.
    [[nodiscard]] Made make(JournalPlace place, const OpenFile& save, ByteRun bytes,
                            QString& reason);

    // Opens the journal at `place` where it is one that a killed run of this program left for
    // `save`: a regular file with one name, whose owner is this program's or the save's, that no
    // live run holds. Anything else at the name is neither followed nor opened, and stays.
    [[nodiscard]] bool find(JournalPlace place, const OpenFile& save);

    // The journal's bytes, once found; nothing, with the reason, where they cannot be read.
    [[nodiscard]] std::optional<QByteArray> read(QString& reason) const;

    // Removes the journal, where it is still the file made or found, and waits until its removal
    // is on the storage device. Done where there is none.
    [[nodiscard]] Removed remove(QString& reason);

    [[nodiscard]] bool exists() const { return m_state != nullptr; }

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vorbel::native
