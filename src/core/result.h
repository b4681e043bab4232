// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <concepts>
#include <optional>
#include <utility>
#include <variant>

namespace vorbel {

// Why a file operation failed: what was attempted, on which path, and the system's reason.
struct FileError {
    // Changed: the path no longer names the file that was read, or the bytes a command relied on
    // are gone; nothing was written. Confirm: the new file took the save's place, but the system
    // could not make sure that this will outlast a power cut.
    enum class Operation { Open, Read, Write, Changed, Confirm };

    Operation operation;
    QString path;
    QString reason;
    // Why the bytes a failed write had already changed could not all be put back; empty when the
    // file is as it was.
    QString undoReason = {};
    // The failed write never reached the save: it went to a new file that was to take its place.
    bool saveUntouched = false;

    // The one message a command shows for it.
    [[nodiscard]] QString message() const;
};

template <class T = std::monostate> class [[nodiscard]] Result {
public:
    // Only a result that carries no value can be a success with nothing in it.
    template <std::same_as<std::monostate> U = T>
    Result()
        : m_state(U{}) {}
    Result(T value)
        : m_state(std::move(value)) {}
    Result(FileError error)
        : m_state(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const& { return std::get<T>(m_state); }
    [[nodiscard]] T& value() & { return std::get<T>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<T>(std::move(m_state)); }
    [[nodiscard]] const FileError& error() const { return std::get<FileError>(m_state); }

private:
    std::variant<T, FileError> m_state;
};

using Status = Result<>;

} // namespace vorbel
