// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures on two screens of different scales, from the files the program is built with at
// the stored scales and drawn at any other.

#include "support/fakes/scripted_dialogs.h"
#include "support/on_screen/offscreen_screens.h"
#include "support/runs/qt_waits.h"
#include "ui/file_requester/file_req.h"
#include "ui/main_window/frm_vorbel.h"
#include "ui/pictures/picture_drawing.h"
#include "ui/pictures/pictures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>

using vorbel::testing::ScriptedDialogs;
namespace pictures = vorbel::pictures;

// Lets a QVariant hold a picture, which the test data columns and QFETCH below depend on.
Q_DECLARE_METATYPE(pictures::Picture)

namespace {

// Two screens side by side, the second of twice the pixels of the first, scaled as Qt scales a
// screen that QT_SCREEN_SCALE_FACTORS names: Qt 6.8's offscreen windows keep a ratio of 1 on a
// screen whose own ratio is 2, where X and Wayland windows take their screen's.
constexpr char Screens[] = R"({"screens": [
    {"name": "plain", "x": 0, "y": 0, "width": 1200, "height": 900, "dpr": 1},
    {"name": "fine", "x": 1200, "y": 0, "width": 2400, "height": 1800, "dpr": 1}]})";

// The ratios are compared exactly, which works because 1 and 2 have exact floating-point values.
// qFatal does not return, so no path leaves without a screen.
QScreen* screenOfRatio(qreal ratio) {
    for (auto* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    qFatal("no screen of ratio %g", ratio);
}

// The offset counts from the chosen screen's own corner, so the window's top left corner lands
// inside that screen whichever one it is.
void moveTo(QWidget& window, qreal ratio) {
    window.move(screenOfRatio(ratio)->geometry().topLeft() + QPoint(40, 40));
}

// The picture `name` shows, in device pixels, and its device pixel ratio.
struct Shown {
    QSize pixels;
    qreal ratio;
    bool operator==(const Shown&) const = default;
};

// `name` must belong to a label somewhere below `window`, because the result of the lookup is used
// at once.
Shown shown(const QWidget& window, const char* name) {
    const auto pixmap = window.findChild<QLabel*>(QString::fromLatin1(name))->pixmap();
    return {pixmap.size(), pixmap.devicePixelRatio()};
}

// Goes through the function for each picture that the program's windows can call, rather than
// through `draw`, so the tests see what would be shown.
QImage shownPicture(pictures::Picture picture, qreal scale) {
    switch (picture) {
    case pictures::Picture::WastelandAtDusk:
        return pictures::wastelandAtDusk(scale);
    case pictures::Picture::BottleCapEmblem:
        return pictures::bottleCapEmblem(scale);
    case pictures::Picture::SurveyMap:
        return pictures::surveyMap(scale);
    }
    // Reached only by a value that is none of the enumerators; the null image then fails the
    // callers' size check.
    return {};
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void mainWindowPicturesFollowTheScreen() {
        ScriptedDialogs dialogs;
        vorbel::FrmVorbel window(&dialogs);
        moveTo(window, 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* client = window.centralWidget();
        QCOMPARE(shown(*client, "Image1"), (Shown{{400, 300}, 1}));
        QCOMPARE(shown(*client, "Image2"), (Shown{{60, 75}, 1}));
        moveTo(window, 2);
        VORBEL_QTRY_COMPARE(shown(*client, "Image1"), (Shown{{800, 600}, 2}));
        QCOMPARE(shown(*client, "Image2"), (Shown{{120, 150}, 2}));
        moveTo(window, 1);
        VORBEL_QTRY_COMPARE(shown(*client, "Image1"), (Shown{{400, 300}, 1}));
    }

    void requesterPictureFollowsTheScreen() {
        ScriptedDialogs dialogs;
        vorbel::FileReq window(nullptr, dialogs);
        moveTo(window, 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VORBEL_QTRY_COMPARE(shown(window, "Image1"), (Shown{{1008, 720}, 2}));
        moveTo(window, 1);
        VORBEL_QTRY_COMPARE(shown(window, "Image1"), (Shown{{504, 360}, 1}));
    }

    // The program's resources hold a file for every picture at every stored scale, and no other.
    void everyStoredPictureIsBuiltIn() {
        QStringList expected;
        for (const auto scale : pictures::StoredScales)
            for (const auto picture : pictures::AllPictures)
                expected.append(pictures::storedFileName(picture, scale));
        // The lists are compared element by element, so both sides have to be in name order; a
        // missing file and an extra one both fail.
        expected.sort();
        QCOMPARE(QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name), expected);
    }

    void storedScalesAreShownFromTheFiles_data() {
        QTest::addColumn<pictures::Picture>("picture");
        QTest::addColumn<qreal>("scale");
        // One row for each pair of picture and scale, named after its file so that a failure says
        // which file is meant.
        for (const auto picture : pictures::AllPictures)
            for (const auto scale : pictures::StoredScales)
                QTest::addRow("%s", qPrintable(pictures::storedFileName(picture, scale)))
                    << picture << scale;
    }

    void storedScalesAreShownFromTheFiles() {
        QFETCH(pictures::Picture, picture);
        QFETCH(qreal, scale);
        const auto image = shownPicture(picture, scale);
        QCOMPARE(image.devicePixelRatio(), scale);
        // Checked before the pixels, so that a wrong size is reported as such.
        QCOMPARE(image.size(), pictures::pixelSize(picture, scale));
        QImage stored(QStringLiteral(":/pictures/") + pictures::storedFileName(picture, scale));
        QVERIFY(!stored.isNull());
        stored.setDevicePixelRatio(scale);
        QCOMPARE(image, stored);
    }

    void otherScalesAreDrawnWhenShown() {
        const auto image = pictures::wastelandAtDusk(1.75);
        // 400 by 300 points times 1.75 is 700 by 525 pixels, with nothing to round.
        QCOMPARE(image.size(), QSize(700, 525));
        QCOMPARE(image.devicePixelRatio(), 1.75);
        // These are two separate drawings and no tolerance is allowed, so drawing must give the
        // same pixels each time within one process.
        QCOMPARE(image, pictures::draw(pictures::Picture::WastelandAtDusk, 1.75));
    }
};

int main(int argc, char* argv[]) {
    const auto screens = vorbel::testing::useOffscreenScreens(Screens);
    if (!screens)
        return 1;
    qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;fine=2");
    QApplication app(argc, argv);
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
