// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_source.h"
#include "byte_types.h"
#include "result.h"

#include <algorithm>
#include <span>

namespace vorbel {

// The bytes of a file (a save file, or any byte source) as they will be once the runs are written
// over them one after the other, so that a search finds what it would find after those writes. Each
// run begins inside what the file and the runs before it hold, or right at its end, as the image of
// a record found in the file does.
template <ByteSource Source> class Overlaid {
public:
    Overlaid(const Source& file, std::span<const PlacedRun> runs)
        : m_file(file)
        , m_runs(runs) {}

    [[nodiscard]] std::int64_t length() const {
        auto length = m_file.length();
        for (const auto& run : m_runs)
            length = std::max(length, end(run));
        return length;
    }

    [[nodiscard]] Result<std::int64_t> readInto(FilePosition position,
                                                std::span<Byte> buffer) const {
        const auto got = m_file.readInto(position, buffer);
        if (!got)
            return got;
        auto filled = got.value();
        const auto from = position.offset();
        for (const auto& run : m_runs) {
            const auto begin = std::max(from, run.position.offset());
            const auto stop = std::min(from + static_cast<std::int64_t>(buffer.size()), end(run));
            if (begin >= stop || begin > from + filled)
                continue;
            std::copy(run.bytes.begin() + (begin - run.position.offset()),
                      run.bytes.begin() + (stop - run.position.offset()),
                      buffer.begin() + (begin - from));
            filled = std::max(filled, stop - from);
        }
        return filled;
    }

    // The file's stretches of data, with the runs as data too: the first of the file's stretches
    // and of the runs from `offset` on, joined with every one that it touches.
    template <KnowsHoles Known = Source>
    [[nodiscard]] DataExtent dataFrom(std::int64_t offset) const {
        const auto fileData = m_file.dataFrom(offset);
        auto extent = fileData;
        for (const auto& run : m_runs)
            if (end(run) > offset && std::max(offset, run.position.offset()) < extent.begin)
                extent = {std::max(offset, run.position.offset()), end(run)};
        const auto joins = [&extent](DataExtent piece) {
            const bool touches = piece.begin <= extent.end && piece.end > extent.end;
            if (touches)
                extent.end = piece.end;
            return touches;
        };
        for (bool grew = true; grew;) {
            grew = joins(fileData);
            for (const auto& run : m_runs)
                grew = joins({run.position.offset(), end(run)}) || grew;
        }
        return extent;
    }

private:
    [[nodiscard]] static std::int64_t end(const PlacedRun& run) {
        return run.position.offset() + static_cast<std::int64_t>(run.bytes.size());
    }

    const Source& m_file;
    std::span<const PlacedRun> m_runs;
};

} // namespace vorbel
