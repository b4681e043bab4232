// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name, class and desktop file, told to the desktop, and its window icon.
#include "ui/application/application_identity.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace vorbel {

namespace {

const QString ApplicationId = QStringLiteral("org.vorbel.Vorbel");

// Watches every widget, since the window itself may be covered by opaque children and never get
// a paint event of its own.
class IconAfterFirstFrame final : public QObject {
public:
    explicit IconAfterFirstFrame(const QWidget& window)
        : QObject(qApp)
        , m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window) {
            qApp->removeEventFilter(this);
            // The frame is painted and flushed in the pass this event is part of; a queued call
            // runs once that pass has returned to the event loop.
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(QIcon::fromTheme(ApplicationId, builtInIcon()));
                deleteLater();
            });
        }
        return false;
    }

private:
    const QWidget& m_window;
};

} // namespace

void setApplicationIdentity() {
    // The display name follows the application name; set of its own, it would be added to every
    // window's title.
    QCoreApplication::setApplicationName(QStringLiteral("Vorbel"));
    QGuiApplication::setDesktopFileName(ApplicationId);
}

void showIconAfterFirstFrame(const QWidget& window) {
    qApp->installEventFilter(new IconAfterFirstFrame(window));
}

QIcon builtInIcon() {
    QIcon icon;
    for (const auto& picture : QDir(QStringLiteral(":/window_icon")).entryInfoList(QDir::Files))
        icon.addFile(picture.filePath());
    return icon;
}

} // namespace vorbel
