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

constexpr std::array Kinds{
    ByteKind{"random", fillRandom},
    ByteKind{"save-like", fillSaveLike},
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
    return page;
}

} // namespace vorbel::bench
