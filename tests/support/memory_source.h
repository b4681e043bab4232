// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"
#include "core/result.h"

#include <algorithm>
#include <cstring>

namespace vorbel::testing {

// Bytes in memory that a scan reads as it reads a save file.
class MemorySource {
public:
    explicit MemorySource(ByteRun bytes)
        : m_bytes(bytes) {}

    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(m_bytes.size()); }

    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const {
        const auto offset = std::min(static_cast<std::size_t>(position.offset()), m_bytes.size());
        const auto count = std::min(buffer.size(), m_bytes.size() - offset);
        // An empty buffer may have no address, which memcpy may not be given even for no bytes.
        if (count > 0)
            std::memcpy(buffer.data(), m_bytes.data() + offset, count);
        m_bytesRead += static_cast<std::int64_t>(count);
        return static_cast<std::int64_t>(count);
    }

    // How many bytes a scan has read through readInto.
    [[nodiscard]] std::int64_t bytesRead() const { return m_bytesRead; }

private:
    ByteRun m_bytes;
    mutable std::int64_t m_bytesRead = 0;
};

} // namespace vorbel::testing
