// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/menu_bar.h"
#include "ui/widgets/design_font.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

namespace {

// Whether this process has mapped any of Qt's image format plugins.
bool imagePluginLoaded() {
    // On Linux this lists every file mapped into the process, so the path of a plugin appears here
    // once it has been loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Stops the whole run, since returning false would read as "no plugin" and let the test pass
    // without having looked.
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read the process's mappings");
    return maps.readAll().contains("/imageformats/");
}

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT

private slots:
    // Runs first, while nothing else in this process can have loaded a plugin.
    void aMenuBarLoadsNoImagePlugin() {
        QMainWindow window;
        vorbel::prepareMenuBar(window);
        window.menuBar()->addMenu(QStringLiteral("Help"));
        window.show();
        // The check below means something only after the window has come up, since showing it may
        // itself load plugins.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!imagePluginLoaded());
    }

    void itIsSetInTheDesignFont() {
        QMainWindow window;
        vorbel::prepareMenuBar(window);
        QCOMPARE(window.menuBar()->font(), vorbel::designFont());
    }

    void theExtensionIconIsDrawnAtEveryScale() {
        const auto icon =
            QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        for (const qreal ratio : {1.0, 2.0}) {
            const auto image = icon.pixmap(QSize(16, 16), ratio).toImage();
            // 16 by 16 at ratio 2 must come as 32 by 32 device pixels, not as a small image to be
            // stretched.
            QCOMPARE(image.size(), QSize(16, 16) * ratio);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 128;
            // The bound grows with the area: more than 4 mostly opaque pixels at ratio 1, more
            // than 16 at ratio 2.
            QVERIFY(inked > 4 * ratio * ratio);
        }
    }
};

QTEST_MAIN(TestMenuBar)
#include "test_menu_bar.moc"
