// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_bytes.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vorbel::bench {

namespace {

// SplitMix64: fast and good enough to make bytes look random to a scan.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed) {}

    std::uint64_t next() {
        auto z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t m_state;
};

void fillRandom(std::span<Byte> bytes, std::uint64_t seed) {
    Random random(seed);
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        auto value = random.next();
        for (std::size_t j = i; j < std::min(i + 8, bytes.size()); ++j, value >>= 8)
            bytes[j] = static_cast<Byte>(value);
    }
}

// How often each kind of 32-bit value occurs in a save-like file: `base` plus a draw below `span`.
struct ValueShare {
    std::uint64_t percent;
    std::uint32_t base;
    std::uint32_t span;
};

// Small numbers put three zero bytes and the key byte everywhere, and the negatives put runs of
// bytes 255 after them, so the record filter keeps meeting near misses.
constexpr std::array SaveLikeValues{
    ValueShare{50, 0, 1},          // empty fields
    ValueShare{25, 1, 63},         // counts and type codes, the key byte among them
    ValueShare{12, 64, 65472},     // larger numbers
    ValueShare{10, 0xFFFFFFFF, 1}, // -1
    ValueShare{3, 0xFFFFFFF0, 15}, // other small negatives
};

void fillSaveLike(std::span<Byte> bytes, std::uint64_t seed) {
    Random random(seed);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto draw = random.next();
        auto percent = draw % 100;
        auto share = SaveLikeValues.begin();
        while (percent >= share->percent)
            percent -= (share++)->percent;
        const auto value = share->base + static_cast<std::uint32_t>((draw >> 8) % share->span);
        for (std::size_t j = 0; j < 4 && i + j < bytes.size(); ++j)
            bytes[i + j] = static_cast<Byte>(value >> (24 - 8 * j));
    }
}

// `unit` over and over, from `start` on.
void repeat(std::span<Byte> bytes, std::span<const Byte> unit, std::size_t start = 0) {
    for (std::size_t i = start; i < bytes.size(); ++i)
        bytes[i] = unit[(i - start) % unit.size()];
}

// Every key byte has four bytes 255 after it, but one of the three before it is not zero: each
// passes the record search's first test and fails the whole pattern.
void fillZerosBroken(std::span<Byte> bytes, std::uint64_t) {
    repeat(bytes, std::array<Byte, 8>{1, 0, 0, SearchKey, 0xFF, 0xFF, 0xFF, 0xFF});
}

// Every key byte has three zero bytes before it and a byte 255 four places after it, but not all
// four bytes after it are 255.
void fillFillBroken(std::span<Byte> bytes, std::uint64_t) {
    repeat(bytes, std::array<Byte, 8>{0, 0, 0, SearchKey, 0xFF, 0, 0xFF, 0xFF});
}

// Nothing but attribute markers: the first starts the block search, and none has a block
// behind it.
void fillMarkers(std::span<Byte> bytes, std::uint64_t) {
    repeat(bytes, std::array<Byte, 2>{70, 80});
}

// One marker, then bytes from 1 to 10 with four zero bytes every 28: every candidate's seven
// attribute bytes meet a zero, at a different one of the seven from candidate to candidate.
void fillBlocksBroken(std::span<Byte> bytes, std::uint64_t) {
    std::array<Byte, 28> unit{};
    std::fill(unit.begin(), unit.begin() + 24, Byte{5});
    repeat(bytes, unit, 2);
    bytes[0] = 70;
    bytes[1] = 80;
}

constexpr std::array Kinds{
    ByteKind{"random", false, fillRandom},
    ByteKind{"save-like", false, fillSaveLike},
    ByteKind{"zeros broken", true, fillZerosBroken},
    ByteKind{"255s broken", true, fillFillBroken},
    ByteKind{"markers", true, fillMarkers},
    ByteKind{"blocks broken", true, fillBlocksBroken},
};

// Found without the code under test: memchr for the key byte, then the whole pattern around it.
std::optional<std::size_t> nextRecordKey(ByteRun bytes, std::size_t from) {
    const auto after = RecordPattern.size() - KeyInPattern - 1;
    for (auto i = std::max(from, KeyInPattern); i + after < bytes.size(); ++i) {
        const auto* hit = std::memchr(bytes.data() + i, SearchKey, bytes.size() - after - i);
        if (!hit)
            return std::nullopt;
        i = static_cast<std::size_t>(static_cast<const Byte*>(hit) - bytes.data());
        if (std::equal(RecordPattern.begin(), RecordPattern.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(i - KeyInPattern)))
            return i;
    }
    return std::nullopt;
}

// The offset of the first attribute block at or after `from`, told plainly: after the first
// marker, an offset whose seven attribute bytes 4 apart all lie from 1 to 10.
std::optional<std::size_t> firstAttributeBlock(ByteRun bytes, std::size_t from) {
    const std::array<Byte, 2> marker{70, 80};
    const auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    for (auto i = std::max(static_cast<std::size_t>(found - bytes.begin()), from);
         i + 24 < bytes.size(); ++i) {
        bool block = true;
        for (std::size_t k = 0; k < 7 && block; ++k)
            block = bytes[i + 4 * k] >= 1 && bytes[i + 4 * k] <= 10;
        if (block)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::span<const ByteKind> byteKinds() {
    return Kinds;
}

PageBytes makeBytes(const ByteKind& kind, std::size_t size, std::uint64_t seed) {
    PageBytes page(size);
    const auto bytes = page.span();
    kind.fill(bytes, seed);
    std::replace(bytes.begin(), bytes.end(), AbsentByte, Byte{AbsentByte - 1});
    // A whole pattern becomes a near miss: its last byte 255 turns 254, which starts no pattern.
    for (auto key = nextRecordKey(bytes, 0); key; key = nextRecordKey(bytes, *key + 1))
        bytes[*key + RecordPattern.size() - KeyInPattern - 1] = 0xFE;
    // So does a block that random bytes happen to hold: its first attribute byte turns 0.
    for (auto block = firstAttributeBlock(bytes, 0); block;
         block = firstAttributeBlock(bytes, *block))
        bytes[*block] = 0;
    return page;
}

} // namespace vorbel::bench
