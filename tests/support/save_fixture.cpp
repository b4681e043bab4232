// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_fixture.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace vorbel::testing {

// Builds save bytes in memory, puts them on disk and compares two versions of them. The other
// SaveBytes setters all end in the QByteArray form of bytes(), which checks the range and does the
// copying; each returns the object so calls can be chained.
SaveBytes::SaveBytes(std::int64_t size, char fill)
    : m_data(static_cast<qsizetype>(size), fill) {}

SaveBytes& SaveBytes::bytes(std::int64_t position, const QByteArray& values) {
    // In 100 bytes, 4 values fit at position 97, since 96 + 4 = 100; at 98 this throws before
    // anything is copied.
    if (position < 1 || position - 1 + values.size() > m_data.size())
        throw std::out_of_range("fixture bytes outside the file");
    std::copy(values.begin(), values.end(), m_data.begin() + (position - 1));
    return *this;
}

SaveBytes& SaveBytes::bytes(std::int64_t position, std::initializer_list<std::uint8_t> values) {
    QByteArray run;
    for (const auto value : values)
        run.append(static_cast<char>(value));
    return bytes(position, run);
}

SaveBytes& SaveBytes::record(std::uint8_t key, std::int64_t keyPosition) {
    // The key is the fourth byte: a key at 10 fills positions 7 to 14, and one below 4 throws.
    return bytes(keyPosition - 3, {0, 0, 0, key, 0xFF, 0xFF, 0xFF, 0xFF});
}

SaveBytes& SaveBytes::number(std::int64_t position, std::uint32_t value) {
    // Highest byte first: 0x01020304 is stored as 01 02 03 04.
    return bytes(position,
                 {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                  static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

SaveBytes& SaveBytes::name(const QByteArray& latin1) {
    // The zeros pad a shorter name, so positions 30 to 52 are overwritten whole and nothing of an
    // earlier name remains.
    QByteArray field(23, '\0');
    std::copy(latin1.begin(), latin1.end(), field.begin());
    return bytes(30, field);
}

TempSave::TempSave(const QByteArray& contents, const QString& fileName)
    : m_path(m_dir.filePath(fileName)) {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary directory");
    write(contents);
}

QByteArray TempSave::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read back " + path.toStdString());
    return file.readAll();
}

void TempSave::write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QList<std::int64_t> changedPositions(const QByteArray& before, const QByteArray& after) {
    QList<std::int64_t> positions;
    const auto size = std::max(before.size(), after.size());
    // The length tests come before the indexing. With 3 equal bytes and 2 more in `after`, the
    // result is 4 and 5; lost bytes count the same way.
    for (qsizetype i = 0; i < size; ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            positions.append(i + 1);
    return positions;
}

} // namespace vorbel::testing
