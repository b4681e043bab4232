// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/runs/qt_waits.h"
#include "ui/application/application_identity.h"
#include "ui/main_window/frm_vorbel.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

// Checks what the desktop sees of the program: its names, the main window's title, and an icon
// that arrives after the first frame. Each case builds its own window or icon, so none relies on
// another having run.
class TestApplicationIdentity : public QObject {
    Q_OBJECT

private slots:
    void namesTheProgramToTheDesktop();
    void iconFollowsTheFirstFrame();
    void builtInIconHasTheUsualSizes();
};

void TestApplicationIdentity::namesTheProgramToTheDesktop() {
    vorbel::setApplicationIdentity();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vorbel"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Vorbel"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.vorbel.Vorbel"));
    vorbel::FrmVorbel window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Vorbel v1.09"));
}

// The program's icon, from the theme or built in, once the main window has shown its first frame.
void TestApplicationIdentity::iconFollowsTheFirstFrame() {
    vorbel::FrmVorbel window;
    // Asked for before show(), so that the first frame is still to come.
    vorbel::showIconAfterFirstFrame(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exposure does not mean the icon is set yet, so the check is repeated until it is.
    VORBEL_QTRY_VERIFY(!window.windowIcon().isNull());
    QVERIFY(!window.windowIcon().availableSizes().isEmpty());
}

void TestApplicationIdentity::builtInIconHasTheUsualSizes() {
    const auto icon = vorbel::builtInIcon();
    auto sizes = icon.availableSizes();
    // The order of availableSizes is not relied on, and QSize has no less-than of its own; the
    // pictures are square, so the width is enough to sort by.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QList<QSize> expected;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        expected << QSize(side, side);
    QCOMPARE(sizes, expected);
    // Drawn, not blank: the middle of the picture is opaque.
    const auto picture = icon.pixmap(QSize(48, 48)).toImage();
    QCOMPARE(picture.size(), QSize(48, 48));
    QCOMPARE(picture.pixelColor(24, 24).alpha(), 255);
}

QTEST_MAIN(TestApplicationIdentity)
#include "test_application_identity.moc"
