#pragma once

#include "core/byte_types.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>

namespace vorbel::testing {

// Bytes in memory that a scan reads as it reads a save file.
class MemorySource {
public:
    explicit MemorySource(ByteRun bytes)
        : m_bytes(bytes) {}

    [[nodiscard]] Result<std::int64_t> length() const {
        return static_cast<std::int64_t>(m_bytes.size());
    }

    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const {
        ++m_reads;
        const auto offset = std::min(static_cast<std::size_t>(position.offset()), m_bytes.size());
        const auto count = std::min(buffer.size(), m_bytes.size() - offset);
        std::memcpy(buffer.data(), m_bytes.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }

    // How many times a scan read bytes through readInto.
    [[nodiscard]] int reads() const { return m_reads; }

protected:
    [[nodiscard]] ByteRun allBytes() const { return m_bytes; }

private:
    ByteRun m_bytes;
    mutable int m_reads = 0;
};

// The same bytes, which also hand themselves over whole as a mapped save file does, so that a
// scan over more than MapThreshold of them takes its mapped branch.
class MappedMemorySource : public MemorySource {
public:
    explicit MappedMemorySource(ByteRun bytes)
        : MemorySource(bytes) {}

    // The first `length` bytes; nothing for more bytes than there are, or for none, as a file
    // is not mapped past its end.
    [[nodiscard]] std::optional<ByteRun> mapped(std::int64_t length) const {
        ++m_mappings;
        if (length <= 0 || static_cast<std::size_t>(length) > allBytes().size())
            return std::nullopt;
        return allBytes().first(static_cast<std::size_t>(length));
    }

    [[nodiscard]] const QString& path() const { return m_path; }

    // How many times a scan asked for the bytes whole.
    [[nodiscard]] int mappings() const { return m_mappings; }

private:
    QString m_path = QStringLiteral("memory");
    mutable int m_mappings = 0;
};

// The bytes of `data` as a scan takes them.
[[nodiscard]] inline ByteRun byteRunOf(const QByteArray& data) {
    return {reinterpret_cast<const Byte*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace vorbel::testing
