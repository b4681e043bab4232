// SPDX-License-Identifier: GPL-3.0-or-later
#include "rollback_journal.h"

#include <algorithm>
#include <limits>

namespace vorbel {

namespace {

// "VORBELJ" and a byte that a text file rarely holds; then the version of the layout.
constexpr QByteArrayView Magic("VORBELJ\x1a", 8);
constexpr std::uint32_t Version = 1;
constexpr qsizetype ChecksumSize = 8;

// Numbers as little-endian bytes.
class Writer {
public:
    void number(std::uint64_t value, int size = 8) {
        for (int i = 0; i < size; ++i)
            m_bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void bytes(QByteArrayView bytes) { m_bytes.append(bytes); }
    [[nodiscard]] QByteArray&& take() { return std::move(m_bytes); }
    [[nodiscard]] const QByteArray& written() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads what a Writer wrote; every read past the end makes the whole read fail.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes) {}

    [[nodiscard]] std::optional<std::uint64_t> number(int size = 8) {
        if (m_bytes.size() - m_at < size)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{static_cast<std::uint8_t>(m_bytes[m_at + i])} << (8 * i);
        m_at += size;
        return value;
    }
    [[nodiscard]] std::optional<QByteArray> bytes(std::uint64_t count) {
        if (static_cast<std::uint64_t>(m_bytes.size() - m_at) < count)
            return std::nullopt;
        const auto taken = m_bytes.sliced(m_at, static_cast<qsizetype>(count)).toByteArray();
        m_at += static_cast<qsizetype>(count);
        return taken;
    }
    [[nodiscard]] bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

constexpr std::uint64_t MaxOffset = std::numeric_limits<std::int64_t>::max();

} // namespace

std::uint64_t fnv1a64(QByteArrayView bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

QString journalNameFor(QByteArrayView saveName) {
    return QStringLiteral(".vorbel-%1.journal").arg(fnv1a64(saveName), 16, 16, QLatin1Char('0'));
}

QByteArray RollbackJournal::bytes() const {
    Writer out;
    out.bytes(Magic);
    out.number(Version, 4);
    out.number(save.volume);
    out.number(save.index);
    out.number(static_cast<std::uint64_t>(lengthBefore));
    out.number(runs.size(), 4);
    for (const auto& run : runs) {
        out.number(static_cast<std::uint64_t>(run.offset));
        out.number(static_cast<std::uint64_t>(run.before.size()));
        out.number(static_cast<std::uint64_t>(run.after.size()));
        out.bytes(run.before);
        out.bytes(run.after);
    }
    out.number(fnv1a64(out.written()));
    return out.take();
}

std::optional<RollbackJournal> RollbackJournal::fromBytes(QByteArrayView bytes) {
    if (bytes.size() < Magic.size() + ChecksumSize || !bytes.startsWith(Magic))
        return std::nullopt;
    const auto body = bytes.first(bytes.size() - ChecksumSize);
    if (Reader(bytes.last(ChecksumSize)).number() != fnv1a64(body))
        return std::nullopt;
    Reader in(body.sliced(Magic.size()));
    const auto version = in.number(4);
    const auto volume = in.number();
    const auto index = in.number();
    const auto lengthBefore = in.number();
    const auto count = in.number(4);
    if (version != Version || !volume || !index || !lengthBefore || !count ||
        *lengthBefore > MaxOffset)
        return std::nullopt;
    RollbackJournal journal{{*volume, *index, 1}, static_cast<std::int64_t>(*lengthBefore), {}};
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto offset = in.number();
        const auto beforeSize = in.number();
        const auto afterSize = in.number();
        // The old bytes end where the file ended, so there are never more of them than new ones.
        if (!offset || !beforeSize || !afterSize || *beforeSize > *afterSize ||
            *offset > MaxOffset || *afterSize > MaxOffset - *offset)
            return std::nullopt;
        auto before = in.bytes(*beforeSize);
        auto after = in.bytes(*afterSize);
        if (!before || !after)
            return std::nullopt;
        journal.runs.push_back(
            {static_cast<std::int64_t>(*offset), std::move(*before), std::move(*after)});
    }
    if (!in.atEnd())
        return std::nullopt;
    return journal;
}

Result<Playback> playbackOf(const RollbackJournal& journal, std::int64_t lengthNow,
                            const ReadAt& read) {
    Playback playback;
    std::int64_t lengthAfter = journal.lengthBefore;
    for (auto run = journal.runs.rbegin(); run != journal.runs.rend(); ++run) {
        lengthAfter = std::max<std::int64_t>(lengthAfter, run->offset + run->after.size());
        if (run->before.isEmpty())
            continue;
        const auto now = read(run->offset, run->before.size());
        if (!now)
            return now.error();
        const auto& bytes = now.value();
        if (bytes == run->before)
            continue;
        bool ours = bytes.size() == run->before.size();
        for (qsizetype i = 0; ours && i < bytes.size(); ++i)
            ours = bytes[i] == run->before[i] || bytes[i] == run->after[i];
        if (ours)
            playback.writes.push_back({run->offset, run->before});
    }

    if (lengthNow <= journal.lengthBefore || lengthNow > lengthAfter)
        return playback;
    const auto grown = read(journal.lengthBefore, lengthNow - journal.lengthBefore);
    if (!grown)
        return grown.error();
    // Which byte the write put at the position; the last run written wins.
    const auto written = [&journal](std::int64_t at) -> std::optional<char> {
        for (auto run = journal.runs.rbegin(); run != journal.runs.rend(); ++run)
            if (at >= run->offset && at < run->offset + run->after.size())
                return run->after[static_cast<qsizetype>(at - run->offset)];
        return std::nullopt;
    };
    const auto& bytes = grown.value();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\0' && written(journal.lengthBefore + i) != bytes[i])
            return playback;
    if (bytes.size() == lengthNow - journal.lengthBefore)
        playback.length = journal.lengthBefore;
    return playback;
}

} // namespace vorbel
