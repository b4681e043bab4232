// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_file.h"

#include "data_extents.h"
#include "native_file.h"
#include "read_bytes.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace vorbel {

namespace {

// Whether any byte of `now` is one a write put there in place of a different one: `ours` is
// what it wrote, `before` what the file held there, which ends where the file ended.
bool holdsNewBytes(ByteRun now, ByteRun ours, ByteRun before) {
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] == ours[i] && (i >= before.size() || before[i] != ours[i]))
            return true;
    return false;
}

} // namespace

namespace {

// How long a command waits for another Vorbel run to end its turn at the save's folder.
constexpr auto TurnWait = std::chrono::seconds(3);
constexpr auto TurnRetry = std::chrono::milliseconds(10);

const QString UnreadableName = QStringLiteral(
    "The name of this file cannot be read as UTF-8, so it could lead to another file.");
const QString NoTurn =
    QStringLiteral("Another Vorbel window is changing this save file. Try again when it is done.");

} // namespace

Result<SaveFile> SaveFile::open(const QString& path, Intent intent) {
    const auto refused = [&](QString reason) {
        return FileError{FileError::Operation::Open, path, std::move(reason)};
    };
    if (path.isEmpty())
        return refused(QStringLiteral("No file name was given."));
    if (!native::nameReadsBack(path))
        return refused(UnreadableName);
    QString reason;
    auto place = native::openPlace(path, reason);
    if (!place)
        return refused(reason);
    const auto deadline = std::chrono::steady_clock::now() + TurnWait;
    for (;;) {
        const bool turn = native::takeTurn(*place);
        native::OpenFailure failure{};
        if (turn) {
            if (auto opened = native::openSave(*place, failure, reason)) {
                SaveFile save(path, std::move(*place), std::move(*opened));
                if (auto played = save.playBack(); !played)
                    return played.error();
                if (intent == Intent::Read) {
                    native::giveTurnBack(save.m_place);
                } else {
                    save.m_watch =
                        native::ChangeWatch::start(save.m_file, save.m_place, save.m_throughLink);
                    native::removeLeftovers(save.m_place, save.m_file);
                }
                return save;
            }
            native::giveTurnBack(*place);
            if (failure != native::OpenFailure::Busy)
                return refused(reason);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // A read goes on without the turn: a rename leaves it the old save or the new one.
            if (intent == Intent::Read && !turn)
                if (auto opened = native::openSave(*place, failure, reason))
                    return SaveFile(path, std::move(*place), std::move(*opened));
            return refused(turn ? reason : NoTurn);
        }
        std::this_thread::sleep_for(TurnRetry);
    }
}

SaveFile::SaveFile(QString path, native::SavePlace place, native::OpenedSave opened)
    : m_path(std::move(path))
    , m_place(std::move(place))
    , m_file(std::move(opened.file))
    , m_length(opened.length)
    , m_throughLink(opened.throughLink)
    , m_mayHaveHoles(opened.allocated < opened.length) {}

FileError SaveFile::error(FileError::Operation operation, QString reason) const {
    return FileError{operation, m_path, std::move(reason)};
}

FileError SaveFile::changed() const {
    return FileError{FileError::Operation::Changed, m_path, {}};
}

Result<QByteArray> SaveFile::read(FilePosition position, std::int64_t count) const {
    return readBytes(*this, position, count);
}

Result<std::int64_t> SaveFile::readInto(FilePosition position, std::span<Byte> buffer) const {
    QString reason;
    const auto got = native::readAt(m_file, position.offset(), buffer, reason);
    if (!got)
        return error(FileError::Operation::Read, reason);
    return *got;
}

DataExtent SaveFile::dataFrom(std::int64_t offset) const {
    return m_mayHaveHoles ? native::dataFrom(m_file, offset, m_length)
                          : DataExtent{offset, m_length};
}

bool SaveFile::unchanged() const {
    return m_watch.stillAsOpened(m_file, m_place, m_throughLink);
}

std::size_t SaveFile::put(FilePosition position, ByteRun bytes, QString& reason) {
    return native::writeAt(m_file, position.offset(), bytes, reason);
}

SaveFile::Way SaveFile::chooseWay() const {
    // Another name of the file would keep the old bytes, and a link would become a file; a
    // folder that takes no new file can take no rename either.
    const auto identity = native::identityOf(m_file);
    if (m_throughLink || (identity && identity->names > 1) || native::folderTakesNoNewFile(m_place))
        return Way::InPlace;
    return Way::NewFile;
}

native::Progress SaveFile::writeNewFile(std::span<const PlacedRun> runs, QString& reason) {
    using native::Progress;
    const auto length = native::lengthOf(m_file);
    if (!length)
        return Progress::Changed;
    // Gone, and removed where it did not take the save's place, by the time this returns.
    native::NewFile file(m_place);
    auto progress = file.create(reason);
    if (progress == Progress::Done)
        progress = file.takeAccessOf(m_file, reason);
    if (progress == Progress::Done)
        progress = file.copyFrom(m_file, *length, reason);
    for (const auto& run : runs)
        if (progress == Progress::Done)
            progress = file.write(run.position.offset(), run.bytes, reason);
    if (progress == Progress::Done)
        progress = file.takeOwnerAndModeOf(m_file, reason);
    if (progress == Progress::Done)
        progress = file.flush(reason);
    if (progress != Progress::Done)
        return progress;
    if (!unchanged())
        return Progress::Changed;
    progress = file.replace(m_file, reason);
    if (progress != Progress::Done)
        return progress;
    wrote(runs);
    return file.flushFolder(reason);
}

void SaveFile::wrote(std::span<const PlacedRun> runs) {
    for (const auto& run : runs)
        m_length =
            std::max(m_length, run.position.offset() + static_cast<std::int64_t>(run.bytes.size()));
    m_watch = {};
}

Status SaveFile::write(std::span<const PlacedRun> runs) {
    if (chooseWay() == Way::InPlace)
        return writeInPlace(runs);
    QString reason;
    switch (writeNewFile(runs, reason)) {
    case native::Progress::Done:
        return {};
    case native::Progress::Unconfirmed:
        return error(FileError::Operation::Confirm, reason);
    case native::Progress::WriteInPlace:
        return writeInPlace(runs);
    case native::Progress::Changed:
        return changed();
    case native::Progress::Failed:
        break;
    }
    // A failure that another program's change brought about is told as that change.
    if (!unchanged())
        return changed();
    auto failure = error(FileError::Operation::Write, reason);
    failure.saveUntouched = true;
    return failure;
}

Status SaveFile::writeInPlace(std::span<const PlacedRun> runs) {
    const auto lengthBefore = native::lengthOf(m_file).value_or(m_length);
    std::vector<WrittenRun> written;
    for (const auto& run : runs) {
        auto old = read(run.position, static_cast<std::int64_t>(run.bytes.size()));
        if (!old)
            return old.error();
        written.push_back({run, std::move(old).value(), 0});
    }
    // The old bytes just read are those the command read before, unless another program changed
    // the file since.
    if (!unchanged())
        return changed();

    QString reason;
    native::JournalFile journal;
    if (!keepOldBytes(journal, written, lengthBefore, reason)) {
        auto failure = error(FileError::Operation::Write, reason);
        failure.saveUntouched = true;
        return failure;
    }
    for (auto& run : written) {
        run.count = put(run.placed.position, run.placed.bytes, reason);
        if (!reason.isEmpty())
            break;
    }
    if (reason.isEmpty() && native::flushToDevice(m_file, reason))
        return commit(journal, runs, written, lengthBefore);
    auto undoReason = takeBack(written, lengthBefore);
    // Where new bytes may be left, the journal stays, for the next open to try again.
    if (QString ignored; undoReason.isEmpty())
        static_cast<void>(journal.remove(ignored));
    return FileError{FileError::Operation::Write, m_path, reason, std::move(undoReason)};
}

std::optional<native::JournalPlace> SaveFile::journalPlace() const {
    return native::journalPlaceOf(m_place, m_file);
}

bool SaveFile::keepOldBytes(native::JournalFile& journal, std::span<const WrittenRun> runs,
                            std::int64_t lengthBefore, QString& reason) {
    auto place = journalPlace();
    const auto identity = native::identityOf(m_file);
    if (!place || !identity)
        return true;
    RollbackJournal kept{*identity, lengthBefore, {}};
    for (const auto& run : runs)
        kept.runs.push_back({run.placed.position.offset(), run.old,
                             QByteArray(reinterpret_cast<const char*>(run.placed.bytes.data()),
                                        static_cast<qsizetype>(run.placed.bytes.size()))});
    const auto bytes = kept.bytes();
    QString why;
    if (journal.make(std::move(*place), m_file, byteRunOf(bytes), why) !=
        native::JournalFile::Made::Failed)
        return true;
    reason = why;
    return false;
}

Status SaveFile::commit(native::JournalFile& journal, std::span<const PlacedRun> runs,
                        std::span<const WrittenRun> written, std::int64_t lengthBefore) {
    using Removed = native::JournalFile::Removed;
    QString reason;
    const auto removed = journal.remove(reason);
    if (removed == Removed::Failed)
        return FileError{FileError::Operation::Write, m_path, reason,
                         takeBack(written, lengthBefore)};
    wrote(runs);
    if (removed == Removed::Unconfirmed)
        return error(FileError::Operation::Confirm, reason);
    return {};
}

Status SaveFile::playBack() {
    auto place = journalPlace();
    native::JournalFile journal;
    if (!place || !journal.find(std::move(*place), m_file))
        return {};
    QString reason;
    const auto bytes = journal.read(reason);
    if (!bytes)
        return error(FileError::Operation::Read, reason);
    const auto identity = native::identityOf(m_file);
    if (!identity)
        return error(FileError::Operation::Read,
                     QStringLiteral("The system does not tell which file it is."));
    // A torn journal was never whole, so its write never began; one of another file is of a save
    // that this name no longer leads to.
    const auto kept = RollbackJournal::fromBytes(*bytes);
    if (kept && kept->isOf(*identity)) {
        if (auto put = putBack(*kept); !put)
            return put;
    }
    static_cast<void>(journal.remove(reason));
    return {};
}

Status SaveFile::putBack(const RollbackJournal& journal) {
    const auto failed = [this](const QString& reason) {
        return error(FileError::Operation::Write,
                     QStringLiteral("A change that was cut off could not be taken back: ") +
                         reason);
    };
    const auto length = native::lengthOf(m_file);
    if (!length)
        return failed(QStringLiteral("The length of the file is unknown."));
    const auto playback =
        playbackOf(journal, *length, [this](std::int64_t offset, std::int64_t count) {
            return read(FilePosition::fromOffset(offset), count);
        });
    if (!playback)
        return playback.error();
    const auto& steps = playback.value();
    QString reason;
    for (const auto& write : steps.writes)
        if (put(FilePosition::fromOffset(write.offset), byteRunOf(write.bytes), reason) <
            static_cast<std::size_t>(write.bytes.size()))
            return failed(reason);
    if (steps.length && !native::resize(m_file, *steps.length, reason))
        return failed(reason);
    if ((!steps.writes.empty() || steps.length) && !native::flushToDevice(m_file, reason))
        return failed(reason);
    m_length = native::lengthOf(m_file).value_or(m_length);
    return {};
}

QString SaveFile::takeBack(std::span<const WrittenRun> runs, std::int64_t lengthBefore) {
    std::int64_t lengthLeft = lengthBefore;
    for (const auto& run : runs)
        lengthLeft = std::max(lengthLeft,
                              run.placed.position.offset() + static_cast<std::int64_t>(run.count));
    QString damage;
    bool rewrote = false;
    // The length goes back only if every byte this write added is still there, its own; bytes it
    // added that another program has written over are that program's.
    bool growthIntact = true;
    // Last run first, as they were written.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->count == 0)
            continue;
        const auto ours = run->placed.bytes.first(run->count);
        const auto now = read(run->placed.position, static_cast<std::int64_t>(ours.size()));
        if (!now) {
            damage = now.error().reason;
            growthIntact = false;
            continue;
        }
        const auto old = byteRunOf(run->old);
        const auto before = old.first(std::min(ours.size(), old.size()));
        if (!std::ranges::equal(byteRunOf(now.value()), ours)) {
            // Another program has written here since: its bytes stay, and so does whatever of
            // this write's is left among them.
            if (holdsNewBytes(byteRunOf(now.value()), ours, before))
                damage = QStringLiteral("another program has written to the same bytes since.");
            growthIntact = growthIntact && before.size() == ours.size();
            continue;
        }
        if (std::ranges::equal(before, ours.first(before.size())))
            continue;
        QString failed;
        if (put(run->placed.position, before, failed) < before.size())
            damage = failed;
        rewrote = true;
    }
    if (lengthLeft > lengthBefore && growthIntact) {
        if (native::lengthOf(m_file) != lengthLeft)
            damage = QStringLiteral("another program has changed the file's length since.");
        else if (QString failed; !native::resize(m_file, lengthBefore, failed))
            damage = failed;
        else
            rewrote = true;
    }
    QString flushReason;
    if (rewrote && !native::flushToDevice(m_file, flushReason) && damage.isEmpty())
        damage = flushReason;
    return damage;
}

} // namespace vorbel
