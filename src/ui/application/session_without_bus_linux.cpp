// SPDX-License-Identifier: GPL-3.0-or-later
// Qt kept from starting a session bus and from making a runtime directory where the Linux session
// has neither.
#include "ui/application/session_without_bus.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace vorbel {

namespace {

QtMessageHandler previousHandler = nullptr;

bool hasSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Where the variable is unset, libdbus connects to the login session's bus there.
    const auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// QStandardPaths warns that it falls back to a directory of its own, and complains that it could
// not make it.
void leaveOutRuntimeDirectoryWarnings(QtMsgType type, const QMessageLogContext& context,
                                      const QString& message) {
    if (type != QtFatalMsg && message.startsWith(QLatin1StringView("QStandardPaths: ")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

SessionWithoutBus::SessionWithoutBus() {
    // An address that libdbus neither connects to nor starts a bus for, for the whole run: the
    // bridge reaches for the bus when a window is first shown.
    if (!hasSessionBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Qt's fallback lies in the temporary folder; in /proc no directory can be made.
    m_hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
    m_temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    previousHandler = qInstallMessageHandler(leaveOutRuntimeDirectoryWarnings);
    m_redirected = true;
}

SessionWithoutBus::~SessionWithoutBus() {
    started();
}

void SessionWithoutBus::started() {
    if (!m_redirected)
        return;
    m_redirected = false;
    qInstallMessageHandler(previousHandler);
    if (m_hadTemporaryFolder)
        qputenv("TMPDIR", m_temporaryFolder);
    else
        qunsetenv("TMPDIR");
}

} // namespace vorbel
