// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/byte_types.h"

#include <cstddef>
#include <memory>
#include <new>
#include <span>

namespace vorbel::bench {

// Bytes that start on a memory page. Where a read puts the file's bytes changes what the read
// costs: some processors copy into a buffer that starts a few bytes into a page several times
// slower, and a plain large allocation starts 16 bytes into one.
class PageBytes {
public:
    explicit PageBytes(std::size_t size)
        : m_bytes(static_cast<Byte*>(::operator new(size, PageAlignment)))
        , m_size(size) {}

    [[nodiscard]] std::span<Byte> span() const { return {m_bytes.get(), m_size}; }

private:
    static constexpr std::align_val_t PageAlignment{4096};

    struct Release {
        void operator()(Byte* bytes) const { ::operator delete(bytes, PageAlignment); }
    };

    std::unique_ptr<Byte, Release> m_bytes;
    std::size_t m_size;
};

} // namespace vorbel::bench
