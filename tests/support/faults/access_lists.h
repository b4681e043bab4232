// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>
#include <sys/xattr.h>

#include <cstdint>
#include <initializer_list>

// Access control lists as Linux keeps them in a file's extended attributes: a version, then one
// entry for each tag, in the order of the tags. The folder's default list is what every file made
// in it starts with.
namespace vorbel::testing {

inline constexpr char AccessList[] = "system.posix_acl_access";
inline constexpr char DefaultAccessList[] = "system.posix_acl_default";

struct AccessEntry {
    enum Tag : std::uint16_t {
        Owner = 0x01,
        User = 0x02,
        OwningGroup = 0x04,
        Mask = 0x10,
        Others = 0x20
    };
    Tag tag;
    // Read 4, write 2, search or run 1.
    std::uint16_t permissions;
    std::uint32_t id = 0xFFFFFFFF;
};

[[nodiscard]] inline QByteArray accessList(std::initializer_list<AccessEntry> entries) {
    QByteArray list;
    const auto add = [&list](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list.append(static_cast<char>(value >> (8 * i)));
    };
    add(2, 4);
    for (const auto& entry : entries) {
        add(entry.tag, 2);
        add(entry.permissions, 2);
        add(entry.id, 4);
    }
    return list;
}

// A list that lets the user `uid` read, write and search, as `setfacl -m u:UID:rwx` makes it
// of a mode 0755.
[[nodiscard]] inline QByteArray readableAndWritableBy(uid_t uid) {
    return accessList({{AccessEntry::Owner, 7},
                       {AccessEntry::User, 7, uid},
                       {AccessEntry::OwningGroup, 5},
                       {AccessEntry::Mask, 7},
                       {AccessEntry::Others, 5}});
}

// The list `name` of the file at `path`, empty where it has none; whether it was set.
[[nodiscard]] inline QByteArray accessListAt(const QString& path, const char* name = AccessList) {
    QByteArray value(1024, '\0');
    const auto length =
        getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return length < 0 ? QByteArray() : value.left(length);
}

[[nodiscard]] inline bool setAccessList(const QString& path, const QByteArray& list,
                                        const char* name = AccessList) {
    return setxattr(QFile::encodeName(path).constData(), name, list.data(), list.size(), 0) == 0;
}

} // namespace vorbel::testing
