// SPDX-License-Identifier: GPL-3.0-or-later
#include "attribute_prototype.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#define PROTOTYPE_AVX512 [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline

namespace vorbel::bench {

namespace {

constexpr std::size_t Line = 64;
// A pass tests the candidates of four vectors and reads the three vectors after them as well.
constexpr std::size_t Pass = 4 * Line;
constexpr std::size_t PassReads = 7 * Line;

// Zero in the lanes whose byte lies from 1 to 10.
PROTOTYPE_AVX512 __m512i outside(const Byte* at) {
    const auto bytes = _mm512_load_si512(at);
    return _mm512_subs_epu8(_mm512_sub_epi8(bytes, _mm512_set1_epi8(1)), _mm512_set1_epi8(9));
}

// `here` OR'd with the vector `dwords` dwords on, continued into `next`.
template <int Dwords> PROTOTYPE_AVX512 __m512i orOn(__m512i here, __m512i next) {
    return _mm512_or_si512(here, _mm512_maskz_alignr_epi32(0xFFFF, next, here, Dwords));
}

// The tests of the vectors from `at` on, streaming: state for vector k is A_k+2, B_k+1 and C_k.
class Doubling {
public:
    PROTOTYPE_AVX512 explicit Doubling(const Byte* at) {
        const auto a0 = outside(at);
        const auto a1 = outside(at + Line);
        m_a = outside(at + 2 * Line);
        m_b = orOn<1>(a1, m_a);
        m_c = orOn<2>(orOn<1>(a0, a1), m_b);
    }

    // D_k of the vector at `vector`, reading the vector three on.
    PROTOTYPE_AVX512 __m512i next(const Byte* vector) {
        const auto a = outside(vector + 3 * Line);
        const auto b = orOn<1>(m_a, a);
        const auto c = orOn<2>(m_b, b);
        const auto d = orOn<3>(m_c, c);
        m_a = a;
        m_b = b;
        m_c = c;
        return d;
    }

private:
    __m512i m_a, m_b, m_c;
};

struct Stop {
    std::optional<std::size_t> found;
    std::size_t at; // where the next window must start
};

// The first "FP" at or after `from` among the `limit` bytes, a vector at a time for as long as the
// vector after it can be read too.
[[gnu::target("avx512f,avx512bw")]] Stop marker(const Byte* bytes, std::size_t from,
                                                std::size_t limit) {
    auto at = from / Line * Line;
    for (; at + 2 * Line <= limit; at += Line) {
        const auto f = _mm512_cmpeq_epi8_mask(_mm512_load_si512(bytes + at), _mm512_set1_epi8(70));
        const auto p =
            _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(bytes + at + 1), _mm512_set1_epi8(80));
        auto hits = f & p;
        if (at < from)
            hits &= ~std::uint64_t{0} << (from - at);
        if (hits)
            return {at + static_cast<std::size_t>(std::countr_zero(hits)), at};
    }
    return {std::nullopt, at};
}

// The first block candidate at or after `from`. Lane n of D_k, the doubled tests of vector k, is
// zero where the candidate 64k + n is a block: D_k = C_k | C_k+1 moved by 12 bytes,
// C_k = B_k | B_k+1 moved by 8, B_k = A_k | A_k+1 moved by 4, each A the range test of a vector.
// Each vector's A, B, C and D are made once, streaming.
[[gnu::target("avx512f,avx512bw")]] Stop block(const Byte* bytes, std::size_t from,
                                               std::size_t limit) {
    auto at = from / Line * Line;
    if (at + PassReads > limit)
        return {std::nullopt, at};
    Doubling doubling(bytes + at);
    for (; at + PassReads <= limit; at += Pass) {
        const __m512i d[4] = {doubling.next(bytes + at), doubling.next(bytes + at + Line),
                              doubling.next(bytes + at + 2 * Line),
                              doubling.next(bytes + at + 3 * Line)};
        const auto lowest =
            _mm512_min_epu8(_mm512_min_epu8(d[0], d[1]), _mm512_min_epu8(d[2], d[3]));
        if (_mm512_testn_epi8_mask(lowest, lowest) == 0) [[likely]]
            continue;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto vector = at + k * Line;
            auto hits = _mm512_testn_epi8_mask(d[k], d[k]);
            if (vector + Line <= from)
                continue;
            if (vector < from)
                hits &= ~std::uint64_t{0} << (from - vector);
            if (hits)
                return {vector + static_cast<std::size_t>(std::countr_zero(hits)), at};
        }
    }
    return {std::nullopt, at};
}

} // namespace

bool prototypeRuns() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

std::int64_t prototypeAttributeScan(const char* path, std::span<Byte> buffer) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -2;
    Byte* const bytes = buffer.data();
    std::int64_t base = 0; // the file offset of bytes[0]
    std::size_t held = 0;
    std::optional<std::int64_t> markerAt;
    std::int64_t result = -1;
    while (true) {
        const auto got = ::read(fd, bytes + held, PrototypeChunk);
        if (got < 0) {
            result = -2;
            break;
        }
        const auto length = held + static_cast<std::size_t>(got);
        const bool end = static_cast<std::size_t>(got) < PrototypeChunk;
        // Past the end, zeros: never a marker's second byte, never an attribute.
        auto limit = length;
        if (end) {
            std::memset(bytes + length, 0, PassReads);
            limit += PassReads;
        }
        Stop stop{};
        if (!markerAt) {
            stop = marker(bytes, 0, limit);
            if (stop.found)
                markerAt = base + static_cast<std::int64_t>(*stop.found);
        }
        if (markerAt) {
            stop =
                block(bytes, static_cast<std::size_t>(std::max<std::int64_t>(*markerAt - base, 0)),
                      limit);
            if (stop.found) {
                result = base + static_cast<std::int64_t>(*stop.found);
                break;
            }
        }
        if (end)
            break;
        held = length - stop.at;
        std::memmove(bytes, bytes + stop.at, held);
        base += static_cast<std::int64_t>(stop.at);
    }
    ::close(fd);
    return result;
}

} // namespace vorbel::bench
