// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_window_probe.h"

#include "first_frame_fd.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace vorbel::bench {

namespace {

std::optional<int> descriptorFromEnvironment() {
    const char* text = std::getenv(FirstFrameFdVariable);
    if (!text)
        return std::nullopt;
    int fd = -1;
    const auto end = text + std::strlen(text);
    if (std::from_chars(text, end, fd).ptr != end || fd < 0) {
        std::fprintf(stderr, "%s=%s is not a descriptor\n", FirstFrameFdVariable, text);
        std::exit(2);
    }
    return fd;
}

// Watches every widget, since the top-level one itself may be covered by opaque children and
// never receive a paint event of its own.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(const QWidget& window, std::optional<int> fd)
        : QObject(qApp)
        , m_window(window)
        , m_fd(fd) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window) {
            m_painted = true;
            // The whole frame is painted and flushed in the same pass as this event; a queued
            // call runs only once that pass has returned to the event loop.
            QTimer::singleShot(0, this, &FirstFrameWatch::report);
        }
        return false;
    }

private:
    void report() {
        const char byte = 1;
        if (m_fd && ::write(*m_fd, &byte, 1) != 1)
            std::perror("writing the first-frame byte");
        QCoreApplication::exit(0);
    }

    const QWidget& m_window;
    std::optional<int> m_fd;
    bool m_painted = false;
};

} // namespace

void reportFirstFrame(const QWidget& window) {
    qApp->installEventFilter(new FirstFrameWatch(window, descriptorFromEnvironment()));
}

} // namespace vorbel::bench
