// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace vorbel {

// A desktop session without a session bus (an X server started on its own, a remote X session) has
// no screen reader for Qt's accessibility bridge to serve; the bridge would still reach for a bus,
// and libdbus would start one with dbus-launch, which outlives the program and writes under
// ~/.dbus. Without XDG_RUNTIME_DIR, QApplication makes /tmp/runtime-<user> to look there for a
// sandbox's marker file, which cannot be in a directory just made. Vorbel writes no file but the
// save: from before QApplication is made to the end of its construction, this keeps Qt from both,
// and from the warnings it would print instead. In a session with a bus and a runtime directory it
// changes nothing. One at a time, around QApplication's constructor.
class SessionWithoutBus {
public:
    SessionWithoutBus();
    ~SessionWithoutBus();

    SessionWithoutBus(const SessionWithoutBus&) = delete;
    SessionWithoutBus& operator=(const SessionWithoutBus&) = delete;

    // QApplication is made.
    void started();

private:
    bool m_redirected = false;
    bool m_hadTemporaryFolder = false;
    QByteArray m_temporaryFolder;
};

} // namespace vorbel
