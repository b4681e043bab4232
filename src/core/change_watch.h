// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "native_file.h"

#include <memory>

namespace vorbel::native {

// Notes whether another program changes the open save (its bytes, its length or its attributes)
// from the moment the watch starts, so that a command never writes over what it did not read.
//
// On Linux it detects a change through two witnesses: the system's notices of the file
// (inotify: a write, a change of attributes, a move or removal of the file) and the file's length
// and times of change, compared at each look. It assumes
// - one live watch at a time in this program: the notices of all watches come on one channel,
//   kept for the whole run, and a notice of a watch taken off is read and dropped with the rest;
// - that a write under way holds the file's lock from the moment it marks the file's times to its
//   last byte, and that asking the file system where the file's data lies (SEEK_DATA) takes that
//   lock: so the look waits for such a write, and never sees its bytes half in.
// A file system whose other clients send no notices (a network share) is watched through the
// times and length alone.
//
// On Windows the open save keeps every other writer out, so there is nothing to watch: only that
// the name still leads to the file open.
class ChangeWatch {
public:
    ChangeWatch();
    // Watches the save open as `file` in `place`.
    [[nodiscard]] static ChangeWatch start(const OpenFile& file, const SavePlace& place,
                                           bool throughLink);
    ~ChangeWatch();

    ChangeWatch(ChangeWatch&& other) noexcept;
    ChangeWatch& operator=(ChangeWatch&& other) noexcept;

    // Whether the save's name still leads to the file open as `file`, which still has a name,
    // and, where the watch was started, no other program changed the file since.
    [[nodiscard]] bool stillAsOpened(const OpenFile& file, const SavePlace& place,
                                     bool throughLink) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vorbel::native
