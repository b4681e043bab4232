// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_source.h"
#include "byte_types.h"
#include "result.h"

#include <QByteArray>

namespace vorbel {

// The bytes of `data` as a byte run, valid while `data` is.
[[nodiscard]] inline ByteRun byteRunOf(const QByteArray& data) {
    return {reinterpret_cast<const Byte*>(data.constData()), static_cast<std::size_t>(data.size())};
}

// Up to `count` bytes from `position` on, from a save file or any byte source.
// Positions past the end hold no byte, so near the end fewer bytes come back.
template <ByteSource Source>
[[nodiscard]] Result<QByteArray> readBytes(const Source& source, FilePosition position,
                                           std::int64_t count) {
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    const auto got = source.readInto(position, std::span(reinterpret_cast<Byte*>(bytes.data()),
                                                         static_cast<std::size_t>(bytes.size())));
    if (!got)
        return got.error();
    bytes.truncate(static_cast<qsizetype>(got.value()));
    return bytes;
}

} // namespace vorbel
