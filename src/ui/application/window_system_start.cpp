// SPDX-License-Identifier: GPL-3.0-or-later
// The watch over QApplication's connection to the window system, and the one line it says when none
// can be made.
#include "ui/application/window_system_start.h"

#include "ui/application/held_standard_error.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vorbel {

namespace {

// A platform plugin that Qt tried and that did not start, and whether it is installed at all.
struct Attempt {
    QString plugin;
    bool installed;
};

// What Qt's plugin loader says of each plugin that did not start, the plugin's name in quotes.
constexpr struct {
    const char* start;
    bool installed;
} PluginReports[]{
    {"Could not load the Qt platform plugin \"", true},
    {"Could not find the Qt platform plugin \"", false},
};

struct Watch {
    std::atomic<bool> active = false;
    QtMessageHandler previous = nullptr;
    // The X display the xcb plugin connects to: its option -display, else DISPLAY.
    QString xDisplay;
    std::mutex mutex;
    std::vector<Attempt> attempts;
};

Watch watch;

QString environment(const char* name) {
    return qEnvironmentVariable(name);
}

QString xDisplayOf(int argc, char** argv) {
    for (int at = 1; at + 1 < argc; ++at) {
        const QByteArray option(argv[at]);
        if (option == "-display" || option == "--display")
            return QString::fromLocal8Bit(argv[at + 1]);
    }
    return environment("DISPLAY");
}

void noteAttempt(const QString& message) {
    for (const auto& [start, installed] : PluginReports) {
        const QLatin1StringView prefix(start);
        const auto end = message.indexOf(u'"', prefix.size());
        if (!message.startsWith(prefix) || end < 0)
            continue;
        const std::lock_guard lock(watch.mutex);
        watch.attempts.push_back({message.mid(prefix.size(), end - prefix.size()), installed});
        return;
    }
}

QString xServerReason() {
    if (watch.xDisplay.isEmpty())
        return QStringLiteral("no X display is set (DISPLAY)");
    return QStringLiteral("cannot connect to the X server of display %1: none is there, or it "
                          "refuses the connection")
        .arg(watch.xDisplay);
}

// Where the Wayland client library looks for the compositor's socket.
QString waylandReason() {
    auto socket = environment("WAYLAND_DISPLAY");
    if (socket.isEmpty())
        socket = QStringLiteral("wayland-0");
    if (!QDir::isAbsolutePath(socket)) {
        const auto runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("XDG_RUNTIME_DIR is not set, so there is no Wayland compositor "
                                  "to connect to");
        socket = runtime + u'/' + socket;
    }
    return QStringLiteral("cannot connect to the Wayland compositor at %1: none is there, or it "
                          "refuses the connection")
        .arg(socket);
}

QString reasonFor(const Attempt& attempt) {
    const bool wayland = attempt.plugin.startsWith(QLatin1StringView("wayland"));
    if (!attempt.installed)
        return wayland ? QStringLiteral(
                             "Qt's Wayland platform plugin is not installed (Debian: qt6-wayland)")
                       : QStringLiteral("Qt's platform plugin \"%1\" is not installed")
                             .arg(attempt.plugin);
    if (attempt.plugin == QLatin1StringView("xcb"))
        return xServerReason();
    if (wayland)
        return waylandReason();
    return QStringLiteral("Qt's platform plugin \"%1\" could not start").arg(attempt.plugin);
}

QString whyNotStarted(const QString& fatal) {
    std::vector<Attempt> attempts;
    {
        const std::lock_guard lock(watch.mutex);
        attempts = watch.attempts;
    }
    // A fatal error of another kind: Qt's own first line says it.
    if (attempts.empty())
        return fatal.section(u'\n', 0, 0);
    // Started outside any desktop session, the commonest case.
    if (attempts.size() == 1 && attempts.front().installed &&
        attempts.front().plugin == QLatin1StringView("xcb") && watch.xDisplay.isEmpty() &&
        environment("WAYLAND_DISPLAY").isEmpty())
        return QStringLiteral(
            "no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    QStringList reasons;
    for (const auto& attempt : attempts)
        reasons << reasonFor(attempt);
    // Qt's two Wayland plugins fail for the same reason.
    reasons.removeDuplicates();
    return reasons.join(QLatin1StringView("; "));
}

[[noreturn]] void sayAndEnd(const QByteArray& line) {
    sayOnStandardError(line);
    std::_Exit(1);
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (watch.active) {
        if (type == QtFatalMsg)
            sayAndEnd((QStringLiteral("vorbel: ") + whyNotStarted(message) + u'\n').toLocal8Bit());
        if (qstrcmp(context.category, "qt.qpa.plugin") == 0)
            noteAttempt(message);
    }
    if (const auto previous = watch.previous)
        previous(type, context, message);
}

} // namespace

WindowSystemStart::WindowSystemStart(int argc, char** argv) {
    watch.xDisplay = xDisplayOf(argc, argv);
    holdStandardError();
    watch.active = true;
    watch.previous = qInstallMessageHandler(watchMessages);
}

WindowSystemStart::~WindowSystemStart() {
    started();
}

void WindowSystemStart::started() {
    if (!watch.active.exchange(false))
        return;
    qInstallMessageHandler(watch.previous);
    releaseStandardError();
}

} // namespace vorbel
