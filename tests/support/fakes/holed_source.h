// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "memory_source.h"

#include "core/byte_source.h"

#include <algorithm>
#include <vector>

namespace vorbel::testing {

// Bytes in memory whose runs of zeros, from `shortestHole` bytes on, a scan is told are holes, as
// a sparse save's are; it notes every byte of a hole a read asks for, which a scan should never.
class HoledSource {
public:
    HoledSource(ByteRun bytes, std::size_t shortestHole)
        : m_bytes(bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            auto zeros = at;
            while (zeros < bytes.size() && bytes[zeros] == 0)
                ++zeros;
            if (zeros - at >= shortestHole)
                m_holes.push_back(
                    {static_cast<std::int64_t>(at), static_cast<std::int64_t>(zeros)});
            at = std::max(zeros, at + 1);
        }
    }

    [[nodiscard]] std::int64_t length() const { return m_bytes.length(); }

    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const {
        const auto begin = position.offset();
        const auto end = begin + static_cast<std::int64_t>(buffer.size());
        for (const auto& hole : m_holes)
            m_holeBytesRead +=
                std::max<std::int64_t>(0, std::min(end, hole.end) - std::max(begin, hole.begin));
        return m_bytes.readInto(position, buffer);
    }

    [[nodiscard]] DataExtent dataFrom(std::int64_t offset) const {
        DataExtent data{offset, length()};
        for (const auto& hole : m_holes) {
            if (hole.end <= data.begin)
                continue;
            if (hole.begin <= data.begin) {
                data.begin = std::min(hole.end, length());
                continue;
            }
            data.end = hole.begin;
            break;
        }
        return data;
    }

    // How many bytes of holes reads asked for.
    [[nodiscard]] std::int64_t holeBytesRead() const { return m_holeBytesRead; }

    // How many bytes reads asked for in all.
    [[nodiscard]] std::int64_t bytesRead() const { return m_bytes.bytesRead(); }

private:
    MemorySource m_bytes;
    std::vector<DataExtent> m_holes;
    mutable std::int64_t m_holeBytesRead = 0;
};

} // namespace vorbel::testing
