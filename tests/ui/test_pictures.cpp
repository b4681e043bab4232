// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures on two screens of different scales, and the pictures the build prepared against
// the code that draws them.

#include "support/offscreen_screens.h"
#include "support/scripted_dialogs.h"
#include "ui/file_req.h"
#include "ui/frm_vorbel.h"
#include "ui/picture_drawing.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QResource>
#include <QScreen>
#include <QTest>

using vorbel::testing::ScriptedDialogs;
namespace pictures = vorbel::pictures;

// Needed for pictures to travel through the test data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(pictures::Picture)

namespace {

// Two screens side by side, the second at twice the scale of the first.
constexpr char Screens[] = R"({"screens": [
    {"name": "plain", "x": 0, "y": 0, "width": 1200, "height": 900, "dpr": 1},
    {"name": "fine", "x": 1200, "y": 0, "width": 1200, "height": 900, "dpr": 2}]})";

// Looks for the ratio rather than a name or position, so the tests do not depend on the order of
// the screens. An unknown ratio ends the run.
QScreen* screenOfRatio(qreal ratio) {
    for (auto* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    qFatal("no screen of ratio %g", ratio);
}

// Moves the window's corner 40 points into the screen on both axes, clear of the border between
// the two.
void moveTo(QWidget& window, qreal ratio) {
    window.move(screenOfRatio(ratio)->geometry().topLeft() + QPoint(40, 40));
}

// The picture `name` shows, in device pixels, and its device pixel ratio.
struct Shown {
    QSize pixels;
    qreal ratio;
    bool operator==(const Shown&) const = default;
};

// Both values come from the pixmap itself, so a pixmap of the right size with a wrong ratio is
// told apart: 800 by 600 at ratio 1 is not equal to the same at 2.
Shown shown(const QWidget& window, const char* name) {
    const auto pixmap = window.findChild<QLabel*>(QString::fromLatin1(name))->pixmap();
    return {pixmap.size(), pixmap.devicePixelRatio()};
}

// Takes the functions that supply pictures for display, as the comparison with `draw` would prove
// nothing if both sides came from it.
QPixmap shownPicture(pictures::Picture picture, qreal scale) {
    switch (picture) {
    case pictures::Picture::WastelandAtDusk:
        return pictures::wastelandAtDusk(scale);
    case pictures::Picture::BottleCapEmblem:
        return pictures::bottleCapEmblem(scale);
    case pictures::Picture::SurveyMap:
        return pictures::surveyMap(scale);
    }
    return {};
}

// The share of pixels that differ between `a` and `b` by more than a step of each colour.
double differingShare(const QImage& a, const QImage& b) {
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading a row as QRgb needs 32 bits for each pixel in both images. `b` must also be at
        // least as large as `a`, whose size sets the loops.
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // A pixel counts once however many of its channels are off. A difference of 2 still
            // passes: 100 against 102 is equal, 100 against 103 is not.
            differing += std::abs(qRed(rowA[x]) - qRed(rowB[x])) > 2 ||
                         std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) > 2 ||
                         std::abs(qBlue(rowA[x]) - qBlue(rowB[x])) > 2 ||
                         std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x])) > 2;
        }
    }
    // For 400 by 300 there are 120000 pixels, so 600 differing ones give 0.005. Images without
    // pixels would divide zero by zero, so they must not come here.
    return double(differing) / (double(a.width()) * a.height());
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
        // Retried, because the labels get their new pixmaps only as the events of the move are
        // handled.
        QTRY_COMPARE(shown(*client, "Image1"), (Shown{{800, 600}, 2}));
        // No retry here: both pictures are expected to change together.
        QCOMPARE(shown(*client, "Image2"), (Shown{{120, 150}, 2}));
        moveTo(window, 1);
        QTRY_COMPARE(shown(*client, "Image1"), (Shown{{400, 300}, 1}));
    }

    void requesterPictureFollowsTheScreen() {
        ScriptedDialogs dialogs;
        vorbel::FileReq window(nullptr, dialogs);
        moveTo(window, 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is moved before it is shown, so this covers opening on the finer screen, and
        // the lines after it cover leaving that screen.
        QTRY_COMPARE(shown(window, "Image1"), (Shown{{1008, 720}, 2}));
        moveTo(window, 1);
        QTRY_COMPARE(shown(window, "Image1"), (Shown{{504, 360}, 1}));
    }

    void preparedPicturesAreTheDrawnOnes_data() {
        QTest::addColumn<pictures::Picture>("picture");
        QTest::addColumn<qreal>("scale");
        const struct {
            const char* name;
            pictures::Picture picture;
        } rows[] = {{"wasteland", pictures::Picture::WastelandAtDusk},
                    {"bottle cap", pictures::Picture::BottleCapEmblem},
                    {"survey map", pictures::Picture::SurveyMap}};
        // Three pictures at four scales make twelve rows, with names such as "survey map at 1.25".
        for (const auto& row : rows)
            for (const qreal scale : {1.0, 1.25, 1.5, 2.0})
                QTest::addRow("%s at %g", row.name, scale) << row.picture << scale;
    }

    // Shown from where the build put them, not drawn again and not copied, and the same picture
    // as the drawing code makes now.
    void preparedPicturesAreTheDrawnOnes() {
        QFETCH(pictures::Picture, picture);
        QFETCH(qreal, scale);
        // One resource holds the pictures of a scale. The number is written in its shortest form,
        // so 2.0 looks for "2x" and 1.25 for "1.25x".
        const QResource prepared(QStringLiteral(":/pictures/%1x").arg(scale));
        QVERIFY(prepared.isValid());
        const auto image = shownPicture(picture, scale).toImage();
        // The constant accessor matters: asking for writable bits could detach the image and give
        // the address of a copy.
        const auto* bits = image.constBits();
        // The whole pixel buffer, from its first byte to its last, must lie within the resource's
        // own memory. A decoded or redrawn picture would have its pixels elsewhere.
        QVERIFY(bits >= prepared.data() &&
                bits + image.sizeInBytes() <= prepared.data() + prepared.size());
        QCOMPARE(image.devicePixelRatio(), scale);
        const auto drawn = pictures::draw(picture, scale);
        // Has to come before the share is computed, which walks the second image by the size of
        // the first.
        QCOMPARE(image.size(), drawn.size());
        // Text may be hinted differently in the build's process and in this one.
        QVERIFY2(differingShare(image, drawn) < 0.01, "the prepared picture is not the drawn one");
    }

    void otherScalesAreDrawnWhenShown() {
        const auto pixmap = pictures::wastelandAtDusk(1.75);
        // A scale outside the prepared ones: 400 by 300 times 1.75 gives 700 by 525.
        QCOMPARE(pixmap.size(), QSize(700, 525));
        QCOMPARE(pixmap.devicePixelRatio(), 1.75);
        // Both drawings are made in this process, so unlike above no share of differing pixels is
        // allowed, beyond the small step each channel may be off.
        QCOMPARE(differingShare(pixmap.toImage(),
                                pictures::draw(pictures::Picture::WastelandAtDusk, 1.75)),
                 0.0);
    }
};

int main(int argc, char* argv[]) {
    // The screens must be settled before the application object exists, as it reads them on
    // construction. The result is held for the whole run.
    const auto screens = vorbel::testing::useOffscreenScreens(Screens);
    // Without the two screens the tests could not move between scales, so the program fails before
    // running one.
    if (!screens)
        return 1;
    QApplication app(argc, argv);
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
