// SPDX-License-Identifier: GPL-3.0-or-later
// The font engine's choice: FreeType under Wine, Qt's default on Windows itself and wherever a
// platform is chosen already.
#include "ui/application/font_engine.h"

#include <QTest>

// Runs platformForFontEngine over the four combinations of Wine or Windows with a platform chosen
// or not. The function takes both facts as arguments, so the rows need neither Wine nor a window.
class TestFontEngine : public QObject {
    Q_OBJECT

private slots:
    void choosesFreeTypeOnlyUnderWine_data();
    void choosesFreeTypeOnlyUnderWine();
};

void TestFontEngine::choosesFreeTypeOnlyUnderWine_data() {
    QTest::addColumn<bool>("underWine");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("under Wine") << true << QByteArray()
                                << QByteArray("windows:fontengine=freetype");
    QTest::newRow("on Windows") << false << QByteArray() << QByteArray();
    // The expected result is empty although a platform is chosen: the function does not repeat the
    // choice, it answers with nothing to set.
    QTest::newRow("under Wine, a platform chosen")
        << true << QByteArray("offscreen") << QByteArray();
    QTest::newRow("on Windows, a platform chosen")
        << false << QByteArray("windows:darkmode=2") << QByteArray();
}

void TestFontEngine::choosesFreeTypeOnlyUnderWine() {
    QFETCH(bool, underWine);
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, platform);
    QCOMPARE(vorbel::platformForFontEngine(underWine, chosen), platform);
}

QTEST_GUILESS_MAIN(TestFontEngine)
#include "test_font_engine.moc"
