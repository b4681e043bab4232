// SPDX-License-Identifier: GPL-3.0-or-later
// The watch on a save's changes on Linux: the system's notices and the file's times.
#include "change_watch.h"

#include "folder_names_linux.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorbel::native {

namespace {

std::int64_t nanoseconds(const struct timespec& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

// The system's one channel of notices for this program, made at the first watch and kept to the
// end of the run: closing such a channel waits some milliseconds for the system, taking a watch
// off it does not. It holds no file open.
int notices() {
    static const int channel = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return channel;
}

// Waits until a write to the file that is under way has put its bytes in: such a write holds the
// file's lock, from the moment it marks the file's times as changed to the moment its last byte
// is in, and the file systems a save lies on take that lock to look for the file's data. Its
// notice, and the times it marked, come before or after; bytes half in never do.
void waitForAWriteUnderWay(int fd) {
    static_cast<void>(lseek(fd, 0, SEEK_DATA));
}

// Whether the save's name in its folder leads to the file open as `fd`.
bool nameLeadsTo(int fd, const SavePlace& place, bool throughLink, struct stat& status) {
    struct stat named = {};
    return fstat(fd, &status) == 0 &&
           fstatat(folderOf(place), nameOf(place).constData(), &named,
                   throughLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_dev == named.st_dev && status.st_ino == named.st_ino;
}

} // namespace

struct ChangeWatch::State {
    // The watch on the channel, where there is one.
    int watch = -1;
    // Whether a notice of this watch has come, read off the channel.
    mutable bool noticed = false;
    std::int64_t length = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    ~State() {
        if (watch >= 0)
            inotify_rm_watch(notices(), watch);
    }

    // Reads every notice that has come, those of watches taken off before included.
    void readNotices() const {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(notices(), buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* const notice = reinterpret_cast<const inotify_event*>(buffer + at);
                noticed = noticed || notice->wd == watch;
                at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            }
    }
};

ChangeWatch::ChangeWatch() = default;
ChangeWatch::~ChangeWatch() = default;
ChangeWatch::ChangeWatch(ChangeWatch&& other) noexcept = default;
ChangeWatch& ChangeWatch::operator=(ChangeWatch&& other) noexcept = default;

ChangeWatch ChangeWatch::start(const OpenFile& file, const SavePlace& place, bool throughLink) {
    const int fd = static_cast<int>(file.handle());
    ChangeWatch watch;
    watch.m_state = std::make_unique<State>();
    auto& state = *watch.m_state;
    // A write that is under way when the watch starts is told of when it ends. The watch is set
    // on the name, reached through the folder's own handle; the identity below makes sure it is
    // the file that is open.
    if (notices() >= 0)
        state.watch =
            inotify_add_watch(notices(), pathThroughFolder(place).constData(),
                              IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF |
                                  (throughLink ? 0u : static_cast<std::uint32_t>(IN_DONT_FOLLOW)));
    // The times first, then the wait: a write that marked them before is in by the end of the
    // wait, so that every byte read from here on is of one file; one that marks them later
    // changes them.
    struct stat status = {};
    const bool same = nameLeadsTo(fd, place, throughLink, status);
    waitForAWriteUnderWay(fd);
    state.length = status.st_size;
    state.modified = nanoseconds(status.st_mtim);
    state.changed = nanoseconds(status.st_ctim);
    if (state.watch >= 0 && !same) {
        inotify_rm_watch(notices(), state.watch);
        state.watch = -1;
    }
    return watch;
}

bool ChangeWatch::stillAsOpened(const OpenFile& file, const SavePlace& place,
                                bool throughLink) const {
    const int fd = static_cast<int>(file.handle());
    // The wait first, then the times: a write that marked them since the watch started has its
    // bytes in, and shows.
    if (m_state)
        waitForAWriteUnderWay(fd);
    struct stat status = {};
    if (!nameLeadsTo(fd, place, throughLink, status) || status.st_nlink == 0)
        return false;
    if (!m_state)
        return true;
    if (m_state->watch >= 0)
        m_state->readNotices();
    return !m_state->noticed && status.st_size == m_state->length &&
           nanoseconds(status.st_mtim) == m_state->modified &&
           nanoseconds(status.st_ctim) == m_state->changed;
}

} // namespace vorbel::native
