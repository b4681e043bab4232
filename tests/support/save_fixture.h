// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>

namespace vorbel::testing {

// Builds the bytes of a save file for a test: zeros, with what the case needs placed at
// 1-based positions.
class SaveBytes {
public:
    explicit SaveBytes(std::int64_t size, char fill = '\0');

    // The item record pattern 00 00 00 K FF FF FF FF with the key byte K at `keyPosition`.
    SaveBytes& record(std::uint8_t key, std::int64_t keyPosition);
    SaveBytes& bytes(std::int64_t position, std::initializer_list<std::uint8_t> values);
    SaveBytes& bytes(std::int64_t position, const QByteArray& values);
    // A big-endian 32-bit value at `position`.
    SaveBytes& number(std::int64_t position, std::uint32_t value);
    SaveBytes& name(const QByteArray& latin1);

    [[nodiscard]] const QByteArray& data() const { return m_data; }
    operator const QByteArray&() const { return m_data; }

private:
    QByteArray m_data;
};

// A save file in a fresh temporary directory, removed with the directory at the end of the test.
class TempSave {
public:
    explicit TempSave(const QByteArray& contents = {},
                      const QString& fileName = QStringLiteral("save.dat"));

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] QString dir() const { return m_dir.path(); }
    [[nodiscard]] QByteArray contents() const { return read(m_path); }
    void write(const QByteArray& contents) const { write(m_path, contents); }

    // The whole contents of the file at `path`; writes it anew with `contents`.
    [[nodiscard]] static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& contents);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The bytes of `after` that differ from `before`, as 1-based positions, growth included.
[[nodiscard]] QList<std::int64_t> changedPositions(const QByteArray& before,
                                                   const QByteArray& after);

} // namespace vorbel::testing
