// SPDX-License-Identifier: GPL-3.0-or-later
// CTest starts this test once for each font resolution, screen scale and style; at each, every
// button caption of every window must be drawn within its caption area, the buttons of a window
// must show their captions in one size, and every label must show its letters whole.

#include "support/fakes/scripted_dialogs.h"
#include "ui/attribute_editor/stat_mod.h"
#include "ui/file_requester/file_req.h"
#include "ui/main_window/frm_vorbel.h"
#include "ui/widgets/caption_button.h"
#include "ui/widgets/caption_label.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <optional>
#include <utility>

using vorbel::CaptionButton;
using vorbel::testing::ScriptedDialogs;

namespace {

// Where `button` puts ink for its caption, in device pixels: the pixels that differ between the
// button drawn with its caption and drawn without it.
QRect captionInk(CaptionButton& button) {
    const auto withCaption = button.grab().toImage();
    const auto caption = button.text();
    button.setText(QString());
    const auto withoutCaption = button.grab().toImage();
    button.setText(caption);
    QRect ink;
    for (int y = 0; y < withCaption.height(); ++y)
        for (int x = 0; x < withCaption.width(); ++x)
            if (withCaption.pixel(x, y) != withoutCaption.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

void verifyCaptions(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto buttons = window.findChildren<CaptionButton*>();
    QVERIFY(!buttons.isEmpty());
    const auto shared = buttons.first()->captionFont().pointSizeF();
    for (auto* button : buttons) {
        const auto ratio = button->devicePixelRatioF();
        const auto area = button->captionRect();
        const QRectF deviceArea(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
        const auto ink = captionInk(*button);
        QVERIFY2(!ink.isEmpty() && deviceArea.contains(QRectF(ink)),
                 qPrintable(QStringLiteral("%1 draws its caption over %2,%3 %4 by %5 device "
                                           "pixels, its caption area is %6,%7 %8 by %9")
                                .arg(button->objectName())
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(deviceArea.x())
                                .arg(deviceArea.y())
                                .arg(deviceArea.width())
                                .arg(deviceArea.height())));
        QVERIFY2(button->captionFont().pointSizeF() == shared,
                 qPrintable(QStringLiteral("%1 is set in %2 pt, %3 in %4 pt")
                                .arg(button->objectName())
                                .arg(button->captionFont().pointSizeF())
                                .arg(buttons.first()->objectName())
                                .arg(shared)));
    }
}

// A capital and the letters that reach lowest, as in a character's name, short enough for the
// narrowest label to show it all.
const auto TallestAndLowest = QStringLiteral("Qjpgy");

// The first and last rows of `image` that hold a pixel other than `background`'s; nothing where
// all are.
std::optional<std::pair<int, int>> inkRows(const QImage& image, QRgb background) {
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                rows = {rows ? rows->first : y, y};
                break;
            }
    return rows;
}

// How many rows of device pixels the text covers drawn in `font` with room all round, by a label
// of its own on the same screen.
int wholeInkHeight(const QString& text, const QFont& font) {
    QLabel free(text);
    free.setFont(font);
    free.setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(font, &free);
    free.resize(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height());
    const auto image = free.grab().toImage();
    const auto rows = inkRows(image, image.pixel(0, 0));
    return rows ? rows->second - rows->first + 1 : 0;
}

// Every label shows the capitals and descenders of its text whole: the rows its text covers are as
// many as the text covers drawn free.
void verifyLabels(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto labels = window.findChildren<vorbel::CaptionLabel*>();
    QVERIFY(!labels.isEmpty());
    for (auto* label : labels) {
        const auto shown = label->text();
        label->setText(QString());
        const auto blank = label->grab().toImage();
        label->setText(TallestAndLowest);
        const auto image = label->grab().toImage();
        label->setText(shown);
        const auto background = blank.pixel(blank.width() / 2, blank.height() / 2);
        QVERIFY2(inkRows(blank, background) == std::nullopt,
                 qPrintable(label->objectName() + QStringLiteral(" is not of one colour")));
        const auto rows = inkRows(image, background);
        const auto whole = wholeInkHeight(TallestAndLowest, label->font());
        const auto height = rows ? rows->second - rows->first + 1 : 0;
        QVERIFY2(height == whole,
                 qPrintable(QStringLiteral("%1 shows %2 rows of %3 in its %4, %5 of them whole")
                                .arg(label->objectName())
                                .arg(height)
                                .arg(TallestAndLowest)
                                .arg(image.height())
                                .arg(whole)));
    }
}

} // namespace

class TestCaptionFit : public QObject {
    Q_OBJECT

private slots:
    void mainWindow() {
        ScriptedDialogs dialogs;
        vorbel::FrmVorbel window(&dialogs);
        verifyCaptions(window);
        verifyLabels(window);
    }

    void fileRequester() {
        ScriptedDialogs dialogs;
        vorbel::FileReq window(nullptr, dialogs);
        verifyCaptions(window);
        verifyLabels(window);
    }

    void attributeEditor() {
        ScriptedDialogs dialogs;
        vorbel::StatMod window(dialogs);
        verifyCaptions(window);
        verifyLabels(window);
    }
};

QTEST_MAIN(TestCaptionFit)
#include "test_caption_fit.moc"
